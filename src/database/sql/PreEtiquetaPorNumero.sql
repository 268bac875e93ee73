select pe.id_pre_etiqueta
, pe.id_linha_producao
, pe.amostra
, pe.data_coleta_amostra
from norva_pcp.pre_Etiqueta pe
where  pe.id_pre_etiqueta    = :id_pre_etiqueta
