select sql, ativo, novo_layout
  from norva_ven.layout_exp
 where id_layout_exp = :id_layout_exp
