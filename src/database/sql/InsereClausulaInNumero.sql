INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , replace(:DADOS, ',', '.')::numeric )
