select NORVA.PKG_NORVA__Get_Empresa() EMPRESA from dual
