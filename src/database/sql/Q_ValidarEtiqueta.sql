SELECT /*PRG# 8214*/
     ROUND((QUANTIDADE_PC_ENTRADA_CONV - (QUANTIDADE_PC_SAIDA_PRODUTO+QUANTIDADE_PC_SAIDA_GRUPO+QUANTIDADE_PC_COMPOSICAO)),2) QUANTIDADE_PC_RESTANTE
  FROM(
      SELECT QUANTIDADE_PC_SAIDA_PRODUTO,
             QUANTIDADE_PC_COMPOSICAO,
             ROUND((QUANTIDADE_PC_SAIDA_GRUPO * FATOR_RASTREABILIDADE_DESOSSA),2) QUANTIDADE_PC_SAIDA_GRUPO,
             (QUANTIDADE_CABECA_ENTRADA * FATOR_RASTREABILIDADE_DESOSSA) QUANTIDADE_PC_ENTRADA_CONV
        FROM(
              SELECT I.FATOR_RASTREABILIDADE_DESOSSA,
                     COALESCE((SELECT SUM(CASE WHEN COALESCE(II.FATOR_RASTREABILIDADE_DESOSSA,1) = 0 THEN L.QUANTIDADE ELSE L.QUANTIDADE/COALESCE(II.FATOR_RASTREABILIDADE_DESOSSA,1) END) QUANTIDADE
                            FROM NORVA_PCP.LOTE_ENTRADA L,
                                 NORVA_VEN.PRODUTO PR,
                                 NORVA_PCP.ITEM_TABELA_PCP II
                           WHERE l.sequencial_produto = PR.sequencial_produto
                             AND PR.ID_GRUPO = P.ID_GRUPO
                             AND PR.CODIGO_PRODUTO <> P.CODIGO_PRODUTO
                             AND L.ID_TABELA_PCP = II.ID_TABELA_PCP
                             AND II.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
                             AND II.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP
                             AND II.id_tabela_pcp = i.Id_Tabela_Pcp
                          ),0 ) QUANTIDADE_PC_SAIDA_GRUPO,
                  -- the largest per-product total (Oracle's MAX(SUM(...)) over the groups)
                  COALESCE((SELECT MAX(QTDE) FROM (SELECT SUM(L.QUANTIDADE) QTDE
                    FROM NORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO F,
                         NORVA_VEN.PRODUTO                    PR,
                         NORVA_PCP.LOTE_ENTRADA               L
                   WHERE F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
                     AND F.ID_GRUPO = PR.ID_GRUPO
                     AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
                     AND L.ID_TABELA_PCP = I.ID_TABELA_PCP
                    GROUP BY L.SEQUENCIAL_PRODUTO) POR_PRODUTO), 0) +
                  COALESCE((SELECT SUM(L.QUANTIDADE) QTDE
                    FROM NORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO F, NORVA_PCP.LOTE_ENTRADA L
                   WHERE F.ID_GRUPO = P.ID_GRUPO
                    AND L.ID_TABELA_PCP = I.ID_TABELA_PCP
                     AND F.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO),0) QUANTIDADE_PC_COMPOSICAO,
                     COALESCE((SELECT SUM(L.QUANTIDADE)
                            FROM NORVA_PCP.LOTE_ENTRADA L
                           WHERE l.sequencial_produto = P.sequencial_produto
                             AND l.id_tabela_pcp = i.Id_Tabela_Pcp  ),0) QUANTIDADE_PC_SAIDA_PRODUTO,
                     COALESCE(((SELECT COUNT(1) QUANTIDADE
                             FROM NORVA_PEC.PESAGEM_DESOSSA  PD,
                                  NORVA_PCP.ORDEM_PRODUCAO   OP,
                                  NORVA_PCP.GRUPO_MATERIA_PRIMA GM,
                                  NORVA_PCP.TABELA_PCP T,
                                  NORVA_PCP.LINHA_PRODUCAO LP
                            WHERE PD.ID_ORDEM_PRODUCAO  = OP.ID_ORDEM_PRODUCAO
                              AND OP.ID_TABELA_PCP      = T.ID_TABELA_PCP
                              AND T.ID_TABELA_PCP       = I.ID_TABELA_PCP
                              AND T.ID_LINHA_PRODUCAO   = LP.ID_LINHA_PRODUCAO
                              AND LP.TIPO_PROCESSO      = 'D'
                              AND GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
                              AND GM.ID_GRUPO           = P.ID_GRUPO)
                           +
                           (SELECT COUNT(1) QUANTIDADE
                              FROM NORVA_PEC.PESAGEM_DESOSSA  PD,
                                   NORVA_PCP.ORDEM_PRODUCAO   OP,
                                   NORVA_PCP.TABELA_PCP T,
                                   NORVA_PCP.LINHA_PRODUCAO LP
                             WHERE PD.ID_ORDEM_PRODUCAO  = OP.ID_ORDEM_PRODUCAO
                               AND OP.ID_TABELA_PCP      = T.ID_TABELA_PCP
                               AND T.ID_TABELA_PCP       = I.ID_TABELA_PCP
                               AND T.ID_LINHA_PRODUCAO   = LP.ID_LINHA_PRODUCAO
                               AND LP.TIPO_PROCESSO      = 'D'
                               AND NOT EXISTS (SELECT 1 FROM NORVA_PCP.GRUPO_MATERIA_PRIMA GM
                                                WHERE GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
                                                  AND GM.ID_GRUPO           = P.ID_GRUPO))
                            +
                           (SELECT COUNT(1) QUANTIDADE
                              FROM NORVA_PEC.CARCACA_PESAGEM C,
                                   NORVA_PEC.LOTE_ABATE L,
                                   NORVA_PEC.ORDEM_COMPRA_GADO O,
                                   NORVA_PEC.REGISTRO_ABATE R,
                                   NORVA_PCP.TABELA_PCP T,
                                   NORVA_PCP.ITEM_TABELA_PCP IT,
                                   NORVA_PCP.LINHA_PRODUCAO LP,
                                   NORVA_VEN.ORDEM_VENDA OV,
                                   NORVA_PEC.DESTINO_ABATE DA
                             WHERE C.ID_LOTE_ABATE        = L.ID_LOTE_ABATE
                               AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
                               AND O.DATA_ABATE           = T.DATA_PROGRAMACAO
                               AND O.CODIGO_EMPRESA       = T.CODIGO_EMPRESA
                               AND T.ID_LINHA_PRODUCAO    = LP.ID_LINHA_PRODUCAO
                               AND L.ID_LOTE_ABATE        = R.ID_LOTE_ABATE
                               AND C.ID_CARCACA_PESAGEM   = R.ID_CARCACA_PESAGEM
                               AND T.ID_TABELA_PCP        = IT.ID_TABELA_PCP
                               AND IT.ID_ORDEM_VENDA      = OV.ID_ORDEM_VENDA
                               AND OV.ID_DESTINO_ABATE    = DA.ID_DESTINO_ABATE
                               AND ((DA.MODELO_RASTREABILIDADE = 'N' AND R.RESULTADO_CLASSIFICACAO IN ('EX', 'NR')) OR
                                   (DA.MODELO_RASTREABILIDADE IN ('S','B') AND R.RESULTADO_CLASSIFICACAO = 'EX'))
                               AND LP.TIPO_PROCESSO       = 'M'
                               AND IT.ID_ITEM_TABELA_PCP  = I.ID_ITEM_TABELA_PCP)
                            +
                           (SELECT COUNT(1) QUANTIDADE
                              FROM NORVA_PEC.CARCACA_PESAGEM C,
                                   NORVA_PEC.LOTE_ABATE L,
                                   NORVA_PEC.ORDEM_COMPRA_GADO O,
                                   NORVA_PEC.REGISTRO_ABATE R,
                                   NORVA_PCP.TABELA_PCP T,
                                   NORVA_PCP.ITEM_TABELA_PCP IT,
                                   NORVA_PCP.LINHA_PRODUCAO LP,
                                   NORVA_PEC.DESTINO_ABATE DA
                             WHERE C.ID_LOTE_ABATE        = L.ID_LOTE_ABATE
                               AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
                               AND O.DATA_ABATE           = T.DATA_PROGRAMACAO
                               AND O.CODIGO_EMPRESA       = T.CODIGO_EMPRESA
                               AND T.ID_LINHA_PRODUCAO    = LP.ID_LINHA_PRODUCAO
                               AND L.ID_LOTE_ABATE        = R.ID_LOTE_ABATE
                               AND C.ID_CARCACA_PESAGEM   = R.ID_CARCACA_PESAGEM
                               AND T.ID_TABELA_PCP        = IT.ID_TABELA_PCP
                               AND IT.ID_ORDEM_VENDA      IS NULL
                               AND DA.MERCADO_INTERNO     = 1
                               AND DA.TIPO_DESTINO        = 'D'
                               AND LP.TIPO_PROCESSO       = 'M'
                               AND IT.ID_ITEM_TABELA_PCP  = I.ID_ITEM_TABELA_PCP)
                           ),0) QUANTIDADE_CABECA_ENTRADA
                FROM NORVA_VEN.PRODUTO P,
                     NORVA_PCP.ITEM_TABELA_PCP I
               WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
                 AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP
                 AND P.CODIGO_PRODUTO     = :CODIGO_PRODUTO
         ) ENTRADAS_SAIDAS
   ) QUANTIDADES
