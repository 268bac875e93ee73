select id_lote_entrada from norva_pcp.producao_automatica
  where id_pre_etiqueta = :id_pre_etiqueta
  and id_lote_entrada is not null
