-- The station grid's indexes on the production log, added after the first install: a
-- plant's database made before them lacks them.

-- The grid's failed readings of a day (no pre-label), found without reading the rejections
-- of every earlier day.
CREATE INDEX IF NOT EXISTS producao_automatica_criacao_sem_etiqueta
    ON norva_pcp.producao_automatica (data_criacao)
    WHERE id_pre_etiqueta IS NULL;

-- The grid's pages: a day's rows newest first, read a screenful at a time.
CREATE INDEX IF NOT EXISTS producao_automatica_dia
    ON norva_pcp.producao_automatica ((data_criacao::date), id_producao_automatica);
