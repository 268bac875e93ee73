-- Stored units of norva_fis.

-- Records the inconsistencies pending for the session user in the report table, for the
-- session's company when they name none.
CREATE FUNCTION norva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO norva_fis.inconsistencia_contabilizacao
        (codigo_empresa, data, chave, especie, documento, valor, descricao_erro, usuario)
    SELECT coalesce(p.codigo_empresa, norva.pkg_norva__get_empresa()), p.data, p.chave, p.especie,
           p.documento, p.valor, p.descricao_erro, p.usuario
      FROM norva_fis.inconsistencia_contabil_pendente p
     WHERE p.usuario = trim(session_user)
     ORDER BY p.id_inconsistencia_pendente;
END
$$;

-- Forgets what is pending for the session user.
CREATE FUNCTION norva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM norva_fis.inconsistencia_contabil_pendente p
     WHERE p.usuario = trim(session_user);
END
$$;
