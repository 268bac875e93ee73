-- Boxes that carry a received item are what came in; boxes of a production order
-- without one (and not returned) are what was produced from it. The item's SIF,
-- document, dates and lot are selected for display only.
select r.id_recepcao_item_rastreado, r.sif, r.documento, r.data_producao,
       r.data_validade, r.lote, rp.id_recepcao_produto, rp.data_recepcao,
       p.codigo_unidade_medida,
       coalesce(sum(case when l.id_item_recepcao_produto is not null
                         then l.peso end), 0) peso_recepcionado,
       coalesce(sum(case when l.id_item_recepcao_produto is null
                          and l.id_tabela_pcp is not null
                          and l.id_item_lote_devolucao is null
                         then l.peso end), 0) peso_produzido
  from norva_pcp.recepcao_item_rastreado r
  join norva_ven.recepcao_produto rp on rp.id_recepcao_produto = r.id_recepcao_produto
  join norva_ven.produto p on p.sequencial_produto = r.sequencial_produto
  left join norva_pcp.lote_entrada l
         on l.id_rastreio_origem = r.id_recepcao_item_rastreado
 where r.id_recepcao_item_rastreado = :id_recepcao_item_rastreado
   and coalesce(r.ignorar_recepcao, 0) = 0
 group by r.id_recepcao_item_rastreado, r.sif, r.documento, r.data_producao,
          r.data_validade, r.lote, rp.id_recepcao_produto, rp.data_recepcao,
          p.codigo_unidade_medida
