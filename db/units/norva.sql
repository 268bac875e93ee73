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

-- Password-protected role -------------------------------------------------------------

-- Runs with the owner's rights so that the hashes stay unreadable to everybody else.
CREATE FUNCTION norva.confere_senha_papel(p_papel text, p_senha text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce((SELECT sp.senha_hash = public.crypt(p_senha, sp.senha_hash)
                       FROM norva.senha_papel sp
                      WHERE sp.papel = p_papel), false)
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
