select id_pre_etiqueta from norva_pcp.pre_etiqueta
 where id_pre_etiqueta = :id_pre_etiqueta for update
