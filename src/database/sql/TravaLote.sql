select pg_advisory_xact_lock(hashtextextended(:chave, 0))
