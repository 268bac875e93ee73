select pa.id_producao_automatica
     , trim_scale(pa.id_pre_etiqueta)::text id_pre_etiqueta
     , pa.id_linha_producao
     , pa.data_criacao
     , pa.mensagem_erro mensagem
     , le.data_etiqueta
     , CASE WHEN pa.id_pre_etiqueta IS NOT NULL THEN coalesce(le.id_tabela_pcp, pa.id_tabela_pcp) END op
     , le.numero_caixa
     , le.peso + CASE WHEN pr.tara_producao = 0 THEN le.tara_total ELSE pr.tara_producao END peso
     , CASE WHEN pr.tara_producao = 0 THEN le.tara_total ELSE pr.tara_producao END tara
     , coalesce(le.peso,pe.peso_liquido)  peso_liquido
     , pr.codigo_produto
     , pr.descricao descproduto
     , le.quantidade qtd_pecas
  from (select pa.*
          from norva_pcp.producao_automatica pa
         where pa.data_criacao::date = :data_criacao::date
           and pa.id_producao_automatica < :antes::numeric
           and coalesce(pa.id_linha_producao,0) = CASE WHEN :id_linha_producao::numeric = 0 THEN coalesce(pa.id_linha_producao,0) ELSE :id_linha_producao::numeric END
           and (pa.id_pre_etiqueta is null
                or (pa.origem_automatica = 1
                    and (select true
                           from norva_pcp.pre_etiqueta pe
                           join norva_ven.produto pr on pe.sequencial_produto = pr.sequencial_produto
                          where pe.id_pre_etiqueta = pa.id_pre_etiqueta
                          limit 1)))
         order by pa.id_producao_automatica desc
         limit :linhas::integer) pa
       left join norva_pcp.pre_etiqueta pe on pe.id_pre_etiqueta = pa.id_pre_etiqueta
       left join norva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada
                                          and pa.id_pre_etiqueta is not null
       left join norva_ven.produto      pr on pr.sequencial_produto = pe.sequencial_produto
 order by pa.id_producao_automatica desc
