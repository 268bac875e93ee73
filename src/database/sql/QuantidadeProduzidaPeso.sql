-- The item's totals are kept as boxes are booked (migration step 0004): one row to read,
-- however many boxes the order already has. No row yet, or no weighed box, is no weight.
select p.codigo_produto,
       coalesce(i.quantidade_produzir,0) quantidade_produzir,
       (select case when q.caixas_com_peso > 0 then q.peso end /*PRG# 4902*/
          from norva_pcp.item_tabela_pcp_produzido q
         where q.id_item_tabela_pcp = i.id_item_tabela_pcp) quantidade_produzida
  from norva_pcp.item_tabela_pcp i
  join norva_ven.produto p on p.sequencial_produto = i.sequencial_produto
 where i.id_item_tabela_pcp = :id_item_tabela_pcp
   and p.codigo_produto = :codigo_produto
