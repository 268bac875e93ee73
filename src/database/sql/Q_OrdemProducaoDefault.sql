-- The default order's rows come first, then the day's programmed orders by order and item
-- priority; the outer select keeps that order.
SELECT u.id_tabela_pcp, u.id_item_tabela_pcp, u.generica, u.id_linha_producao, u.data_etiqueta
  FROM (
--Ordem de produção padrão (norva_pcp.parametros)
SELECT /*PRG# 4902*/ 1 parte, NULL::numeric prioridade, NULL::numeric prioridade_producao,
       to_char(t.id_tabela_pcp,'000000000') id_tabela_pcp, i.id_item_tabela_pcp,
       CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica, t.id_linha_producao, i.data_etiqueta
  FROM norva_pcp.parametros p,
       norva_pcp.tabela_pcp t,
       norva_pcp.item_tabela_pcp i,
       norva_ven.produto pr
 WHERE i.id_tabela_pcp      = t.id_tabela_pcp
   AND i.sequencial_produto = pr.sequencial_produto
   AND pr.codigo_produto    = CASE WHEN :codigo_produto::text = '0' THEN pr.codigo_produto ELSE :codigo_produto::text END
   AND i.situacao           NOT IN ('C','P')
   AND t.id_linha_producao  = :id_linha_producao
   AND p.codigo_empresa     = :codigo_empresa
   and p.id_tabela_pcp      = t.id_tabela_pcp
   AND t.situacao           = 'A'
   AND i.situacao           = 'A'
   AND coalesce(i.id_processo,0) = CASE WHEN :id_processo::numeric = 0 THEN coalesce(i.id_processo,0) ELSE :id_processo::numeric END

   AND (   p.utiliza_controle_producao = 0
        OR(p.utiliza_controle_producao = 1 and NORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP__situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'
           and norva_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(t.id_tabela_pcp) = 'S'
          )
       )

UNION ALL

--Ordem de Produção programada para a data
SELECT 2, v.prioridade, v.prioridade_producao,
       v.id_tabela_pcp, v.id_item_tabela_pcp, generica, v.id_linha_producao, v.data_etiqueta
  FROM (
        SELECT to_char(i.id_tabela_pcp,'000000000') id_tabela_pcp, i.id_item_tabela_pcp,
               CASE WHEN t.data_programacao IS NULL THEN 1 ELSE 0 END generica, t.id_linha_producao, i.data_etiqueta,
               t.prioridade, i.prioridade_producao
          FROM norva_ven.produto pr,
               norva_pcp.item_tabela_pcp i,
               norva_pcp.tabela_pcp t,
               norva_pcp.linha_producao lp,
               norva_pcp.parametros p
         WHERE i.id_tabela_pcp      = t.id_tabela_pcp
           AND i.sequencial_produto = pr.sequencial_produto
           AND t.id_linha_producao  = lp.id_linha_producao
           AND lp.codigo_empresa    = p.codigo_empresa
           AND pr.codigo_produto    = CASE WHEN :codigo_produto::text = '0' THEN pr.codigo_produto ELSE :codigo_produto::text END
           AND i.situacao           NOT IN('C','P')
           AND t.id_linha_producao  = :id_linha_producao
           AND t.situacao           = 'A'
           AND i.situacao           = 'A'
           AND t.data_programacao   = :data
           AND coalesce(i.id_processo,0) = CASE WHEN :id_processo::numeric = 0 THEN coalesce(i.id_processo,0) ELSE :id_processo::numeric END

           AND ( coalesce(p.utiliza_controle_producao,0) = 0
                  OR(p.utiliza_controle_producao = 1 and
                     NORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP__situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada' and
                     NORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP__situacao_historico(t.id_tabela_pcp) in ('A', 'S') )
            )
       ) v
       ) u
 ORDER BY u.parte, u.prioridade, u.prioridade_producao
