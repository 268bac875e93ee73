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
