select r.ordem as ordem_registro, r.fixo, c.tipo, c.formato, c.tamanho, c.conteudo,
       c.elimina_espaco_vazio
  from norva_ven.layout_exp_registro r
  join norva_ven.layout_exp_campo c
    on c.id_layout_exp_registro = r.id_layout_exp_registro
 where r.id_layout_exp = :id_layout_exp
 order by r.ordem, r.id_layout_exp_registro, c.ordem, c.id_layout_exp_campo
