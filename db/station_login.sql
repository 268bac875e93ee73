-- Makes a plant's login a station login: a member of the station's group (only members
-- may try the role password) and of the suite's role, with the parameters of its
-- statements kept out of the server's log (it sends the role password as one). Run by a
-- superuser after db/migrate, once per login; running it again changes nothing:
--
--   psql -v ON_ERROR_STOP=1 -v login=estacao_linha4 -d NAME -f db/station_login.sql

\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SELECT set_config('estacao.login', :'login', false) AS login_definido \gset

DO $$
DECLARE
    login name := current_setting('estacao.login');
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = login AND rolcanlogin) THEN
        RAISE EXCEPTION 'no login role named %', login;
    END IF;
    IF NOT pg_has_role(login, 'norva_user', 'MEMBER') THEN
        EXECUTE format('GRANT norva_user TO %I', login);
    END IF;
    IF NOT pg_has_role(login, 'norva_estacao', 'MEMBER') THEN
        EXECUTE format('GRANT norva_estacao TO %I', login);
    END IF;
    EXECUTE format('ALTER ROLE %I SET log_parameter_max_length = 0', login);
    EXECUTE format('ALTER ROLE %I SET log_parameter_max_length_on_error = 0', login);
END
$$;
