-- The delete trigger on the box records the reason while the flag is set.
select norva_pcp.pkg_lote_entrada__set_v_cancelando_impressao(1),
norva_pcp.pkg_lote_entrada__set_v_motivo_nao_impressao(:motivo)
