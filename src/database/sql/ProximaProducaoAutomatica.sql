select nextval('norva_pcp.sq_producao_automatica') id_producao_automatica from dual
