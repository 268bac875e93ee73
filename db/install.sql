-- The stand-in for what a plant's database already has: the suite's schemas, tables,
-- views, sequences and stored units that the station uses, the suite's role norva_user,
-- the demo and test login and the role password. Run by a superuser on an empty database
-- (or again over an earlier install, which it replaces: it drops the schemas, data
-- included). Never on a plant's database: there the station's own part comes from
-- db/migrate alone.
--
--   psql -v ON_ERROR_STOP=1 [-v role_password=...] -d NAME -f db/install.sql
--   psql -v ON_ERROR_STOP=1 -d NAME -f db/demo.sql               # optional: the demo plant
--   db/migrate "dbname=NAME"                                       # the station's part
--   psql -v ON_ERROR_STOP=1 -v login=operador -d NAME -f db/station_login.sql
--
-- role_password is the password that enables the role norva_user; it is kept only as a
-- salted hash. The demo default is 'demo-role'.

\set ON_ERROR_STOP 1
\if :{?role_password}
\else
\set role_password demo-role
\endif

SET client_min_messages = warning;

BEGIN;

-- Cluster-wide roles: created once, shared by every database of the cluster.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_user') THEN
        CREATE ROLE norva_user NOLOGIN;
    END IF;
    -- The demo host's login. NOINHERIT: it gets the station's rights only after enabling
    -- norva_user with the role password. It becomes a station login with
    -- station_login.sql, after the station's migrations.
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'operador') THEN
        CREATE ROLE operador LOGIN NOINHERIT;
    END IF;
END
$$;

CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;

DROP SCHEMA IF EXISTS norva, norva_pcp, norva_ven, norva_pec, norva_mat, norva_fis CASCADE;
DROP TABLE IF EXISTS public.dual;
DROP FUNCTION IF EXISTS public.to_char(numeric, text, text);
DROP FUNCTION IF EXISTS public.to_char(double precision, text, text);

-- Oracle's SYSDATE: the server's local time cut (not rounded) to whole seconds, so that
-- a reading at 23:59:59.6 still belongs to its own day.
CREATE OR REPLACE FUNCTION public.sysdate() RETURNS timestamp(0) without time zone
LANGUAGE sql STABLE AS $$ SELECT date_trunc('second', localtimestamp)::timestamp(0) $$;

\ir schema/norva.sql
\ir schema/norva_fis.sql
\ir schema/norva_mat.sql
\ir schema/norva_pec.sql
\ir schema/norva_ven.sql
\ir schema/norva_pcp.sql

\ir units/compat.sql
\ir units/norva.sql
\ir units/norva_fis.sql
\ir units/norva_ven.sql
\ir units/norva_pcp.sql

\ir data/erro_conhecido.sql

-- The password reaches the server inside this statement's text: nothing of it may be
-- logged, whatever the server's logging settings (a superuser may change them for the
-- transaction).
SET LOCAL log_statement = 'none';
SET LOCAL log_min_duration_statement = -1;
SET LOCAL log_min_error_statement = 'panic';
SET LOCAL log_duration = off;
INSERT INTO norva.senha_papel (papel, senha_hash)
VALUES ('norva_user', public.crypt(:'role_password', public.gen_salt('bf')));

COMMIT;
