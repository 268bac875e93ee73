SELECT nextval(:sequencia) SEQUENCIAL FROM dual
