select count(p.amostra) qtd_amostras
  from norva_pcp.pre_etiqueta p
 where p.amostra = 'S'
   and p.id_lote_separacao = :id_lote_separacao
