-- The demo plant, loaded after install.sql: two companies, one line of each equipment
-- kind, products, today's production orders, label layouts and the peripherals of the
-- station "ESTACAO-DEMO". Loading it again starts the plant over.

\set ON_ERROR_STOP 1
SET client_min_messages = warning;

BEGIN;

-- Start from empty tables (the known-error texts, the role password and the record of the
-- schema's upgrade steps stay).
DO $$
DECLARE
    t record;
    s record;
BEGIN
    FOR t IN SELECT schemaname, tablename FROM pg_tables
              WHERE schemaname IN ('norva', 'norva_pcp', 'norva_ven', 'norva_pec', 'norva_mat', 'norva_fis')
                AND (schemaname, tablename) NOT IN (('norva', 'erro_conhecido'), ('norva', 'senha_papel'),
                                                    ('norva', 'atualizacao_esquema'))
    LOOP
        EXECUTE format('TRUNCATE %I.%I RESTART IDENTITY', t.schemaname, t.tablename);
    END LOOP;
    FOR s IN SELECT sequence_schema, sequence_name FROM information_schema.sequences
              WHERE sequence_schema LIKE 'norva%'
    LOOP
        EXECUTE format('ALTER SEQUENCE %I.%I RESTART', s.sequence_schema, s.sequence_name);
    END LOOP;
END
$$;

-- Companies, users and configuration ----------------------------------------------------

INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif, logotipo) VALUES
(1, 'Frigorífico Vale Verde Ltda', 'Vale Verde', 4271, '\x89504e470d0a1a0a0000000d4948445200000030000000180802000000339fe98b0000003a4944415478da6398262287157dc00168ad9e61d441a30e1a75d08873d040598c4bfda883461d34eaa091e7a0d1927ad441a30e1a75d0003b0800932116790541412a0000000049454e44ae426082'),
(2, 'Frigorífico Serra Azul S.A.', 'Serra Azul', 3158, '\x89504e470d0a1a0a0000000d4948445200000030000000180802000000339fe98b0000003a4944415478da6310b19986157dc00168ad9e61d441a30e1a75d08873d040598c4bfda883461d34eaa091e7a0d1927ad441a30e1a75d0003b0800537759f9ae5005a30000000049454e44ae426082');

INSERT INTO norva.config_norva (id_config_norva, utiliza_rendimento, nome_sistema)
VALUES (1, 0, 'Planta de demonstração');

-- The demo host logs in as operador; the tests connect as postgres; supervisor runs
-- line 5 too, and no other line.
INSERT INTO norva.usuario_empresa (usuario, codigo_empresa) VALUES
('operador', 1), ('operador', 2),
('postgres', 1), ('postgres', 2),
('supervisor', 1);

INSERT INTO norva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, codigo_especie) VALUES
(1, 'Entrada de produção', 'PRD'),
(2, 'Entrada de reprocessamento', 'REP'),
(3, 'Entrada de reclassificação', 'RCL');

INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES
(10, 1, 'Câmara de resfriados'),
(11, 1, 'Túnel de congelamento'),
(20, 2, 'Câmara de resfriados');

INSERT INTO norva_mat.parametro_materiais (codigo_empresa, dias_futuros_estoque) VALUES (1, 2), (2, 2);

INSERT INTO norva_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 0), (2, 1);

-- Company 1 books on its default order without production-hours control; company 2
-- starts its production day at 05:00 and books only orders that control has started.
INSERT INTO norva_pcp.parametros
    (codigo_empresa, producao, reprocessamento, reclassificacao, hora_inicio_dia,
     informar_layout_reprocesso, tara_carretilha, tara_gancheira, id_tabela_pcp,
     utiliza_controle_producao, miudos, desossa, atualiza_tara_embalagem,
     impressao_automatica_producao, imprime_lote_abate_testeira, utiliza_controle_paradas)
VALUES
(1, 1, 2, 3, '2000-01-01 00:00:00', 0, 1.5, 0.8, 1000, 0, 0, 1, 0, 1, 0, 0),
(2, 1, 2, 3, '2000-01-01 05:00:00', 0, 1.5, 0.8, 2000, 1, 0, 1, 0, 1, 0, 0);

-- Company 1: eight-digit box numbers followed by the line's factory code.
INSERT INTO norva_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa) VALUES
(1, NULL, 1),
(2, '0000000000', 0);

-- Lines ----------------------------------------------------------------------------------

INSERT INTO norva_pcp.linha_producao
    (id_linha_producao, codigo_empresa, descricao, ativa, utiliza_esteira_automatizada,
     fornecedor_esteira_automat, codigo_almoxarifado_producao, tipo_processo, codigo_fabrica,
     desativar_controle_pc_produz, permite_selecionar_op, id_layout_pre_etq_erro,
     imprime_etiqueta_erro, timeout_pesagem, host_automatizacao, port_automatizacao)
VALUES
(1, 1, 'Linha 1 - Esteira Asuan',      1, 1, 'Asuan',     10, 'E', '1', 0, 0, 900, 1, 7000, NULL, NULL),
(2, 1, 'Linha 2 - Esteira Aplipack',   1, 1, 'Aplipack',  10, 'E', '2', 0, 1, 900, 1, 7000, '127.0.0.1', 9301),
(3, 1, 'Linha 3 - Esteira Torfresma',  1, 1, 'Torfresma', 10, 'E', '3', 0, 0, 900, 1, 7000, NULL, 9302),
(4, 1, 'Linha 4 - Balança e leitor',   1, 1, 'Serial',    10, 'E', '4', 0, 0, 900, 1, 7000, NULL, NULL),
(5, 1, 'Linha 5 - Desossa supervisão', 1, 1, 'Serial',    10, 'E', '5', 0, 0, 900, 1, 7000, NULL, NULL),
(6, 2, 'Linha 6 - Balança de rede',    1, 1, 'Serial',    20, 'E', '6', 0, 0, 900, 1, 7000, NULL, NULL),
(7, 1, 'Linha 7 - Desativada',         0, 1, 'Serial',    10, 'E', '7', 0, 0, 900, 1, 7000, NULL, NULL),
(8, 1, 'Linha 8 - Manual',             1, 0, NULL,        10, 'E', '8', 0, 0, 900, 0, 7000, NULL, NULL);

INSERT INTO norva_pcp.usuario_linha_producao (usuario, id_linha_producao)
SELECT u.usuario, l.id
  FROM (VALUES ('operador'), ('postgres')) u(usuario),
       (VALUES (1), (2), (3), (4), (5), (6), (7), (8)) l(id)
UNION ALL
SELECT 'supervisor', 5;

INSERT INTO norva_pcp.processo (id_processo, descricao) VALUES
(1, 'Embalagem'),
(2, 'Pesagem de entrada');

-- Each line's output is weighed by the station; line 4 also has an automatic step that
-- the station does not offer.
INSERT INTO norva_pcp.linha_producao_processo
    (id_linha_producao_processo, id_linha_producao, id_processo, sequencia, pesagem_entrada,
     pesagem_saida, agrupar, imprimir_etiqueta, codigo_almoxarifado)
VALUES
(1, 1, 1, 1, 'A', 'M', 1, 1, 10),
(2, 2, 1, 1, 'A', 'M', 2, 1, 10),
(3, 3, 1, 1, 'A', 'M', 3, 1, 10),
(4, 4, 1, 2, 'A', 'M', 4, 1, 10),
(5, 4, 2, 1, 'A', 'A', 4, 0, 10),
(6, 5, 1, 1, 'A', 'M', 5, 1, 10),
(7, 6, 1, 1, 'A', 'M', 6, 1, 20);

-- Products ----------------------------------------------------------------------------

INSERT INTO norva_ven.linha (sequencial_linha, descricao, origem) VALUES
(1, 'Bovinos resfriados', 'E'),
(2, 'Bovinos congelados', 'E');

INSERT INTO norva_ven.embalagem
    (id_embalagem, descricao, peso, utiliza_embalagem_plastica, peso_embalagem_plastica)
VALUES
(1, 'Caixa de papelão', 0.9, 0, 0),
(2, 'Caixa com saco plástico por peça', 1.0, 1, 0.02);

INSERT INTO norva_mat.material (codigo_material, descricao, id_layout_exp, codigo_almoxarifado) VALUES
(100, 'Picanha', 800, 10),
(101, 'Contrafilé', 800, 10),
(102, 'Costela', 801, 11),
(103, 'Patinho', 800, 10);

INSERT INTO norva_ven.produto
    (sequencial_produto, codigo_produto, descricao, codigo_barra, id_embalagem,
     permite_peso_padrao, tipo_peso_padrao, peso_liquido, peso_bruto,
     variacao_peso_padrao_minimo, variacao_peso_padrao_maximo, valida_producao_peso_padrao,
     quantidade_embalagem, embalagem_individual, embalagem_coletiva, especie_volume,
     tipo_classificacao, utiliza_gancheira, tara_carretilha, tara_gancheira, dias_validade,
     calcula_validade_sobre, exige_etiqueta_interna, sequencial_linha, codigo_material,
     id_grupo, codigo_almoxarifado, tara_producao, codigo_unidade_medida)
VALUES
(1001, '100101', 'Picanha resfriada',    '7890000100101', 2, 0, NULL, 20, 21,   NULL, NULL, 0, 1, 10, 1, 'CX', NULL, 0, 0, 0, 60,  'E', 0, 1, 100, 1, 10, 0, 'KG'),
(1002, '100102', 'Contrafilé resfriado', '7890000100102', 1, 0, NULL, 25, 26,   NULL, NULL, 0, 1, 0,  1, 'CX', NULL, 0, 0, 0, 60,  'E', 0, 1, 101, 1, 10, 0, 'KG'),
(1003, '100103', 'Costela congelada',    '7890000100103', 1, 0, NULL, 18, 19,   NULL, NULL, 0, 1, 0,  1, 'CX', NULL, 0, 0, 0, 365, 'A', 0, 2, 102, 2, 11, 0, 'KG'),
(1004, '100104', 'Patinho peso padrão',  '7890000100104', 1, 1, 'V',  10, 10.9, 0.2,  0.3,  1, 1, 0,  1, 'CX', NULL, 0, 0, 0, 60,  'E', 0, 1, 103, 1, 10, 0, 'KG');

INSERT INTO norva_ven.produto_pcp (sequencial_produto, id_idioma, descricao)
SELECT sequencial_produto, 14, descricao FROM norva_ven.produto;

-- Slaughter destinations and sales orders ---------------------------------------------

INSERT INTO norva_pec.destino_abate
    (id_destino_abate, sigla, descricao, utiliza_separacao_lote, qtde_maxima_kg_lote,
     formatacao_lote, tempo_parada_lote, utiliza_coleta_lote, coleta_primeira_caixa_lote,
     coleta_ultima_caixa_lote, coleta_aleatoria_caixa_lote, qtde_caixa_coleta_lote,
     controle_lote_por_op, programado_op, exige_etiqueta_interna, utiliza_controle_peca,
     data_producao_data_abate, mercado_interno, tipo_destino, modelo_rastreabilidade)
VALUES
(1, 'MI', 'Mercado interno', 0, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'D', 'N'),
-- Boxes for export are grouped into lots of up to 500 kg; an hour without boxes closes a lot.
-- Four samples are taken from every lot: its first box, its last, and two spread over it
-- (at 167 and 334 kg produced).
(2, 'EXP', 'Exportação', 1, 500, 'L{SEQ}-{DATA}-{PRODUTO}', 0.0417, 1, 1, 1, 1, 2, 0, 1, 0, 0, 0, 0, 'E', 'S');

INSERT INTO norva_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (5001, 2);

-- Production orders -------------------------------------------------------------------

INSERT INTO norva_pcp.parametro_lote (id_parametro_lote, numero_lote, operacao) VALUES
(1, '1', 'PR');

-- 1000 and 2000 are the companies' default orders (generic: no programmed day); the
-- others are programmed for today; 1005 is concluded.
INSERT INTO norva_pcp.tabela_pcp
    (id_tabela_pcp, descricao, situacao, operacao, prioridade, data_programacao,
     id_linha_producao, codigo_empresa, origem, id_ordem_venda, lote_abate_etiqueta, id_familia)
VALUES
(1000, 'OP padrão da linha 4',        'A', 'N', 1, NULL,         4, 1, 'E', NULL, 0, NULL),
(1001, 'OP do dia - linha 4',         'A', 'N', 2, current_date, 4, 1, 'E', NULL, 0, NULL),
(1002, 'OP do dia - linha Aplipack',  'A', 'N', 1, current_date, 2, 1, 'E', NULL, 0, NULL),
(1003, 'OP do dia - linha Torfresma', 'A', 'N', 1, current_date, 3, 1, 'E', NULL, 0, NULL),
(1004, 'OP do dia - linha Asuan',     'A', 'N', 1, current_date, 1, 1, 'E', NULL, 0, NULL),
(1005, 'OP concluída - linha 4',      'C', 'N', 0, current_date, 4, 1, 'E', NULL, 0, NULL),
(1006, 'OP da supervisão - linha 5',  'A', 'N', 1, current_date, 5, 1, 'E', NULL, 0, NULL),
(2000, 'OP padrão da linha 6',        'A', 'N', 1, NULL,         6, 2, 'E', NULL, 0, NULL),
(2001, 'OP do dia - linha 6',         'A', 'N', 2, current_date, 6, 2, 'E', NULL, 0, NULL),
(2002, 'OP não iniciada - linha 6',   'A', 'N', 3, current_date, 6, 2, 'E', NULL, 0, NULL);

-- Items name the line step they are packed in (the station's process): the order statements
-- only offer an item without a process to a line that has none.
INSERT INTO norva_pcp.item_tabela_pcp
    (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao, prioridade_producao,
     quantidade_produzir, tolerancia, tipo_unidade_medida, quantidade_produzida, id_processo,
     qtd_minima_pecas, qtd_maxima_pecas, limite_minimo_peso, limite_maximo_peso,
     percentual_variacao_embalagem, dias_validade, imprime_validade, id_parametro_lote,
     tara_ordem_producao, tara_embalagem, id_idioma, id_ordem_venda, id_layout_exp,
     id_layout_exp_reprocesso, fator_rastreabilidade_desossa, unidade_produzida_pallet,
     enderecar_automaticamente)
VALUES
(10001, 1000, 1001, 'A', 1, 500,  5, 'U', 0, NULL, 8, 12, 18,   23,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10002, 1000, 1002, 'A', 2, 2000, 0, 'P', 0, NULL, 1, 4,  22,   28,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'K', 0),
(10011, 1001, 1001, 'A', 1, 100,  0, 'U', 0, 1,    8, 12, 18,   23,   10, 45,   1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10012, 1001, 1003, 'A', 2, 100,  0, 'U', 0, 1,    2, 6,  16,   21,   10, NULL, 1, 1, 0, NULL, 14, NULL, 801, 801, NULL, 'C', 0),
(10013, 1001, 1004, 'A', 3, 100,  0, 'U', 0, 1,    1, 4,  NULL, NULL, 10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10021, 1002, 1001, 'A', 1, 300,  0, 'U', 0, 1,    8, 12, 18,   23,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10022, 1002, 1002, 'A', 2, 1000, 0, 'P', 0, 1,    1, 4,  22,   28,   10, NULL, 1, 1, 0, NULL, 14, 5001, 800, 800, NULL, 'K', 0),
(10031, 1003, 1002, 'A', 1, 300,  0, 'U', 0, 1,    1, 4,  22,   28,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10041, 1004, 1001, 'A', 1, 300,  0, 'U', 0, 1,    8, 12, 18,   23,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10042, 1004, 1004, 'A', 2, 300,  0, 'U', 0, 1,    1, 4,  NULL, NULL, 10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10051, 1005, 1001, 'C', 0, 10,   0, 'U', 0, NULL, 8, 12, 18,   23,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(10061, 1006, 1001, 'A', 1, 100,  0, 'U', 0, 1,    8, 12, 18,   23,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(20001, 2000, 1001, 'A', 1, 500,  0, 'U', 0, 1,    8, 12, 18,   23,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'C', 0),
(20011, 2001, 1002, 'A', 1, 1000, 0, 'P', 0, 1,    1, 4,  22,   28,   10, NULL, 1, 1, 0, NULL, 14, NULL, 800, 800, NULL, 'K', 0),
(20021, 2002, 1003, 'A', 1, 100,  0, 'U', 0, NULL, 2, 6,  16,   21,   10, NULL, 1, 1, 0, NULL, 14, NULL, 801, 801, NULL, 'C', 0);

-- Company 2's production control has started its default order and today's order 2001;
-- 2002 has not been started and is not offered.
INSERT INTO norva_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_inicio, data_fim, situacao, usuario) VALUES
(2000, current_date - 1 + time '05:00', NULL, 'S', 'supervisor'),
(2001, current_date + time '00:00', NULL, 'A', 'supervisor');

-- Pre-labels: 1000000001.. on line 4, 2000000001.. (alphanumeric A000001.., the seven
-- characters an Aplipack controller sends) on the
-- Aplipack line, 3000000001.. on the Torfresma line, 4000000001.. on the Asuan line,
-- 5000000001.. on line 5 (every third costela, as on line 4), 6000000001.. on line 6 of
-- company 2.
INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, id_linha_producao, sequencial_produto, amostra)
SELECT 1000000000 + n, NULL, 4, CASE WHEN n % 3 = 0 THEN 1003 ELSE 1001 END, 'N' FROM generate_series(1, 50) n
UNION ALL
SELECT 2000000000 + n, 'A' || lpad(n::text, 6, '0'), 2, 1002, 'N' FROM generate_series(1, 50) n
UNION ALL
SELECT 3000000000 + n, NULL, 3, 1002, 'N' FROM generate_series(1, 50) n
UNION ALL
SELECT 4000000000 + n, NULL, 1, 1001, 'N' FROM generate_series(1, 50) n
UNION ALL
SELECT 5000000000 + n, NULL, 5, CASE WHEN n % 3 = 0 THEN 1003 ELSE 1001 END, 'N' FROM generate_series(1, 50) n
UNION ALL
SELECT 6000000000 + n, NULL, 6, 1002, 'N' FROM generate_series(1, 50) n;

-- Label layouts -----------------------------------------------------------------------

-- 800: the box label as a ZPL template; 900: the error label; 801: the box label as a
-- list of fields. Their data statements name the label's parameters (:NUMERO_CAIXA) and
-- give every column the upper-case name its placeholder or field uses.
INSERT INTO norva_ven.layout_exp
    (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, ativo, novo_layout, sql,
     layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES
(800, 'Etiqueta de caixa (ZPL)', 'CX', 'zpl', 'E', 14, 1, 1,
'select le.numero_caixa as "NUMERO_CAIXA",
       p.codigo_produto as "CODIGO_PRODUTO",
       coalesce(pp.descricao, p.descricao) as "PRODUTO",
       e.razao_social as "EMPRESA",
       to_char(coalesce(le.codigo_sif, e.sif), ''FM999990'') as "SIF",
       to_char(le.quantidade, ''FM990'') as "PECAS",
       to_char(le.data_impressa, ''DD/MM/YYYY'') as "DATA_PRODUCAO",
       to_char(le.data_validade, ''DD/MM/YYYY'') as "DATA_VALIDADE",
       replace(to_char(le.peso, ''FM999990.000''), ''.'', '','') as "PESO_LIQUIDO",
       replace(to_char(coalesce(le.tara_total, 0), ''FM999990.000''), ''.'', '','') as "TARA",
       replace(to_char(le.peso + coalesce(le.tara_total, 0), ''FM999990.000''), ''.'', '','') as "PESO_BRUTO"
  from norva_pcp.lote_entrada le
  join norva_ven.produto p on p.sequencial_produto = le.sequencial_produto
  left join norva_ven.produto_pcp pp on pp.sequencial_produto = le.sequencial_produto
                                    and pp.id_idioma = le.id_idioma
  left join norva_pcp.linha_producao lp on lp.id_linha_producao = le.id_linha_producao
  left join norva_fis.empresa e on e.codigo_empresa = lp.codigo_empresa
 where le.numero_caixa = :NUMERO_CAIXA',
'^XA
^CI28
^PW812
^LL1218
^FO40,30^A0N,34,34^FD<<EMPRESA>>^FS
^FO40,72^A0N,26,26^FDSIF <<SIF>>^FS
^FO40,130^A0N,52,52^FD<<PRODUTO>>^FS
^FO40,195^A0N,28,28^FDCódigo <<CODIGO_PRODUTO>>   Peças <<PECAS>>^FS
^FO40,245^A0N,28,28^FDProdução <<DATA_PRODUCAO>>   Validade <<DATA_VALIDADE>>^FS
^FO40,305^A0N,64,64^FDLíquido <<PESO_LIQUIDO>> kg^FS
^FO40,385^A0N,28,28^FDTara <<TARA>> kg   Bruto <<PESO_BRUTO>> kg^FS
^FO40,440^BY3^BCN,150,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ',
'^XA
^CI28
^PW1200
^LL1800
^FO59,44^A0N,50,50^FD<<EMPRESA>>^FS
^FO59,106^A0N,38,38^FDSIF <<SIF>>^FS
^FO59,192^A0N,77,77^FD<<PRODUTO>>^FS
^FO59,288^A0N,41,41^FDCódigo <<CODIGO_PRODUTO>>   Peças <<PECAS>>^FS
^FO59,362^A0N,41,41^FDProdução <<DATA_PRODUCAO>>   Validade <<DATA_VALIDADE>>^FS
^FO59,451^A0N,95,95^FDLíquido <<PESO_LIQUIDO>> kg^FS
^FO59,569^A0N,41,41^FDTara <<TARA>> kg   Bruto <<PESO_BRUTO>> kg^FS
^FO59,650^BY4^BCN,222,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ',
'^XA
^CI28
^PW2400
^LL3600
^FO118,89^A0N,100,100^FD<<EMPRESA>>^FS
^FO118,213^A0N,77,77^FDSIF <<SIF>>^FS
^FO118,384^A0N,154,154^FD<<PRODUTO>>^FS
^FO118,576^A0N,83,83^FDCódigo <<CODIGO_PRODUTO>>   Peças <<PECAS>>^FS
^FO118,724^A0N,83,83^FDProdução <<DATA_PRODUCAO>>   Validade <<DATA_VALIDADE>>^FS
^FO118,901^A0N,189,189^FDLíquido <<PESO_LIQUIDO>> kg^FS
^FO118,1138^A0N,83,83^FDTara <<TARA>> kg   Bruto <<PESO_BRUTO>> kg^FS
^FO118,1300^BY9^BCN,443,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ'),
(900, 'Etiqueta de caixa rejeitada (ZPL)', 'ER', 'zpl', 'E', 14, 1, 1,
'select trim_scale(pa.id_producao_automatica)::text as "ID",
       pa.mensagem_erro as "MENSAGEM",
       coalesce(trim_scale(pa.id_pre_etiqueta)::text, ''-'') as "PRE_ETIQUETA",
       to_char(pa.data_criacao, ''DD/MM/YYYY HH24:MI:SS'') as "DATA_HORA",
       coalesce(lp.descricao, '''') as "LINHA"
  from norva_pcp.producao_automatica pa
  left join norva_pcp.linha_producao lp on lp.id_linha_producao = pa.id_linha_producao
 where pa.id_producao_automatica = cast(nullif(trim(:NUMERO_CAIXA), '''') as numeric)',
'^XA
^CI28
^PW812
^LL1218
^FO40,30^A0N,60,60^FDCAIXA REJEITADA^FS
^FO40,110^A0N,28,28^FD<<LINHA>>   <<DATA_HORA>>^FS
^FO40,160^A0N,28,28^FDPré-etiqueta <<PRE_ETIQUETA>>^FS
^FO40,215^FB730,4,6,L,0^A0N,34,34^FD<<MENSAGEM>>^FS
^FO40,390^BY3^BCN,120,Y,N,N^FD<<ID>>^FS
^XZ',
'^XA
^CI28
^PW1200
^LL1800
^FO59,44^A0N,89,89^FDCAIXA REJEITADA^FS
^FO59,163^A0N,41,41^FD<<LINHA>>   <<DATA_HORA>>^FS
^FO59,236^A0N,41,41^FDPré-etiqueta <<PRE_ETIQUETA>>^FS
^FO59,318^FB1079,4,6,L,0^A0N,50,50^FD<<MENSAGEM>>^FS
^FO59,576^BY4^BCN,177,Y,N,N^FD<<ID>>^FS
^XZ',
'^XA
^CI28
^PW2400
^LL3600
^FO118,89^A0N,177,177^FDCAIXA REJEITADA^FS
^FO118,325^A0N,83,83^FD<<LINHA>>   <<DATA_HORA>>^FS
^FO118,473^A0N,83,83^FDPré-etiqueta <<PRE_ETIQUETA>>^FS
^FO118,635^FB2158,4,6,L,0^A0N,100,100^FD<<MENSAGEM>>^FS
^FO118,1153^BY9^BCN,355,Y,N,N^FD<<ID>>^FS
^XZ'),
(801, 'Etiqueta de caixa (campos)', 'CX', 'txt', 'E', 14, 1, 0,
'select le.numero_caixa as "NUMERO_CAIXA",
       coalesce(pp.descricao, p.descricao) as "PRODUTO",
       le.peso as "PESO",
       le.quantidade as "PECAS",
       le.data_validade as "DATA_VALIDADE"
  from norva_pcp.lote_entrada le
  join norva_ven.produto p on p.sequencial_produto = le.sequencial_produto
  left join norva_ven.produto_pcp pp on pp.sequencial_produto = le.sequencial_produto
                                    and pp.id_idioma = le.id_idioma
 where le.numero_caixa = :NUMERO_CAIXA',
NULL, NULL, NULL);

INSERT INTO norva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
(8011, 801, 1, 0),
(8012, 801, 2, 0),
(8013, 801, 3, 1),
(8014, 801, 4, 0),
(8015, 801, 5, 0),
(8016, 801, 6, 0),
(8017, 801, 7, 0);

-- tipo: 'V' a data column, anything else a constant text.
INSERT INTO norva_ven.layout_exp_campo
    (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio)
VALUES
(80111, 8011, 1, 'C', NULL,           NULL, '^XA^CI28^PW812^LL1218',         'Início',       0),
(80121, 8012, 1, 'C', NULL,           NULL, '^FO40,40^A0N,45,45^FD',         'Produto',      0),
(80122, 8012, 2, 'V', NULL,           NULL, 'PRODUTO',                       'Produto',      1),
(80123, 8012, 3, 'C', NULL,           NULL, '^FS',                           'Produto',      0),
(80131, 8013, 1, 'C', NULL,           28,   '^FO40,110^A0N,30,30^FDCaixa', 'Caixa',        0),
(80132, 8013, 2, 'V', NULL,           14,   'NUMERO_CAIXA',                  'Caixa',        0),
(80133, 8013, 3, 'C', NULL,           3,    '^FS',                           'Caixa',        0),
(80141, 8014, 1, 'C', NULL,           NULL, '^FO40,160^A0N,30,30^FDLíquido ', 'Peso',        0),
(80142, 8014, 2, 'V', 'FM999990D000', NULL, 'PESO',                          'Peso',         1),
(80143, 8014, 3, 'C', NULL,           NULL, ' kg  Peças ',                   'Peso',         0),
(80144, 8014, 4, 'V', 'FM990',        NULL, 'PECAS',                         'Peças',        1),
(80145, 8014, 5, 'C', NULL,           NULL, '^FS',                           'Peso',         0),
(80151, 8015, 1, 'C', NULL,           NULL, '^FO40,210^A0N,30,30^FDValidade ', 'Validade',   0),
(80152, 8015, 2, 'V', 'DD/MM/YYYY',   NULL, 'DATA_VALIDADE',                 'Validade',     1),
(80153, 8015, 3, 'C', NULL,           NULL, '^FS',                           'Validade',     0),
(80161, 8016, 1, 'C', NULL,           NULL, '^FO40,270^BY3^BCN,120,Y,N,N^FD', 'Código',      0),
(80162, 8016, 2, 'V', NULL,           NULL, 'NUMERO_CAIXA',                  'Código',       1),
(80163, 8016, 3, 'C', NULL,           NULL, '^FS',                           'Código',       0),
(80171, 8017, 1, 'C', NULL,           NULL, '^XZ',                           'Fim',          0);

-- Peripherals of the station "ESTACAO-DEMO" ----------------------------------------------

-- Scale frames: STX, then 12 characters: the stability mark ('S' when stable) and the
-- weight in seven digits with three implied decimals, "kg", CR LF (S0012345kg = 12.345 kg);
-- a serial scale ends the frame with ETX, and its packet reaches the parser trimmed, 10
-- characters long.
-- Reader packets: the 25-character station reading, ended by CR. Printer: the first CUPS
-- queue whose name contains "GENERIC", at 203 dpi. Every line's equipment has ports of its
-- own, so that all lines can run at once: line 4 on COM1/COM2, line 6 (company 2) reads on
-- COM4, and line 5 has a workstation of its own, ESTACAO-DEMO-5, on COM5/COM6.
INSERT INTO norva_pcp.balanca
    (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES
(1, 'Balança genérica', 'G', 0, 0, 0),
(2, 'Balança de rede', NULL, 0, 0, 0);

INSERT INTO norva_pcp.parametro_balanca
    (id_parametro_balanca, codigo_empresa, estacao, balanca, porta, bits_segundos, bits_dados,
     bits_parada, paridade, controle_fluxo, armazena_buffer, caracter_estab, caracter_zerada,
     casas_decimais_arredonda_peso, fim_string, inicio_string, intervalo_peso,
     mascara_string_peso, numero_decimais, posicoes_estab, posicoes_peso,
     quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca,
     variacao_verificacao_peso, utiliza_estabilizacao_balancao,
     porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, bits_segundos_leitor,
     bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
     enviar_feedback_leitor_serial, ativa_leitor_2, utiliza_leitor_ph, equip_clas_utiliza,
     utiliza_rfid, usa_spool_impressao_etiqueta, terminal_sem_porta_serial,
     trocar_prod_balanca_zerada, terminal_dif, porta_impressora_1, porta_impressora_2,
     resolucao_impressora_zebra, plc_comunicacao, plc_tag_server, plc_tag_identificador,
     plc_tag_read_item1, plc_tag_write_item1)
VALUES
(1, 1, 'ESTACAO-DEMO', 'Balança genérica', 'COM1', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 'S', 'M',
 3, 3, 2, 0, NULL, 3, 1, 2, 3, 0, 7, 1, 0, 1,
 'COM2', 'SERIAL', NULL, E'\r', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 0, 0, 0, 0, 0, 0, 0, 0,
 'GENERIC', NULL, 1, 'OPC', 'Demo.Esteira.Servidor', 'Esteira.Identificador',
 'Esteira.Leitura', 'Esteira.Confirmacao'),
(2, 2, 'ESTACAO-DEMO', 'Balança genérica', 'COM1', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 'S', 'M',
 3, 3, 2, 0, NULL, 3, 1, 2, 3, 0, 7, 1, 0, 1,
 'COM4', 'SERIAL', NULL, E'\r', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 0, 0, 0, 0, 0, 0, 0, 0,
 'GENERIC', NULL, 1, 'OPC', 'Demo.Esteira.Servidor', 'Esteira.Identificador',
 'Esteira.Leitura', 'Esteira.Confirmacao'),
(3, 1, 'ESTACAO-DEMO-5', 'Balança genérica', 'COM5', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 'S', 'M',
 3, 3, 2, 0, NULL, 3, 1, 2, 3, 0, 7, 1, 0, 1,
 'COM6', 'SERIAL', NULL, E'\r', 9600, 8, 1, 'Nenhum', 'Nenhum', 0, 0, 0, 0, 0, 0, 0, 0, 0,
 'GENERIC', NULL, 1, 'OPC', 'Demo.Esteira.Servidor', 'Esteira.Identificador',
 'Esteira.Leitura', 'Esteira.Confirmacao');

-- Company 1 weighs on a serial scale (with a spare one, not default, on COM3; line 5's
-- workstation on COM5); company 2 on a network scale.
INSERT INTO norva_pcp.parametro_balanca_item
    (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao, descricao_balanca,
     comunicacao, porta, ip, ip_porta, detectar_porta_serial, comando_leitura_balanca,
     protocolo_captura_peso, tamanho_buffer)
VALUES
(11, 1, 1, 1, 'Balança da linha', 'S', 'COM1', NULL, NULL, 0, 0, 0, 10),
(12, 1, 1, 0, 'Balança reserva',  'S', 'COM3', NULL, NULL, 0, 0, 0, 10),
(21, 2, 2, 1, 'Balança de rede',  'I', NULL, '127.0.0.1', 9303, 0, 0, 0, 12),
(31, 3, 1, 1, 'Balança da linha 5', 'S', 'COM5', NULL, NULL, 0, 0, 0, 10);

-- Today's production log --------------------------------------------------------------

INSERT INTO norva_pcp.lote_entrada
    (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
     especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, tara_embalagem,
     tara_caixa, estorno, segunda_via, reprocessamento, reimpressao, producao, liberado,
     codigo_almoxarifado, data_etiqueta, data_impressa, usuario_criacao, id_idioma, origem,
     nome_terminal, id_tabela_pcp, id_item_tabela_pcp, id_parametro_lote, id_linha_producao,
     codigo_sif, utiliza_processo_producao, peso_recipiente, qtde_vara, tara_total_vara)
VALUES
(1, '00000001004', current_date, 1001, 20.15, 1, 'PRD', current_date + 45, 10, '1', 1.2, 0.2, 1.0, 0, 0, 0, 0, 1, 0, 10, current_date + time '07:10', current_date, 'operador', 14, 'E', 'ESTACAO-DEMO', 1001, 10011, 1, 4, 4271, 0, 0, 0, 0),
(2, '00000002004', current_date, 1001, 19.87, 1, 'PRD', current_date + 45, 10, '1', 1.2, 0.2, 1.0, 0, 0, 0, 0, 1, 0, 10, current_date + time '07:12', current_date, 'operador', 14, 'E', 'ESTACAO-DEMO', 1001, 10011, 1, 4, 4271, 0, 0, 0, 0),
(3, '00000003004', current_date, 1003, 17.40, 1, 'PRD', current_date + 365, 4, '1', 0.9, 0, 0.9, 0, 0, 0, 0, 1, 0, 10, current_date + time '07:15', current_date, 'operador', 14, 'E', 'ESTACAO-DEMO', 1001, 10012, 1, 4, 4271, 0, 0, 0, 0);

UPDATE norva_pcp.pre_etiqueta pe
   SET peso_liquido = le.peso, tara = le.tara_total, pecas = le.quantidade,
       id_tabela_pcp = le.id_tabela_pcp, data_criacao = le.data_etiqueta
  FROM norva_pcp.lote_entrada le
 WHERE pe.id_pre_etiqueta = 1000000000 + le.id_lote_entrada;

INSERT INTO norva_pcp.producao_automatica
    (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao,
     data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp)
VALUES
(1, 4, 1000000001, 1, current_date, current_date + time '07:10', 'operador', '0001001011000000001E1%10%21350g', 'Gerado Lote Entrada', 1001),
(2, 4, 1000000002, 2, current_date, current_date + time '07:12', 'operador', '0001001011000000002E1%10%21070g', 'Gerado Lote Entrada', 1001),
(3, 4, 1000000003, 3, current_date, current_date + time '07:15', 'operador', '0001001031000000003E1%04%18300g', 'Gerado Lote Entrada', 1001),
(4, 4, 1000000002, NULL, NULL, current_date + time '07:16', 'operador', '0001001011000000002E1%10%21070g', 'ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)', NULL),
(5, 4, 1000000004, NULL, current_date, current_date + time '07:18', 'operador', '0001001011000000004E1%10%15020g', 'ERROR_0008: Peso abaixo do permitido', 1001),
(6, 4, NULL, NULL, NULL, current_date + time '07:20', 'operador', NULL, 'ERROR_9999: Erro geral', NULL),
(7, 2, NULL, NULL, NULL, current_date + time '07:25', 'operador', 'NO LEIDO', 'ERROR_0001: Não leitura de pré-etiqueta na balança', NULL);

-- Continue the numbering after the demo rows.
DO $$
BEGIN
    PERFORM setval('norva_pcp.sq_lote_entrada', 3);
    PERFORM setval('norva_pcp.sq_producao_automatica', 7);
    PERFORM setval('norva_pcp.sq_numero_caixa', 3);
END
$$;

COMMIT;
