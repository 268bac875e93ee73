SELECT /*PRG# 4902*/ to_char(i.id_tabela_pcp,'000000000') id_tabela_pcp,
       t.prioridade,
       coalesce(date_trunc('day', i.Data_Etiqueta),
       date_trunc('day', sysdate())) "NVL(TRUNC(I.DATA_ETIQUETA),TRUNC(SYSDATE))",
       id_item_tabela_pcp,
       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica,
       i.data_etiqueta  ,
       t.descricao
 FROM norva_pcp.tabela_pcp t
      JOIN norva_pcp.linha_producao lp ON t.id_linha_producao = lp.id_linha_producao
      JOIN norva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = t.id_tabela_pcp
      JOIN norva_ven.produto pr ON i.sequencial_produto = pr.sequencial_produto
      LEFT JOIN norva_pcp.parametros p ON lp.codigo_empresa = p.codigo_empresa
WHERE i.situacao           = 'A'
  AND t.situacao           = 'A'
  AND pr.codigo_produto    = :codigo_produto
  AND t.id_linha_producao  = :id_linha_producao
  AND coalesce(i.id_processo,0) = CASE WHEN :id_processo::numeric = 0 THEN coalesce(i.id_processo,0) ELSE :id_processo::numeric END
  and coalesce(norva_pcp.pkg_linha_producao__visualizaOpTurno(t.id_tabela_pcp,lp.id_linha_producao,'I'),1) = 1
  AND (    coalesce(p.utiliza_controle_producao,0) = 0
         OR(p.utiliza_controle_producao = 1 and
            NORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP__situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada' and
            NORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP__situacao_historico(t.id_tabela_pcp) in ('A', 'S') )
      )

ORDER BY t.prioridade, i.prioridade_producao ,coalesce(date_trunc('day', i.Data_Etiqueta),date_trunc('day', sysdate()))
