-- Stored units of norva. Oracle "schema.package.unit" is "schema.package__unit" here;
-- package variables are session settings named "schema.package__variable".

-- Session language and formats: ISO output, and day-month-year order for dates given as
-- text (the station writes dates as dd/mm/yyyy).
CREATE FUNCTION norva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('intervalstyle', 'postgres', false);
END
$$;

-- Current company of the session ------------------------------------------------------

CREATE FUNCTION norva.pkg_norva__set_empresa(empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.pkg_norva__empresa', empresa::text, false);
END
$$;

-- Company 1 until the session sets one, as the suite's design-time default company.
CREATE FUNCTION norva.pkg_norva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('norva.pkg_norva__empresa', true), '')::numeric, 1)
$$;

-- Operator text of a raw database error ------------------------------------------------

CREATE FUNCTION norva.pkg_erro__mensagem_erro(p_erro text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT ec.mensagem
                       FROM norva.erro_conhecido ec
                      WHERE p_erro ~* ec.padrao
                      ORDER BY ec.ordem, ec.id_erro_conhecido
                      LIMIT 1),
                    p_erro)
$$;

-- Rows of ended sessions ---------------------------------------------------------------

-- The session-private tables keep the rows a session wrote until it deletes them; a
-- session that ended without doing so (a host that crashed) would leave them for ever.
-- The library purges them whenever it takes over a session; a DBA may also schedule it.
-- Definer's rights: the station sees neither the base tables nor other users' sessions.
CREATE FUNCTION norva.purgar_sessoes_encerradas() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    parametros integer;
    chaves integer;
    inconsistencias integer;
BEGIN
    DELETE FROM norva.norva_session_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                        WHERE norva.id_sessao_de(a.pid, a.backend_start) = d.sessao);
    GET DIAGNOSTICS parametros = ROW_COUNT;
    DELETE FROM norva.clausula_in_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                        WHERE norva.id_sessao_de(a.pid, a.backend_start) = d.sessao);
    GET DIAGNOSTICS chaves = ROW_COUNT;
    DELETE FROM norva_fis.inconsistencia_contabilizacao_dados d
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                        WHERE norva.id_sessao_de(a.pid, a.backend_start) = d.sessao);
    GET DIAGNOSTICS inconsistencias = ROW_COUNT;
    RETURN parametros + chaves + inconsistencias;
END
$$;

-- Password-protected role -------------------------------------------------------------

-- Runs with the owner's rights so that the hashes stay unreadable to everybody else. Only
-- station logins (members of norva_estacao, whatever their INHERIT setting) may try a
-- password: any other login would otherwise be able to guess it online.
CREATE FUNCTION norva.confere_senha_papel(p_papel text, p_senha text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT pg_has_role(session_user, 'norva_estacao', 'MEMBER') THEN
        RAISE EXCEPTION 'permission denied for function confere_senha_papel'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN coalesce((SELECT sp.senha_hash = public.crypt(p_senha, sp.senha_hash)
                       FROM norva.senha_papel sp
                      WHERE sp.papel = p_papel), false);
END
$$;

-- Oracle's "SET ROLE NORVA_USER IDENTIFIED BY <senha>". It must run with the caller's
-- rights: a role set inside a definer-rights function would not outlive the call.
CREATE FUNCTION norva.set_role_norva_user(p_senha text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT coalesce(norva.confere_senha_papel('norva_user', p_senha), false) THEN
        RAISE EXCEPTION 'Senha inválida para o papel NORVA_USER.'
            USING ERRCODE = 'invalid_password';
    END IF;
    SET ROLE norva_user;
END
$$;
