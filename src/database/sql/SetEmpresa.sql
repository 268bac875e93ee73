SELECT norva.pkg_norva__set_empresa(:empresa)
