SELECT norva_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
         :p_id_parametro_balanca_item,
         :p_porta)
