select 1
  from norva_ven.produto p, norva_pcp.grupo g, norva_pcp.familia f,
       norva_pcp.familia_materia_prima fm, norva_mat.material m,
       norva_ven.produto pm
 where p.sequencial_produto = :sequencial_produto
   and g.id_grupo = p.id_grupo
   and f.id_familia = g.id_familia
   and fm.id_familia = f.id_familia
   and m.codigo_material = fm.codigo_material
   and pm.codigo_material = m.codigo_material
 limit 1
