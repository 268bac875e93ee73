select norva.pkg_erro__mensagem_erro(:1) mensagem from dual
