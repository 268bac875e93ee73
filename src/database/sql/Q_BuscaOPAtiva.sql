SELECT TMP.*
  FROM(
SELECT t.*,
       t.qtde_maxima_kg_lote - t.peso_liquido restante
FROM(
SELECT t.id_tabela_pcp,

       t.id_tabela_pcp OP,
       t.descricao,
       t.prioridade,
       t.data_fechamento,
       t.usuario_fechamento,
       t.data_encerramento ,
       t.situacao situacao_op ,
       it.quantidade_produzir ,
       d.programado_op ,
       d.qtde_maxima_kg_lote ,
       coalesce( (select sum( p.peso_liquido)
               from norva_pcp.pre_etiqueta p ,
                    norva_pcp.lote_separacao s
               where p.id_lote_separacao = s.id_lote_separacao
                and p.id_tabela_pcp = t.id_tabela_pcp
                and p.sequencial_produto  = it.sequencial_produto ) ,0 ) peso_liquido
  FROM norva_pcp.tabela_pcp t
       LEFT JOIN norva_pcp.historico_horas_tabela_pcp h ON t.id_tabela_pcp = h.id_tabela_pcp
       JOIN norva_pcp.item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp
       JOIN norva_ven.ordem_venda ov ON it.id_ordem_venda = ov.id_ordem_venda
       JOIN norva_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate
 WHERE it.sequencial_produto = :sequencial_produto
   AND t.id_linha_producao = :id_linha_producao
   AND d.id_destino_abate = :id_destino_abate
   AND t.data_programacao = :data_producao
   AND not exists (select 1
                     from norva_pcp.pre_etiqueta p
                    where p.sequencial_produto = it.sequencial_produto
                     and  p.id_tabela_pcp = it.id_tabela_pcp
                     and  p.ultima_etiqueta_lote = 1  )
   )t
) TMP
