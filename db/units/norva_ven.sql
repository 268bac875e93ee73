-- Stored units of norva_ven.

-- Gross weight of a box of the product: the net weight given, plus the box tare once per
-- box (the order's tare when it is not 0, else the packaging weight), plus the plastic
-- inner packaging once per piece when the packaging uses it. With a net weight of 0 it
-- is the box's total tare.
CREATE FUNCTION norva_ven.peso_bruto_produto(
    p_sequencial_produto numeric, p_peso_liquido numeric, p_quantidade_pecas numeric,
    p_quantidade_caixas numeric, p_tara_caixa numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(p_peso_liquido, 0)
         + coalesce(p_quantidade_caixas, 1)
           * CASE WHEN coalesce(p_tara_caixa, 0) <> 0 THEN p_tara_caixa
                  ELSE coalesce(e.peso, 0) END
         + CASE WHEN coalesce(e.utiliza_embalagem_plastica, 0) = 1
                THEN coalesce(p_quantidade_pecas, 0) * coalesce(e.peso_embalagem_plastica, 0)
                ELSE 0 END
      FROM norva_ven.produto p
      LEFT JOIN norva_ven.embalagem e ON e.id_embalagem = p.id_embalagem
     WHERE p.sequencial_produto = p_sequencial_produto
$$;

CREATE FUNCTION norva_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_ven.layout_exp l
       SET data_utilizacao = sysdate()
     WHERE l.id_layout_exp = p_id_layout_exp;
END
$$;
