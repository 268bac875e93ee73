update norva_pcp.etiqueta_interna
   set id_lote_entrada = :id_lote_entrada
 where id_etiqueta_interna = :id_etiqueta_interna
