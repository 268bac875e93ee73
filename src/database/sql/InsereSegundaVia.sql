insert into norva_pcp.segunda_via
(id_lote_entrada, id_motivo_segunda_via, estacao)
values (:id_lote_entrada, :id_motivo_segunda_via, :estacao)
