select i.situacao, i.quantidade_produzida
  from norva_pcp.item_tabela_pcp i, norva_ven.produto p
 where p.sequencial_produto = i.sequencial_produto
   and i.id_item_tabela_pcp = :id_item_tabela_pcp
   and p.codigo_produto = :codigo_produto
