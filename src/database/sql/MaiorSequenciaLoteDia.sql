select max(l.sequencia_lote) sequencia_lote from norva_pcp.lote_separacao l where l.data_lote = :data_lote
