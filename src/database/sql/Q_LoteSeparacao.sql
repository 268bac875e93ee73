select *
   from norva_pcp.lote_separacao
  where id_lote_separacao = (select max(id_lote_separacao)
                               from norva_pcp.lote_separacao
                               where data_lote           = :data_producao
                                 and sequencial_produto  = :sequencial_produto
                                 and :id_lote_separacao::numeric  = 0
                               )
 union all
select *
   from norva_pcp.lote_separacao
 where id_lote_separacao  = :id_lote_separacao::numeric
