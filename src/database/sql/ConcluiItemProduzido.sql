update /*PRG# 4902*/ norva_pcp.item_tabela_pcp
   set situacao = 'C'
 where id_item_tabela_pcp = :id_item_tabela_pcp
   and sequencial_produto = :sequencial_produto
