update norva_pcp.lote_entrada set segunda_via = :segunda_via
where numero_caixa = :numero_caixa
