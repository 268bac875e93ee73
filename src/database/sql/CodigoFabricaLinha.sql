select /*PRG #8214*/         lp.codigo_fabrica    from norva_pcp.linha_producao lp   where lp.id_linha_producao = :id_linha_producao
