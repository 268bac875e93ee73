-- A booked box of the production log, for a preview of its label: the box as stored and
-- the layout its label is made with, chosen as at booking: the order item's (its
-- reprocess layout for a reprocessed box when the company's parameters ask for one), else
-- the product material's when active, else none (0).
select le.id_lote_entrada,
       le.numero_caixa,
       le.id_idioma,
       le.data_producao,
       le.data_impressa,
       le.data_validade,
       le.data_abate,
       le.peso,
       le.tara_total,
       le.tara_caixa,
       le.tara_embalagem,
       le.sequencial_produto,
       le.id_linha_producao,
       le.id_tabela_pcp,
       le.id_item_tabela_pcp,
       le.id_ordem_venda,
       le.codigo_sif,
       p.codigo_produto,
       lp.codigo_empresa,
       CASE WHEN i.id_item_tabela_pcp IS NOT NULL THEN
                coalesce(CASE WHEN le.especie_movimento = 'REP'
                               AND coalesce(pr.informar_layout_reprocesso, 0) = 1
                              THEN i.id_layout_exp_reprocesso
                              ELSE i.id_layout_exp END, 0)
            WHEN coalesce(l.ativo, 0) <> 0 THEN m.id_layout_exp
            ELSE 0
       END id_layout_exp
  from norva_pcp.producao_automatica pa
       join      norva_pcp.lote_entrada    le on le.id_lote_entrada = pa.id_lote_entrada
       join      norva_ven.produto         p  on p.sequencial_produto = le.sequencial_produto
       left join norva_pcp.linha_producao  lp on lp.id_linha_producao = le.id_linha_producao
       left join norva_pcp.parametros      pr on pr.codigo_empresa = lp.codigo_empresa
       left join norva_pcp.item_tabela_pcp i  on i.id_tabela_pcp = le.id_tabela_pcp
                                             and i.sequencial_produto = le.sequencial_produto
       left join norva_mat.material        m  on m.codigo_material = p.codigo_material
       left join norva_ven.layout_exp      l  on l.id_layout_exp = m.id_layout_exp
 where pa.id_producao_automatica = :id_producao_automatica
