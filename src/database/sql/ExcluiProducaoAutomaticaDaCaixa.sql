delete from norva_pcp.producao_automatica
 where id_lote_entrada = :id_lote_entrada
