-- What the station needs on the suite's objects: the group of its logins (only members may
-- try the role password) and the rights of the role norva_user. Everything here may run
-- again on a database that has it.

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_estacao') THEN
        CREATE ROLE norva_estacao NOLOGIN;
    END IF;
END
$$;

\ir ../grants.sql

-- The record of the steps is the owner's.
REVOKE ALL ON norva.atualizacao_esquema FROM norva_user;
