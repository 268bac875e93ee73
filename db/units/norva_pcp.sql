-- Stored units of norva_pcp.

-- Production-hours history of orders ----------------------------------------------------

-- State of an order's production: 'Não Iniciada' without history, 'Iniciada' while its
-- newest history row is open and running or released ('A', 'S'), 'Pausada' while it is
-- paused, 'Finalizada' once that row is closed or finished.
CREATE FUNCTION norva_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(p_id_tabela_pcp numeric)
RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT CASE
                                WHEN h.data_fim IS NOT NULL OR h.situacao = 'F' THEN 'Finalizada'
                                WHEN h.situacao = 'P' THEN 'Pausada'
                                ELSE 'Iniciada'
                            END
                       FROM norva_pcp.historico_horas_tabela_pcp h
                      WHERE h.id_tabela_pcp = p_id_tabela_pcp
                      ORDER BY h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
                      LIMIT 1),
                    'Não Iniciada')
$$;

-- One-letter state of the newest history row of the order; null without history.
CREATE FUNCTION norva_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(p_id_tabela_pcp numeric)
RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT h.situacao
      FROM norva_pcp.historico_horas_tabela_pcp h
     WHERE h.id_tabela_pcp = p_id_tabela_pcp
     ORDER BY h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
     LIMIT 1
$$;

-- Orders per shift ----------------------------------------------------------------------

-- 1 when the order may be seen now, 0 when it is limited to other shifts, null when it
-- is not limited at all (callers treat null as visible). A shift whose end is not after
-- its start runs past midnight. p_tipo names the caller's screen ('I' the station); every
-- screen sees the same shifts.
CREATE FUNCTION norva_pcp.pkg_linha_producao__visualizaOpTurno(
    p_id_tabela_pcp numeric, p_id_linha_producao numeric, p_tipo text)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE
               WHEN count(*) = 0 THEN NULL
               WHEN bool_or(CASE
                                WHEN t.hora_fim > t.hora_inicio
                                    THEN localtime(0) >= t.hora_inicio AND localtime(0) < t.hora_fim
                                ELSE localtime(0) >= t.hora_inicio OR localtime(0) < t.hora_fim
                            END) THEN 1
               ELSE 0
           END
      FROM norva_pcp.tabela_pcp_turno t
     WHERE t.id_tabela_pcp = p_id_tabela_pcp
$$;

-- Separation lots ---------------------------------------------------------------------

-- Text of a separation-lot label. p_formatacao_lote may use {DATA} (ddmmyy), {DD}, {MM},
-- {AA}, {AAAA}, {PRODUTO} (the product code without blanks) and {SEQ} (the lot's number
-- in the day, three digits); blank means '{DATA}-{PRODUTO}-{SEQ}'.
CREATE FUNCTION norva_pcp.pkg_lote_separacao__etiqueta_lote(
    p_data_lote timestamp without time zone, p_codigo_produto text, p_sequencia_lote numeric,
    p_formatacao_lote text)
RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT replace(replace(replace(replace(replace(replace(replace(
               coalesce(nullif(trim(p_formatacao_lote), ''), '{DATA}-{PRODUTO}-{SEQ}'),
               '{DATA}', coalesce(to_char(p_data_lote, 'DDMMYY'), '')),
               '{DD}', coalesce(to_char(p_data_lote, 'DD'), '')),
               '{MM}', coalesce(to_char(p_data_lote, 'MM'), '')),
               '{AAAA}', coalesce(to_char(p_data_lote, 'YYYY'), '')),
               '{AA}', coalesce(to_char(p_data_lote, 'YY'), '')),
               '{PRODUTO}', coalesce(trim(p_codigo_produto), '')),
               '{SEQ}', coalesce(lpad(trim_scale(p_sequencia_lote)::text, 3, '0'), ''))
$$;

-- Scale items -------------------------------------------------------------------------

CREATE FUNCTION norva_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta text)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_pcp.parametro_balanca_item
       SET porta = p_porta
     WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
END
$$;

-- Lot ledger --------------------------------------------------------------------------

-- Books one stock movement of a box. The five references after the box (documents of
-- other modules of the suite) are accepted and not kept.
CREATE FUNCTION norva_pcp.pkg_conta_corrente_lote__incluir(
    p_id_lote_entrada numeric,
    p_referencia_1 numeric, p_referencia_2 numeric, p_referencia_3 numeric,
    p_referencia_4 numeric, p_referencia_5 numeric,
    p_sequencial_produto numeric, p_codigo_almoxarifado numeric, p_numero_caixa text,
    p_data_producao timestamp without time zone, p_peso numeric, p_id_lote_origem numeric,
    p_tipo_movimento numeric, p_especie_movimento text, p_observacao text, p_estorno text,
    p_quantidade numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO norva_pcp.conta_corrente_lote
        (id_lote_entrada, id_lote_origem, sequencial_produto, codigo_almoxarifado,
         numero_caixa, data_producao, peso, tipo_movimento, especie_movimento, observacao,
         estorno, quantidade, usuario_criacao, data_criacao)
    VALUES
        (p_id_lote_entrada, p_id_lote_origem, p_sequencial_produto, p_codigo_almoxarifado,
         p_numero_caixa, p_data_producao, p_peso, p_tipo_movimento, p_especie_movimento,
         p_observacao, p_estorno, p_quantidade, session_user, sysdate());
END
$$;

-- The short form: box, one reference, product, warehouse, box number, production date,
-- weight, origin box, movement type, species, reversal flag, quantity.
CREATE FUNCTION norva_pcp.pkg_conta_corrente_lote__incluir(
    p_id_lote_entrada numeric, p_referencia_1 numeric,
    p_sequencial_produto numeric, p_codigo_almoxarifado numeric, p_numero_caixa text,
    p_data_producao timestamp without time zone, p_peso numeric, p_id_lote_origem numeric,
    p_tipo_movimento numeric, p_especie_movimento text, p_estorno text, p_quantidade numeric)
RETURNS void
LANGUAGE sql AS $$
    SELECT norva_pcp.pkg_conta_corrente_lote__incluir(
        p_id_lote_entrada, p_referencia_1, NULL, NULL, NULL, NULL, p_sequencial_produto,
        p_codigo_almoxarifado, p_numero_caixa, p_data_producao, p_peso, p_id_lote_origem,
        p_tipo_movimento, p_especie_movimento, NULL, p_estorno, p_quantidade)
$$;

-- Package variables of pkg_lote_entrada ---------------------------------------------------

CREATE FUNCTION norva_pcp.pkg_lote_entrada__set_v_cancelando_impressao(valor numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva_pcp.pkg_lote_entrada__v_cancelando_impressao',
                       coalesce(valor, 0)::text, false);
END
$$;

CREATE FUNCTION norva_pcp.pkg_lote_entrada__get_v_cancelando_impressao() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('norva_pcp.pkg_lote_entrada__v_cancelando_impressao',
                                           true), '')::numeric, 0)
$$;

CREATE FUNCTION norva_pcp.pkg_lote_entrada__set_v_motivo_nao_impressao(valor text)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva_pcp.pkg_lote_entrada__v_motivo_nao_impressao',
                       coalesce(valor, ''), false);
END
$$;

CREATE FUNCTION norva_pcp.pkg_lote_entrada__get_v_motivo_nao_impressao() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('norva_pcp.pkg_lote_entrada__v_motivo_nao_impressao', true), '')
$$;

-- A box deleted while the session is cancelling its label leaves the reason behind.
CREATE FUNCTION norva_pcp.lote_entrada_registra_nao_impresso() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF norva_pcp.pkg_lote_entrada__get_v_cancelando_impressao() = 1 THEN
        INSERT INTO norva_pcp.lote_entrada_nao_impresso
            (id_lote_entrada, numero_caixa, sequencial_produto, peso, id_tabela_pcp,
             nome_terminal, motivo, usuario, data_exclusao)
        VALUES
            (OLD.id_lote_entrada, OLD.numero_caixa, OLD.sequencial_produto, OLD.peso,
             OLD.id_tabela_pcp, OLD.nome_terminal,
             norva_pcp.pkg_lote_entrada__get_v_motivo_nao_impressao(), session_user,
             sysdate());
    END IF;
    RETURN OLD;
END
$$;

CREATE TRIGGER lote_entrada_nao_impresso
    AFTER DELETE ON norva_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION norva_pcp.lote_entrada_registra_nao_impresso();

-- Blocks of the label run ------------------------------------------------------------------
-- The label run's steps call these instead of sending anonymous blocks; every value
-- arrives as a parameter.

-- Reprocessing: the box that a new box replaces is marked reprocessed and cancelled, and
-- its cancellation is booked in the lot ledger. Nothing happens when the box is unknown.
CREATE FUNCTION norva_pcp.etiqueta_reprocessar_caixa_anterior(p_id_lote_anterior numeric)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    anterior record;
BEGIN
    SELECT l.id_lote_entrada, l.sequencial_produto,
           coalesce(l.codigo_almoxarifado, m.codigo_almoxarifado) AS codigo_almoxarifado,
           l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento
      INTO anterior
      FROM norva_pcp.lote_entrada l
      LEFT JOIN norva_ven.produto p ON p.sequencial_produto = l.sequencial_produto
      LEFT JOIN norva_mat.material m ON m.codigo_material = p.codigo_material
     WHERE l.id_lote_entrada = p_id_lote_anterior;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    UPDATE norva_pcp.lote_entrada
       SET reprocessamento = 1, cancelado = 1
     WHERE id_lote_entrada = p_id_lote_anterior;
    PERFORM norva_pcp.pkg_conta_corrente_lote__incluir(
        anterior.id_lote_entrada, NULL, NULL, NULL, NULL, NULL, anterior.sequencial_produto,
        anterior.codigo_almoxarifado, anterior.numero_caixa, anterior.data_producao,
        anterior.peso, anterior.id_lote_entrada, anterior.tipo_movimento,
        anterior.especie_movimento, NULL, 'S', 0);
END
$$;

-- Undoes the above: the replaced box is active again and its last ledger entry of today
-- goes.
CREATE FUNCTION norva_pcp.etiqueta_desfazer_reprocesso(p_id_lote_anterior numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_pcp.lote_entrada
       SET reprocessamento = 0, cancelado = 0
     WHERE id_lote_entrada = p_id_lote_anterior;
    DELETE FROM norva_pcp.conta_corrente_lote
     WHERE id_conta_corrente_lote =
           (SELECT max(c.id_conta_corrente_lote)
              FROM norva_pcp.conta_corrente_lote c
             WHERE c.id_lote_entrada = p_id_lote_anterior
               AND c.data_criacao BETWEEN date_trunc('day', sysdate())
                                      AND date_trunc('day', sysdate()) + interval '86399 seconds');
END
$$;

-- Pieces of a box from one slaughter lot: added to the box's row for that lot, or a new
-- row under the key the caller drew.
CREATE FUNCTION norva_pcp.etiqueta_vincular_lote_abate(
    p_quantidade_peca numeric, p_id_lote_entrada_lote_abate numeric,
    p_id_lote_entrada numeric, p_id_lote_abate numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_pcp.lote_entrada_lote_abate
       SET quantidade_peca = quantidade_peca + p_quantidade_peca
     WHERE id_lote_entrada = p_id_lote_entrada
       AND id_lote_abate = p_id_lote_abate;
    IF NOT FOUND THEN
        INSERT INTO norva_pcp.lote_entrada_lote_abate
            (quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate)
        VALUES
            (p_quantidade_peca, p_id_lote_entrada_lote_abate, p_id_lote_entrada, p_id_lote_abate);
    END IF;
END
$$;

-- Puts the box numbered p_numero_caixa on a free shelf position: type 'P' among the
-- shelves of the product, type 'A' among the shelves without product, any other type
-- nowhere. A set whose last position of some shelf number is taken is full and is filled
-- from the lowest free position of each shelf number; otherwise positions are filled one
-- level (ordem) after the highest level in use. Returns the position taken, null when
-- none.
CREATE FUNCTION norva_pcp.etiqueta_enderecar_prateleira(
    p_tipo_prateleira text, p_sequencial_produto numeric, p_numero_caixa text)
RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v_id_lote_entrada numeric;
    v_posicao numeric;
BEGIN
    IF p_tipo_prateleira IS DISTINCT FROM 'P' AND p_tipo_prateleira IS DISTINCT FROM 'A' THEN
        RETURN NULL;
    END IF;

    WITH conjunto AS (
        SELECT ip.id_item_prateleira, ip.ordem, ip.id_lote_entrada, p.numero_prateleira,
               p.corredor,
               max(ip.id_item_prateleira) OVER (PARTITION BY p.numero_prateleira) AS ultima,
               min(ip.ordem) FILTER (WHERE ip.id_lote_entrada IS NULL)
                   OVER (PARTITION BY p.numero_prateleira) AS menor_ordem_livre
          FROM norva_pcp.item_prateleira ip
          JOIN norva_pcp.prateleira p ON p.id_prateleira = ip.id_prateleira
         WHERE (p_tipo_prateleira = 'P' AND p.sequencial_produto = p_sequencial_produto)
            OR (p_tipo_prateleira = 'A' AND p.sequencial_produto IS NULL)
    ), situacao AS (
        SELECT coalesce(bool_or(c.id_lote_entrada IS NOT NULL)
                            FILTER (WHERE c.id_item_prateleira = c.ultima), false) AS cheia,
               coalesce(max(c.ordem) FILTER (WHERE c.id_lote_entrada IS NOT NULL), 0) + 1
                   AS proxima_ordem
          FROM conjunto c
    )
    SELECT c.id_item_prateleira
      INTO v_posicao
      FROM conjunto c, situacao s
     WHERE c.id_lote_entrada IS NULL
       AND CASE WHEN s.cheia THEN c.ordem = c.menor_ordem_livre
                ELSE c.ordem = s.proxima_ordem END
     ORDER BY CASE WHEN s.cheia OR p_tipo_prateleira = 'P' THEN c.corredor END,
              CASE WHEN s.cheia OR p_tipo_prateleira = 'P' THEN c.numero_prateleira END,
              c.id_item_prateleira
     LIMIT 1;

    IF v_posicao IS NULL THEN
        RETURN NULL;
    END IF;

    SELECT max(l.id_lote_entrada) INTO v_id_lote_entrada
      FROM norva_pcp.lote_entrada l
     WHERE l.numero_caixa = p_numero_caixa;
    IF v_id_lote_entrada IS NULL THEN
        RAISE EXCEPTION 'Caixa % não encontrada para o endereçamento na prateleira.',
            coalesce(p_numero_caixa, '(sem número)');
    END IF;

    UPDATE norva_pcp.item_prateleira
       SET id_lote_entrada = v_id_lote_entrada
     WHERE id_item_prateleira = v_posicao;
    RETURN v_posicao;
END
$$;
