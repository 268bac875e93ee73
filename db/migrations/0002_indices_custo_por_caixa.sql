-- Indexes that keep the cost of a booked box from growing with what the plant has
-- booked before.

-- The produced quantity of an order item (boxes counted, or their weight summed, over the
-- item's production rows), checked on every booked box: read from the index alone, so that
-- a long order does not cost a visit to the table for each of its boxes.
CREATE INDEX IF NOT EXISTS lote_entrada_item_producao
    ON norva_pcp.lote_entrada (id_item_tabela_pcp, producao) INCLUDE (peso);

-- Lot separation. The samples already taken from a lot, and a lot's labels.
CREATE INDEX IF NOT EXISTS pre_etiqueta_lote_separacao
    ON norva_pcp.pre_etiqueta (id_lote_separacao);

-- The labels of an order's product (the weight it has booked, whether its last lot closed).
CREATE INDEX IF NOT EXISTS pre_etiqueta_ordem_produto
    ON norva_pcp.pre_etiqueta (id_tabela_pcp, sequencial_produto);

-- The labels booked on a production day, as the lot statements compare it.
CREATE INDEX IF NOT EXISTS pre_etiqueta_dia
    ON norva_pcp.pre_etiqueta ((date_trunc('day', data_criacao)));

-- The current lot of a product and day, and the day's last lot number.
CREATE INDEX IF NOT EXISTS lote_separacao_dia_produto
    ON norva_pcp.lote_separacao (data_lote, sequencial_produto);
