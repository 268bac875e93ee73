select pa.mensagem_erro mensagem
     , count(*) caixas
     , count(*) filter (where pa.data_criacao >= :inicio_turno::timestamp) caixas_turno
  from norva_pcp.producao_automatica pa
 where pa.data_criacao::date = :data_criacao::date
   and coalesce(pa.id_linha_producao,0) = CASE WHEN :id_linha_producao::numeric = 0 THEN coalesce(pa.id_linha_producao,0) ELSE :id_linha_producao::numeric END
 group by pa.mensagem_erro
