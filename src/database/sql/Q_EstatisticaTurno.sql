-- One line's boxes in one shift, from the production log and the entry lots: a first row of
-- totals (CODIGO null) and then one row per rejection code, most frequent first. The net
-- weight is the weighed one (a box booked at its standard weight keeps the weighed weight
-- in peso_padrao_real); giveaway is that net weight over the product's standard net
-- weight, counted only for products that have one. Samples are the boxes the lot rules
-- took off the line (ERROR_0020).
with caixas as (
    select pa.id_lote_entrada,
           case when le.id_lote_entrada is not null then null
                when pa.mensagem_erro like 'ERROR\_____%' then substr(pa.mensagem_erro, 1, 10)
                else 'Outros' end codigo,
           coalesce(le.peso_padrao_real, le.peso) liquido,
           nullif(pr.peso_liquido, 0) nominal
      from norva_pcp.producao_automatica pa
           left join norva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada
           left join norva_ven.produto pr on pr.sequencial_produto = le.sequencial_produto
     where pa.id_linha_producao = :id_linha_producao::numeric
       and pa.data_criacao >= :inicio::timestamp
       and pa.data_criacao <  :fim::timestamp
       and pa.origem_automatica = 1
)
select null::text codigo,
       count(*) filter (where codigo is null) aceitas,
       count(*) filter (where codigo is not null) rejeitadas,
       avg(liquido) filter (where codigo is null) peso_liquido_medio,
       sum(liquido) filter (where codigo is null) peso_liquido_total,
       count(*) filter (where codigo is null and nominal is not null) caixas_com_nominal,
       sum(liquido - nominal) filter (where codigo is null) sobrepeso_total,
       avg(liquido - nominal) filter (where codigo is null) sobrepeso_medio,
       count(*) filter (where codigo = 'ERROR_0020') amostras,
       0 ordem
  from caixas
union all
select codigo, null, count(*), null, null, null, null, null, null, 1
  from caixas
 where codigo is not null
 group by codigo
 order by ordem, rejeitadas desc, codigo
