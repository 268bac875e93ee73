-- Whether an order's product has closed its last lot (a pre-label marked the lot's last),
-- asked while a booked box looks for the open orders: without this index the question
-- reads every pre-label the plant ever printed. Few labels are a lot's last, so the index
-- stays small.
CREATE INDEX IF NOT EXISTS pre_etiqueta_ultima_do_lote
    ON norva_pcp.pre_etiqueta (id_tabela_pcp, sequencial_produto)
    WHERE ultima_etiqueta_lote = 1;
