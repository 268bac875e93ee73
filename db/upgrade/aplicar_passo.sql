-- One step of upgrade.sql: the file :arquivo of this folder as version :versao, unless the
-- database already has that version. The lock keeps two runs side by side from applying
-- the same step twice: the second waits, then finds the step recorded.

BEGIN;
LOCK TABLE norva.atualizacao_esquema IN SHARE ROW EXCLUSIVE MODE;
SELECT NOT EXISTS (SELECT 1 FROM norva.atualizacao_esquema WHERE versao = :versao) AS pendente
\gset
\if :pendente
\ir :arquivo
INSERT INTO norva.atualizacao_esquema (versao, arquivo) VALUES (:versao, :'arquivo');
\endif
COMMIT;
