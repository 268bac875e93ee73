select coalesce(pm.dias_futuros_estoque, 0) dias_futuros_estoque
  from norva_ven.produto p, norva_mat.almoxarifado a,
       norva_mat.parametro_materiais pm
 where p.codigo_produto = :codigo_produto
   and a.codigo_almoxarifado = p.codigo_almoxarifado
   and pm.codigo_empresa = a.codigo_empresa
