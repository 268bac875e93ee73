select pe.id_pre_etiqueta
, pe.id_linha_producao
, pe.amostra
, pe.data_coleta_amostra
, l.codigo_empresa
from norva_pcp.pre_Etiqueta pe,
norva_pcp.linha_producao l
where  l.id_linha_producao   = pe.id_linha_producao
and pe.id_pre_etiqueta    = :id_pre_etiqueta
