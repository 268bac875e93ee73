select pa.id_producao_automatica
     , trim_scale(pa.id_pre_etiqueta)::text id_pre_etiqueta
     , pa.id_linha_producao
     , pa.data_criacao
     , pa.mensagem_erro mensagem
     , le.data_etiqueta
     , coalesce(le.id_tabela_pcp, pa.id_tabela_pcp) op
     , le.numero_caixa
     , le.peso + CASE WHEN pr.tara_producao = 0 THEN le.tara_total ELSE pr.tara_producao END peso
     , CASE WHEN pr.tara_producao = 0 THEN le.tara_total ELSE pr.tara_producao END tara
     , coalesce(le.peso,pe.peso_liquido)  peso_liquido
     , pr.codigo_produto
     , pr.descricao descproduto
     , le.quantidade qtd_pecas
  from norva_pcp.pre_etiqueta        pe
       left join norva_pcp.producao_automatica pa on pa.id_pre_etiqueta = pe.id_pre_etiqueta
       left join norva_pcp.lote_entrada        le on pa.id_lote_entrada = le.id_lote_entrada
       join      norva_ven.produto             pr on pe.sequencial_produto = pr.sequencial_produto
 where pa.id_producao_automatica   is not null
   and pa.data_criacao >= :data_criacao::date
   and pa.data_criacao <  :data_criacao::date + 1
   and coalesce(pa.id_linha_producao,0) = CASE WHEN :id_linha_producao::numeric = 0 THEN coalesce(pa.id_linha_producao,0) ELSE :id_linha_producao::numeric END
   and pa.origem_automatica        = 1

union all

select pa.id_producao_automatica
     , trim_scale(pa.id_pre_etiqueta)::text id_pre_etiqueta
     , pa.id_linha_producao
     , pa.data_criacao
     , pa.mensagem_erro mensagem
     , null data_etiqueta
     , null op
     , null numero_caixa
     , null peso
     , null tara
     , null peso_liquido
     , null codigo_produto
     , null descproduto
     , null qtd_pecas
  from norva_pcp.producao_automatica pa
 where pa.id_pre_etiqueta is null
   and pa.data_criacao >= :data_criacao::date
   and pa.data_criacao <  :data_criacao::date + 1
   and coalesce(pa.id_linha_producao,0) = CASE WHEN :id_linha_producao::numeric = 0 THEN coalesce(pa.id_linha_producao,0) ELSE :id_linha_producao::numeric END
 order by id_producao_automatica desc
