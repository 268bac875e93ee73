select norva.purgar_sessoes_encerradas()
