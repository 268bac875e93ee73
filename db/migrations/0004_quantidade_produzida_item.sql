-- The produced quantity of an order item, kept as it changes instead of counted again on
-- every booked box. Counted from the item's production rows, it costs one index entry per
-- box already booked, so the last box of a long order cost more than its first; read from
-- here it is one row, whatever the order's size.

-- Boxes of an item's production rows (producao = 1), the sum of their weights and how many
-- of them have a weight (so that the sum is null when none has, as SUM gives it).
CREATE TABLE IF NOT EXISTS norva_pcp.item_tabela_pcp_produzido (
    id_item_tabela_pcp  numeric PRIMARY KEY,
    caixas              bigint  NOT NULL DEFAULT 0,
    peso                numeric NOT NULL DEFAULT 0,
    caixas_com_peso     bigint  NOT NULL DEFAULT 0
);

-- Owner's rights: the station reads the totals and moves them only by booking boxes.
CREATE OR REPLACE FUNCTION norva_pcp.lote_entrada_soma_produzido() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_OP = 'TRUNCATE' THEN
        DELETE FROM norva_pcp.item_tabela_pcp_produzido;
        RETURN NULL;
    END IF;
    IF TG_OP = 'UPDATE'
       AND OLD.id_item_tabela_pcp IS NOT DISTINCT FROM NEW.id_item_tabela_pcp
       AND OLD.producao IS NOT DISTINCT FROM NEW.producao
       AND OLD.peso IS NOT DISTINCT FROM NEW.peso THEN
        RETURN NULL;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.producao = 1
       AND OLD.id_item_tabela_pcp IS NOT NULL THEN
        UPDATE norva_pcp.item_tabela_pcp_produzido
           SET caixas = caixas - 1,
               peso = peso - coalesce(OLD.peso, 0),
               caixas_com_peso = caixas_com_peso - (OLD.peso IS NOT NULL)::int
         WHERE id_item_tabela_pcp = OLD.id_item_tabela_pcp;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.producao = 1
       AND NEW.id_item_tabela_pcp IS NOT NULL THEN
        INSERT INTO norva_pcp.item_tabela_pcp_produzido AS t
               (id_item_tabela_pcp, caixas, peso, caixas_com_peso)
        VALUES (NEW.id_item_tabela_pcp, 1, coalesce(NEW.peso, 0), (NEW.peso IS NOT NULL)::int)
        ON CONFLICT (id_item_tabela_pcp) DO UPDATE
           SET caixas = t.caixas + 1,
               peso = t.peso + excluded.peso,
               caixas_com_peso = t.caixas_com_peso + excluded.caixas_com_peso;
    END IF;
    RETURN NULL;
END
$$;

-- Writers wait while the totals are taken, so that no box is counted twice or missed.
LOCK TABLE norva_pcp.lote_entrada IN SHARE ROW EXCLUSIVE MODE;

DROP TRIGGER IF EXISTS lote_entrada_soma_produzido ON norva_pcp.lote_entrada;
DROP TRIGGER IF EXISTS lote_entrada_soma_produzido_truncate ON norva_pcp.lote_entrada;
CREATE TRIGGER lote_entrada_soma_produzido
    AFTER INSERT OR UPDATE OR DELETE ON norva_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION norva_pcp.lote_entrada_soma_produzido();
CREATE TRIGGER lote_entrada_soma_produzido_truncate
    AFTER TRUNCATE ON norva_pcp.lote_entrada
    FOR EACH STATEMENT EXECUTE FUNCTION norva_pcp.lote_entrada_soma_produzido();

DELETE FROM norva_pcp.item_tabela_pcp_produzido;
INSERT INTO norva_pcp.item_tabela_pcp_produzido
       (id_item_tabela_pcp, caixas, peso, caixas_com_peso)
SELECT id_item_tabela_pcp, count(*), coalesce(sum(peso), 0), count(peso)
  FROM norva_pcp.lote_entrada
 WHERE producao = 1 AND id_item_tabela_pcp IS NOT NULL
 GROUP BY id_item_tabela_pcp;

GRANT SELECT ON norva_pcp.item_tabela_pcp_produzido TO norva_user;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON norva_pcp.item_tabela_pcp_produzido FROM norva_user;
