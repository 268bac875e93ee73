-- norva_pec: livestock and slaughter.

CREATE SCHEMA norva_pec;

CREATE TABLE norva_pec.destino_abate (
    id_destino_abate             numeric PRIMARY KEY,
    sigla                        varchar(20),
    descricao                    varchar(100),
    utiliza_separacao_lote       numeric DEFAULT 0,
    qtde_maxima_kg_lote          numeric,
    formatacao_lote              varchar(100),
    tempo_parada_lote            numeric,
    utiliza_coleta_lote          numeric DEFAULT 0,
    coleta_primeira_caixa_lote   numeric DEFAULT 0,
    coleta_ultima_caixa_lote     numeric DEFAULT 0,
    coleta_aleatoria_caixa_lote  numeric DEFAULT 0,
    qtde_caixa_coleta_lote       numeric DEFAULT 0,
    controle_lote_por_op         numeric DEFAULT 0,
    programado_op                numeric,
    exige_etiqueta_interna       numeric,
    utiliza_controle_peca        numeric,
    data_producao_data_abate     numeric,
    mercado_interno              numeric,
    tipo_destino                 varchar(1),
    modelo_rastreabilidade       varchar(1)
);

CREATE TABLE norva_pec.parametros (
    codigo_empresa  numeric PRIMARY KEY,
    habilitado_ue   numeric
);

CREATE TABLE norva_pec.ordem_compra_gado (
    id_ordem_compra_gado  numeric PRIMARY KEY,
    codigo_empresa        numeric,
    data_abate            timestamp(0) without time zone
);

CREATE TABLE norva_pec.lote_abate (
    id_lote_abate         numeric PRIMARY KEY,
    id_ordem_compra_gado  numeric
);

CREATE TABLE norva_pec.carcaca_pesagem (
    id_carcaca_pesagem  numeric PRIMARY KEY,
    id_lote_abate       numeric
);

CREATE TABLE norva_pec.registro_abate (
    id_registro_abate        numeric PRIMARY KEY,
    id_lote_abate            numeric,
    id_carcaca_pesagem       numeric,
    resultado_classificacao  varchar(2),
    cracha                   varchar(30),
    data_abate               timestamp(0) without time zone,
    codigo_empresa           numeric,
    imprimiu                 numeric,
    segunda_via              numeric,
    usuario_segunda_via      varchar(128)
);

CREATE TABLE norva_pec.pesagem_desossa (
    id_pesagem_desossa  numeric PRIMARY KEY,
    id_ordem_producao   numeric,
    sequencial_produto  numeric
);
