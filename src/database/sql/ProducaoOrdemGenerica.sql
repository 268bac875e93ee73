select count(l.id_lote_entrada) caixas, sum(l.peso) peso, i.situacao,
       i.quantidade_produzir + i.quantidade_produzir *
           coalesce(i.tolerancia, 0) / 100 quantidade_tolerancia
  from norva_pcp.lote_entrada l, norva_pcp.item_tabela_pcp i,
       norva_ven.produto p
 where l.id_tabela_pcp = :id_tabela_pcp
   and l.id_item_tabela_pcp = :id_item_tabela_pcp
   and i.id_item_tabela_pcp = l.id_item_tabela_pcp
   and p.sequencial_produto = l.sequencial_produto
   and p.codigo_produto = :codigo_produto
 group by i.situacao, i.quantidade_produzir, i.tolerancia
