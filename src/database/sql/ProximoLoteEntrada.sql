select nextval('norva_pcp.sq_lote_entrada') id_lote_entrada from dual
