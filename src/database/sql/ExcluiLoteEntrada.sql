delete from norva_pcp.lote_entrada
 where id_lote_entrada = :id_lote_entrada
