SELECT DISTINCT /*PRG# 4902*/
       p.sequencial_produto,
       p.codigo_produto,
       p.descricao,
       p.codigo_barra,
       p.id_embalagem,
       p.permite_peso_padrao,
       p.tipo_peso_padrao ,
       coalesce(p.quantidade_embalagem,0) quantidade_embalagem,
       coalesce(p.embalagem_individual,0) embalagem_individual,
       coalesce(p.embalagem_coletiva,0) embalagem_coletiva,
       p.especie_volume,
       coalesce(p.peso_liquido,0) peso_liquido,
       coalesce(p.peso_bruto,0) peso_bruto,
       p.tipo_classificacao,
       p.utiliza_gancheira,
       p.tara_gancheira,
       p.tara_carretilha,
       p.valida_producao_peso_padrao,
       p.variacao_peso_padrao_minimo,
       p.variacao_peso_padrao_maximo,
       m.id_layout_exp,
       l.origem,
       OP.id_tabela_pcp,
       OP.id_item_tabela_pcp,
       OP.id_ordem_venda,
       OP.data_producao,
       OP.operacao,
       coalesce(OP.qtd_minima_pecas,0) qtd_minima_pecas,
       coalesce(OP.qtd_maxima_pecas,0) qtd_maxima_pecas,
       OP.quantidade_produzir,
       coalesce(OP.dias_validade, p.dias_validade) dias_validade,
       coalesce(OP.tipo_unidade_medida, 'U') tipo_unidade_medida,
       coalesce(OP.limite_minimo_peso,0) limite_minimo_peso,
       coalesce(OP.limite_maximo_peso,0) limite_maximo_peso,
       OP.numero_lote,
       OP.operacao_lote,
       OP.id_parametro_lote,
       coalesce(OP.tara_ordem_producao,0) tara_ordem_producao,
       coalesce(OP.id_idioma, le.id_idioma) id_idioma,
       case when coalesce(p.calcula_validade_sobre, 'E') = 'E' then
            OP.data_etiqueta + coalesce(OP.dias_validade, p.dias_validade) * interval '1 day'
       else
            OP.data_abate + coalesce(OP.dias_validade, p.dias_validade) * interval '1 day'
         end data_validade,
       OP.data_etiqueta,
       coalesce(OP.imprime_validade, 1) imprime_validade,
       OP.tara_embalagem tara_embalagem_Ordem,
       OP.data_abate,
       OP.dias_congelamento,
       OP.sexo,
       (CASE WHEN (coalesce(p.peso_bruto,0) = 0) THEN 0
             WHEN (l.origem = 'T') THEN (coalesce(p.peso_bruto,0) - (coalesce(p.peso_bruto,0) * 90) /100)
             WHEN (OP.id_item_tabela_pcp IS NOT NULL) THEN coalesce(OP.limite_minimo_peso, (p.peso_bruto - (p.peso_bruto * OP.percentual_variacao_embalagem) /100))
             ELSE (p.peso_bruto - (p.peso_bruto * 70) /100) END) limite_peso,
       LE.ativo,
       op.LOTE_ABATE_ETIQUETA ,
       case when (op.operacao = 'P') and
                 ( (P.EXIGE_ETIQUETA_INTERNA = 1 ) or (OP.EXIGE_ETIQUETA_INTERNA = 1) )  then
          1 else 0 end EXIGE_ETIQUETA_INTERNA

  FROM norva_ven.produto p
       JOIN norva_ven.linha l ON p.sequencial_linha = l.sequencial_linha
       JOIN norva_mat.material m ON p.codigo_material = m.codigo_material
       LEFT JOIN norva_ven.layout_exp le ON m.id_layout_exp = le.id_layout_exp
       LEFT JOIN
       (SELECT t.origem,
               t.operacao,
               i.id_tabela_pcp,
               i.id_item_tabela_pcp,
               i.sequencial_produto,
               i.data_producao,
               i.qtd_minima_pecas,
               i.qtd_maxima_pecas,
               i.quantidade_produzir + ((i.quantidade_produzir * coalesce(i.tolerancia,0))/100) quantidade_produzir,
               i.dias_validade,
               i.percentual_variacao_embalagem,
               i.tipo_unidade_medida,
               i.limite_minimo_peso,
               i.limite_maximo_peso,
               pl.numero_lote,
               pl.operacao operacao_lote,
               i.id_parametro_lote,
               i.tara_ordem_producao,
               i.id_idioma,
               i.data_etiqueta,
               i.imprime_validade,
               i.tara_embalagem,
               i.data_abate,
               i.dias_congelamento,
               i.sexo,
               coalesce(t.id_ordem_venda, i.id_ordem_venda) id_ordem_venda,
               coalesce(t.LOTE_ABATE_ETIQUETA,0) LOTE_ABATE_ETIQUETA ,
               DA.EXIGE_ETIQUETA_INTERNA
          FROM norva_pcp.item_tabela_pcp i
               LEFT JOIN norva_pcp.parametro_lote pl ON i.id_parametro_lote = pl.id_parametro_lote
               LEFT JOIN norva_pcp.tabela_pcp t ON i.id_tabela_pcp = t.id_tabela_pcp
               LEFT JOIN norva_ven.ordem_venda ov ON i.id_ordem_venda = ov.id_ordem_venda
               LEFT JOIN norva_pec.destino_abate da ON da.id_destino_abate = ov.id_destino_abate
         WHERE t.id_tabela_pcp        = :ordem_producao
           AND i.id_item_tabela_pcp   = :id_item_tabela_pcp
        ) OP ON p.sequencial_produto = OP.sequencial_produto
 WHERE p.codigo_produto         = :codigo_produto
   AND coalesce(OP.origem, l.origem) = :origem
