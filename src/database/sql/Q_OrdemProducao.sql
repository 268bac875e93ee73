-- ITEMS lists the open items of the candidate orders by order and item priority and keeps
-- the first of them (NUMERO = 1) when the line does not let the operator choose an order,
-- all of them when it does. Items whose line allows neither are never kept and do not
-- count as the first.
SELECT t.id_tabela_pcp ,
       concat(t.id_tabela_pcp, ' - ', t.descricao) descricao,
       t.operacao
       ,it.*
  FROM norva_pcp.tabela_pcp t
  LEFT JOIN (
        SELECT it.id_item_tabela_pcp, it.situacao, it.codigo_produto,
               it.prioridade_producao, it.id_tabela_pcp, it.codigo_almoxarifado, it.imprime_etiqueta_pallet, it.id_layout_etiqueta_pallet, it.quantidade_produzida_pallet, it.unidade_produzida_pallet, it.enderecar_automaticamente, it.id_endereco_almoxarifado,
               it.pallet_distinto , it.exige_etiqueta_interna
         FROM (SELECT it.id_tabela_pcp, it.id_item_tabela_pcp, it.situacao, it.prioridade_producao, m.codigo_almoxarifado, it.imprime_etiqueta_pallet, it.id_layout_etiqueta_pallet, it.quantidade_produzida_pallet, CASE it.unidade_produzida_pallet WHEN 'C' THEN 'Cx' ELSE 'Kg' END unidade_produzida_pallet, pr.codigo_produto, coalesce(it.enderecar_automaticamente,0) enderecar_automaticamente, it.id_endereco_almoxarifado, l.permite_selecionar_op,
                      it.pallet_distinto ,
                      da.exige_etiqueta_interna,
                      ROW_NUMBER() OVER (ORDER BY t.prioridade, it.prioridade_producao) numero
                from norva_pcp.item_tabela_pcp it
                     JOIN norva_ven.produto pr ON it.sequencial_produto = pr.sequencial_produto
                     JOIN norva_pcp.tabela_pcp t ON it.id_tabela_pcp = t.id_tabela_pcp
                     JOIN norva_mat.material m ON m.codigo_material = pr.codigo_material
                     JOIN norva_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao
                     LEFT JOIN norva_ven.ordem_venda ov ON it.id_ordem_venda = ov.id_ordem_venda
                     LEFT JOIN norva_pec.destino_abate da ON ov.id_destino_abate = da.id_destino_abate
               where it.id_tabela_pcp   in (    select numero from norva.clausula_in where chave = 9)
                 and pr.codigo_produto  = :codigo_produto
                 and it.situacao <> 'C'
                 and l.permite_selecionar_op in (0, 1)
              ) it
        WHERE ( (  it.numero = 1 and it.permite_selecionar_op = 0) or
                 (it.permite_selecionar_op = 1 ) )
       )it ON t.id_tabela_pcp = it.id_tabela_pcp
WHERE t.id_tabela_pcp in (  select numero from norva.clausula_in where chave = 9)
  AND coalesce(norva_pcp.pkg_linha_producao__visualizaOpTurno(t.id_tabela_pcp,t.id_linha_producao,'I'),1) = 1
ORDER BY t.prioridade, it.prioridade_producao
