-- One step of db/migrate: the file :arquivo of this folder as version :versao. The lock
-- keeps two runs side by side apart: the second waits, then finds the step recorded and
-- does nothing. A step older than the newest one recorded is refused: the database went on
-- without it, and applying it now could undo what came after.

BEGIN;
LOCK TABLE norva.atualizacao_esquema IN SHARE ROW EXCLUSIVE MODE;
SELECT NOT EXISTS (SELECT 1 FROM norva.atualizacao_esquema WHERE versao = :versao) AS pendente,
       coalesce((SELECT max(versao) FROM norva.atualizacao_esquema), 0) > :versao AS fora_de_ordem
\gset
\if :pendente
\if :fora_de_ordem
DO $$ BEGIN RAISE EXCEPTION 'migration out of order: the database already has a later step' USING ERRCODE = 'object_not_in_prerequisite_state'; END $$;
\endif
\ir :arquivo
INSERT INTO norva.atualizacao_esquema (versao, arquivo) VALUES (:versao, :'arquivo');
\endif
COMMIT;
