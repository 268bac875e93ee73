-- A template label layout: its data statement and its ZPL at the three resolutions.
select sql,
       layout_etiqueta,
       layout_etiqueta_300dpi,
       layout_etiqueta_600dpi
  from norva_ven.layout_exp
 where id_layout_exp = :id_layout_exp
   and novo_layout   = 1
