select *
  from(
  select 0 id_linha_producao,
         1 codigo_empresa,
         'TODAS' descricao,
         null  codigo_almoxarifado_producao,
         null  FORNECEDOR_ESTEIRA_AUTOMAT,
         1 UTILIZA_ESTEIRA_AUTOMATIZADA,
         null ID_LAYOUT_PRE_ETQ_PRODUTO,
         null LAYOUT_PRE_ETQ_QUANTIDADE,
         null TIPO_PROCESSO,
         null CODIGO_FABRICA,
         null DESATIVAR_CONTROLE_PC_PRODUZ,
         null PERMITE_SELECIONAR_OP,
         null LOTE_ABATE_ETIQUETA_OP_DESTINO,
         null INFORMAR_QTDE_PECAS,
         null POSSUI_ETAPAS_PRODUCAO,
         null LOCALIZA_OP_SAID_PROD_CODBARRA,
         null IDENTIFICA_PRODUTO_PRODUZIR,
         null PERMITE_ALT_DT_IMPRES_SD_PRD,
         null ID_LAYOUT_ETQ_ENTRADA_DESOSSA,
         null ID_LAYOUT_PRE_ETQ_ERRO,
         1 IMPRIME_ETIQUETA_ERRO,
         7000 timeout_pesagem,
         null host_automatizacao,
         null port_automatizacao
    from dual
  union
  select l.id_linha_producao,
         l.codigo_empresa,
         l.descricao descricao,
         l.codigo_almoxarifado_producao,
         l.FORNECEDOR_ESTEIRA_AUTOMAT,
         l.UTILIZA_ESTEIRA_AUTOMATIZADA,
         L.ID_LAYOUT_PRE_ETQ_PRODUTO,
         l.ID_LAYOUT_PRE_ETQ_QUANTIDADE,
         L.TIPO_PROCESSO,
         L.CODIGO_FABRICA,
         L.DESATIVAR_CONTROLE_PC_PRODUZ,
         L.PERMITE_SELECIONAR_OP,
         L.LOTE_ABATE_ETIQUETA_OP_DESTINO,
         L.INFORMAR_QTDE_PECAS,
         L.POSSUI_ETAPAS_PRODUCAO,
         L.LOCALIZA_OP_SAID_PROD_CODBARRA,
         L.IDENTIFICA_PRODUTO_PRODUZIR,
         L.PERMITE_ALT_DT_IMPRES_SD_PRD,
         L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA,
         l.ID_LAYOUT_PRE_ETQ_ERRO,
         l.IMPRIME_ETIQUETA_ERRO,
         l.timeout_pesagem,
         l.host_automatizacao,
         l.port_automatizacao
    from norva_pcp.linha_producao l,
         norva_fis.empresa e ,
         norva_pcp.usuario_linha_producao u
   where l.codigo_empresa                           = e.codigo_empresa
     AND e.codigo_empresa in (SELECT x.codigo_empresa FROM norva.empresas_permitidas x)
     AND l.ativa                                    = 1
     and l.UTILIZA_ESTEIRA_AUTOMATIZADA             = 1
     AND l.Id_Linha_Producao = u.Id_Linha_Producao
     AND u.usuario           = TRIM(session_user)
) linhas order by  descricao
