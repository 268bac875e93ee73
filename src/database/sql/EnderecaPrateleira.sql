select norva_pcp.etiqueta_enderecar_prateleira(:tipo_prateleira,
:sequencial_produto, :numero_caixa)
