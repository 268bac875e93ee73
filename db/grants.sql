-- What the station's role may do. Base tables behind the session-private views and the
-- role password hashes stay with the owner.

GRANT USAGE ON SCHEMA norva, norva_pcp, norva_ven, norva_pec, norva_mat, norva_fis TO norva_user;
GRANT SELECT, INSERT, UPDATE, DELETE
    ON ALL TABLES IN SCHEMA norva, norva_pcp, norva_ven, norva_pec, norva_mat, norva_fis
    TO norva_user;
REVOKE ALL ON norva.senha_papel, norva.clausula_in_dados, norva.norva_session_dados,
              norva_fis.inconsistencia_contabilizacao_dados
    FROM norva_user;
-- Who may work with which company and line, and the operator texts of errors, are kept by
-- the suite's administration: a station only reads them, or it could grant itself
-- companies and lines.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE
    ON norva.usuario_empresa, norva_pcp.usuario_linha_producao, norva.erro_conhecido
    FROM norva_user;
GRANT USAGE, SELECT, UPDATE
    ON ALL SEQUENCES IN SCHEMA norva, norva_pcp, norva_ven, norva_pec, norva_mat, norva_fis
    TO norva_user;
GRANT EXECUTE
    ON ALL FUNCTIONS IN SCHEMA norva, norva_pcp, norva_ven, norva_pec, norva_mat, norva_fis
    TO norva_user;

-- A login that has not enabled the role yet can reach only the function that enables it.
-- The station logins are NOINHERIT, so a grant to their group would not reach them: the
-- password check itself refuses every login outside norva_estacao.
GRANT USAGE ON SCHEMA norva TO PUBLIC;
