-- norva: session, configuration and shared utilities.

CREATE SCHEMA norva;

-- The suite's configuration: one row, one column per setting.
CREATE TABLE norva.config_norva (
    id_config_norva     numeric PRIMARY KEY DEFAULT 1 CHECK (id_config_norva = 1),
    utiliza_rendimento  numeric NOT NULL DEFAULT 0,
    nome_sistema        varchar(60)
);

-- Identity of the current session for the session-private tables below. Oracle keeps
-- these as global temporary tables; PostgreSQL has none, so rows carry the session's id
-- and the views show each session only its own rows. The id is the backend pid with the
-- backend's start time: the server reuses pids, never the pair, so rows left by an ended
-- session stay out of every later one, and norva.purgar_sessoes_encerradas() can tell
-- which sessions ended.
CREATE FUNCTION norva.id_sessao_de(p_pid integer, p_inicio timestamptz) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT p_pid::text || '.' || (extract(epoch FROM p_inicio) * 1000000)::bigint::text
$$;

-- The server hides a session's start time from the role the session has switched to;
-- this reads it with the owner's rights, for the session itself only.
CREATE FUNCTION norva.inicio_sessao() RETURNS timestamptz
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
    SELECT a.backend_start FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()
$$;

CREATE FUNCTION norva.id_sessao() RETURNS text
LANGUAGE sql STABLE PARALLEL UNSAFE AS $$
    SELECT coalesce(nullif(current_setting('norva.id_sessao', true), ''),
                    set_config('norva.id_sessao',
                               norva.id_sessao_de(pg_backend_pid(), norva.inicio_sessao()),
                               false))
$$;

-- Scratch key lists that let one statement hand a set of values to another.
CREATE TABLE norva.clausula_in_dados (
    sessao    text NOT NULL DEFAULT norva.id_sessao(),
    chave     numeric NOT NULL,
    numero    numeric,
    caracter  varchar(4000),
    data      timestamp(0) without time zone
);
CREATE INDEX clausula_in_dados_sessao ON norva.clausula_in_dados (sessao, chave);

CREATE VIEW norva.clausula_in AS
    SELECT chave, numero, caracter, data
      FROM norva.clausula_in_dados
     WHERE sessao = norva.id_sessao()
    WITH LOCAL CHECK OPTION;

-- Connection parameters the host hands to the library. They may hold secrets of the
-- connection, so a session sees and deletes only the rows it wrote itself.
CREATE TABLE norva.norva_session_dados (
    sessao   text NOT NULL DEFAULT norva.id_sessao(),
    name     varchar(200) NOT NULL,
    c_value  varchar(4000),
    n_value  numeric
);
CREATE INDEX norva_session_dados_sessao ON norva.norva_session_dados (sessao);

CREATE VIEW norva.norva_session AS
    SELECT name, c_value, n_value
      FROM norva.norva_session_dados
     WHERE sessao = norva.id_sessao()
    WITH LOCAL CHECK OPTION;

-- Which database users may work with which companies.
CREATE TABLE norva.usuario_empresa (
    usuario         varchar(128) NOT NULL,
    codigo_empresa  numeric NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE VIEW norva.empresas_permitidas AS
    SELECT ue.codigo_empresa
      FROM norva.usuario_empresa ue
     WHERE ue.usuario = trim(session_user);

-- Operator texts for raw database errors, tried in ascending ordem; padrao is a
-- case-insensitive regular expression matched against the raw message.
CREATE TABLE norva.erro_conhecido (
    id_erro_conhecido  numeric PRIMARY KEY,
    ordem              numeric NOT NULL,
    padrao             varchar(400) NOT NULL,
    mensagem           varchar(2000) NOT NULL
);

-- Salted hashes of the passwords that enable password-protected roles; nobody but the
-- owner reads it (the check runs through a definer-rights function).
CREATE TABLE norva.senha_papel (
    papel       varchar(128) PRIMARY KEY,
    senha_hash  text NOT NULL
);
