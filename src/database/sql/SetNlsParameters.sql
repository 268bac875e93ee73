SELECT norva.set_nls_parameters()
