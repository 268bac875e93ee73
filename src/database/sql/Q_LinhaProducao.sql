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
       norva_fis.empresa e,
       norva_pcp.usuario_linha_producao u
 where l.codigo_empresa                           = e.codigo_empresa
   and e.codigo_empresa in (select x.codigo_empresa
                              from norva.empresas_permitidas x)
   and l.ativa                                    = 1
   and l.utiliza_esteira_automatizada             = 1
   and l.id_linha_producao                        = u.id_linha_producao
   and u.usuario                                  = trim(session_user)
   and l.id_linha_producao                        = :id_linha_producao
