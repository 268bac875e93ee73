select substr(norva_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(:id_tabela_pcp), 1, 30) situacao from dual
