select d.id_destino_abate ,
       d.sigla ,
       utiliza_separacao_lote      ,
       qtde_maxima_kg_lote  ,
       formatacao_lote      ,
       tempo_parada_lote       ,
       coleta_primeira_caixa_lote   ,
       coleta_aleatoria_caixa_lote  ,
       qtde_caixa_coleta_lote  ,
       coleta_ultima_caixa_lote  ,
       utiliza_coleta_lote ,
       t.id_familia  ,
       CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade_produzir ELSE it.quantidade_produzir * pr.peso_liquido END quantidade_produzir,
       d.controle_lote_por_op
 from norva_pec.destino_abate d ,
      norva_ven.ordem_venda ov ,
      norva_pcp.item_tabela_pcp it ,
      norva_pcp.tabela_pcp t ,
      norva_ven.produto pr
where d.id_destino_abate = ov.id_destino_abate
  and pr.sequencial_produto = it.sequencial_produto
  and it.id_ordem_venda  = ov.id_ordem_venda
  and t.id_tabela_pcp    = it.id_tabela_pcp
  and it.id_tabela_pcp   = :id_tabela_pcp
  AND it.sequencial_produto = :sequencial_produto
