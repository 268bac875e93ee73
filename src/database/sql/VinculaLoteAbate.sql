select norva_pcp.etiqueta_vincular_lote_abate(:QUANTIDADE_PECA,
:ID_LOTE_ENTRADA_LOTE_ABATE, :ID_LOTE_ENTRADA, :ID_LOTE_ABATE)
