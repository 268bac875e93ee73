-- The shift statistics read one line's production-log rows of a few hours: without this
-- index the read walks the whole plant's rows of that time (every line) by creation time.
-- The entry lot is carried in the index so that rejected boxes need no visit to the table.
CREATE INDEX IF NOT EXISTS producao_automatica_linha_criacao
    ON norva_pcp.producao_automatica (id_linha_producao, data_criacao) INCLUDE (id_lote_entrada);
