-- Brings a database of the station up to date without touching its data: every numbered
-- step of upgrade/ that it has not had yet is applied, in order, each in a transaction of
-- its own together with its row in norva.atualizacao_esquema, so that it runs once. Safe
-- to run again at any time. install.sql ends with it; on a plant's database run it alone,
-- as the owner of the schemas (or a superuser):
--
--   psql -v ON_ERROR_STOP=1 -d NAME -f db/upgrade.sql
--
-- A new step is a new file upgrade/NNNN_what.sql (idempotent by itself: IF NOT EXISTS)
-- and one more pair of lines at the end of this file.

\set ON_ERROR_STOP 1
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS norva.atualizacao_esquema (
    versao        integer PRIMARY KEY,
    arquivo       varchar(200) NOT NULL,
    aplicada_em   timestamp(0) without time zone NOT NULL DEFAULT localtimestamp(0),
    aplicada_por  varchar(128) NOT NULL DEFAULT session_user
);

\set versao 1
\set arquivo 0001_indices_grade_estacao.sql
\ir upgrade/aplicar_passo.sql

\set versao 2
\set arquivo 0002_indices_custo_por_caixa.sql
\ir upgrade/aplicar_passo.sql

\set versao 3
\set arquivo 0003_quantidade_produzida_item.sql
\ir upgrade/aplicar_passo.sql

\set versao 4
\set arquivo 0004_indice_ultima_etiqueta_lote.sql
\ir upgrade/aplicar_passo.sql
