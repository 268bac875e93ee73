-- norva_pcp: production planning and control (lines, orders, boxes, labels, scales).
-- Indexes added after the first install are steps of ../migrations/, which a plant's
-- database gets too.

CREATE SCHEMA norva_pcp;

CREATE SEQUENCE norva_pcp.sq_producao_automatica;
CREATE SEQUENCE norva_pcp.sq_lote_entrada;
CREATE SEQUENCE norva_pcp.sq_lote_separacao;
CREATE SEQUENCE norva_pcp.sq_numero_caixa;
CREATE SEQUENCE norva_pcp.sq_lote_entrada_lote_abate;
CREATE SEQUENCE norva_pcp.sq_conta_corrente_lote;

-- Lines and their users, steps and processes ------------------------------------------

CREATE TABLE norva_pcp.linha_producao (
    id_linha_producao               numeric PRIMARY KEY,
    codigo_empresa                  numeric NOT NULL,
    descricao                       varchar(100) NOT NULL,
    ativa                           numeric DEFAULT 1,
    utiliza_esteira_automatizada    numeric DEFAULT 0,
    fornecedor_esteira_automat      varchar(30),
    codigo_almoxarifado_producao    numeric,
    tipo_processo                   varchar(2),
    codigo_fabrica                  varchar(10),
    desativar_controle_pc_produz    numeric DEFAULT 0,
    permite_selecionar_op           numeric DEFAULT 0,
    id_layout_pre_etq_erro          numeric,
    imprime_etiqueta_erro           numeric DEFAULT 0,
    timeout_pesagem                 numeric,
    host_automatizacao              varchar(100),
    port_automatizacao              numeric,
    id_layout_pre_etq_produto       numeric,
    id_layout_pre_etq_quantidade    numeric,
    lote_abate_etiqueta_op_destino  numeric,
    informar_qtde_pecas             numeric,
    possui_etapas_producao          numeric,
    localiza_op_said_prod_codbarra  numeric,
    identifica_produto_produzir     numeric,
    permite_alt_dt_impres_sd_prd    numeric,
    id_layout_etq_entrada_desossa   numeric
);

CREATE TABLE norva_pcp.usuario_linha_producao (
    usuario            varchar(128) NOT NULL,
    id_linha_producao  numeric NOT NULL,
    PRIMARY KEY (usuario, id_linha_producao)
);

CREATE TABLE norva_pcp.processo (
    id_processo  numeric PRIMARY KEY,
    descricao    varchar(100)
);

CREATE TABLE norva_pcp.linha_producao_processo (
    id_linha_producao_processo  numeric PRIMARY KEY,
    id_linha_producao           numeric NOT NULL,
    id_processo                 numeric NOT NULL,
    sequencia                   numeric,
    pesagem_entrada             varchar(1),
    pesagem_saida               varchar(1),
    agrupar                     numeric,
    imprimir_etiqueta           numeric,
    codigo_almoxarifado         numeric
);

-- Station peripherals ----------------------------------------------------------------

CREATE TABLE norva_pcp.balanca (
    id_balanca                  numeric PRIMARY KEY,
    nome_modelo_balanca         varchar(60),
    rotina                      varchar(10),
    forma_envio_peso            numeric,
    posicao_inicio_seq_pesagem  numeric,
    tamanho_seq_pesagem         numeric
);

-- One row per company and station name.
CREATE TABLE norva_pcp.parametro_balanca (
    id_parametro_balanca            numeric PRIMARY KEY,
    codigo_empresa                  numeric NOT NULL,
    estacao                         varchar(60) NOT NULL,
    -- scale, also the defaults of the items
    balanca                         varchar(60),
    porta                           varchar(60),
    bits_segundos                   numeric,
    bits_dados                      numeric,
    bits_parada                     numeric,
    paridade                        varchar(20),
    controle_fluxo                  varchar(20),
    armazena_buffer                 numeric,
    caracter_estab                  varchar(5),
    caracter_zerada                 varchar(5),
    casas_decimais_arredonda_peso   numeric,
    fim_string                      numeric,
    inicio_string                   numeric,
    intervalo_peso                  numeric,
    mascara_string_peso             varchar(60),
    numero_decimais                 numeric,
    posicoes_estab                  numeric,
    posicoes_peso                   numeric,
    quantidade_verificacao_peso     numeric,
    sleep                           numeric,
    tamanho_string                  numeric,
    utiliza_estabilizacao_balanca   numeric,
    variacao_verificacao_peso       numeric,
    utiliza_estabilizacao_balancao  numeric,
    -- pre-label reader
    porta_leitor                    varchar(60),
    tipo_leitor                     varchar(20),
    string_inicio_leitor            varchar(20),
    string_fim_leitor               varchar(20),
    bits_segundos_leitor            numeric,
    bits_dados_leitor               numeric,
    bits_parada_leitor              numeric,
    paridade_leitor                 varchar(20),
    controle_fluxo_leitor           varchar(20),
    enviar_feedback_leitor_serial   numeric,
    -- second reader
    ativa_leitor_2                  numeric,
    porta_leitor_2                  varchar(60),
    tipo_leitor_2                   varchar(20),
    string_inicio_leitor_2          varchar(20),
    string_fim_leitor_2             varchar(20),
    bits_segundos_leitor_2          numeric,
    bits_dados_leitor_2             numeric,
    bits_parada_leitor_2            numeric,
    paridade_leitor_2               varchar(20),
    controle_fluxo_leitor_2         varchar(20),
    tamanho_string_leitor_2         numeric,
    env_feedback_leitor_serial_2    numeric,
    -- pH reader
    utiliza_leitor_ph               numeric,
    porta_leitor_ph                 varchar(60),
    tipo_leitor_ph                  varchar(20),
    string_inicio_leitor_ph         varchar(20),
    string_fim_leitor_ph            varchar(20),
    bits_segundos_leitor_ph         numeric,
    bits_dados_leitor_ph            numeric,
    bits_parada_leitor_ph           numeric,
    paridade_leitor_ph              varchar(20),
    controle_fluxo_leitor_ph        varchar(20),
    tamanho_string_leitor_ph        numeric,
    tamanho_medicao_ph              numeric,
    posicao_inicio_medicao_ph       numeric,
    numero_decimais_medicao_ph      numeric,
    -- carcass classification equipment
    equip_clas_utiliza              numeric,
    equip_clas_confirmacao_auto     numeric,
    equip_clas_carc_ini_str         varchar(20),
    equip_clas_carc_fim_str         varchar(20),
    equip_clas_porta                varchar(60),
    equip_clas_bits_segundos        numeric,
    equip_clas_bits_dados           numeric,
    equip_clas_paridade             varchar(20),
    equip_clas_bits_parada          numeric,
    equip_clas_controle_fluxo       varchar(20),
    equip_clas_inicio_toucinho      numeric,
    equip_clas_tamanho_toucinho     numeric,
    equip_clas_inicio_lombo         numeric,
    equip_clas_tamanho_lombo        numeric,
    equip_clas_inicio_pcm           numeric,
    equip_clas_tamanho_pcm          numeric,
    -- station switches
    utiliza_rfid                    numeric,
    usa_spool_impressao_etiqueta    numeric,
    terminal_sem_porta_serial       numeric,
    trocar_prod_balanca_zerada      numeric,
    terminal_dif                    numeric,
    -- label printers
    porta_impressora_1              varchar(200),
    porta_impressora_2              varchar(200),
    resolucao_impressora_zebra      numeric,
    -- OPC tags of the conveyor controller
    plc_comunicacao                 varchar(60),
    plc_tag_server                  varchar(200),
    plc_tag_identificador           varchar(200),
    plc_tag_read_item1              varchar(200),
    plc_tag_write_item1             varchar(200)
);
CREATE UNIQUE INDEX parametro_balanca_estacao ON norva_pcp.parametro_balanca (codigo_empresa, estacao);

-- The scales of a station; a non-null serial-format column overrides the header's.
CREATE TABLE norva_pcp.parametro_balanca_item (
    id_parametro_balanca_item      numeric PRIMARY KEY,
    id_parametro_balanca           numeric NOT NULL,
    id_balanca                     numeric,
    padrao                         numeric,
    descricao_balanca              varchar(100),
    comunicacao                    varchar(1),
    porta                          varchar(60),
    ip                             varchar(100),
    ip_porta                       numeric,
    detectar_porta_serial          numeric,
    comando_leitura_balanca        numeric,
    protocolo_captura_peso         numeric,
    tamanho_buffer                 numeric,
    forma_envio_peso               numeric,
    posicao_inicio_seq_pesagem     numeric,
    tamanho_seq_pesagem            numeric,
    bits_segundos                  numeric,
    bits_dados                     numeric,
    bits_parada                    numeric,
    paridade                       varchar(20),
    controle_fluxo                 varchar(20),
    armazena_buffer                numeric,
    caracter_estab                 varchar(5),
    caracter_zerada                varchar(5),
    casas_decimais_arredonda_peso  numeric,
    fim_string                     numeric,
    inicio_string                  numeric,
    intervalo_peso                 numeric,
    mascara_string_peso            varchar(60),
    numero_decimais                numeric,
    posicoes_estab                 numeric,
    posicoes_peso                  numeric,
    quantidade_verificacao_peso    numeric,
    sleep                          numeric,
    tamanho_string                 numeric,
    utiliza_estabilizacao_balanca  numeric,
    variacao_verificacao_peso      numeric
);

-- Company parameters -----------------------------------------------------------------

CREATE TABLE norva_pcp.parametros (
    codigo_empresa                 numeric PRIMARY KEY,
    producao                       numeric,
    reprocessamento                numeric,
    reclassificacao                numeric,
    hora_inicio_dia                timestamp(0) without time zone,
    informar_layout_reprocesso     numeric,
    tara_carretilha                numeric,
    tara_gancheira                 numeric,
    id_tabela_pcp                  numeric,
    utiliza_controle_producao      numeric DEFAULT 0,
    miudos                         numeric,
    desossa                        numeric,
    atualiza_tara_embalagem        numeric,
    impressao_automatica_producao  numeric,
    impressao_automatica_miudos    numeric,
    impressao_automatica_tendal    numeric,
    sql_carne_com_osso             text,
    utiliza_estocagem_producao     numeric,
    utiliza_estocagem_miudos       numeric,
    tipo_mov_industrializado       numeric,
    desmontar_pallet_ler_etq_exp   numeric,
    imprime_lote_abate_testeira    numeric,
    utiliza_controle_paradas       numeric,
    id_motivo_estorno              numeric
);

CREATE TABLE norva_pcp.parametro_numero_etiqueta (
    codigo_empresa        numeric PRIMARY KEY,
    formato_numero_caixa  varchar(30),
    imprime_empresa       numeric DEFAULT 0,
    reinicia_sequencia    numeric DEFAULT 0
);

-- Production orders ------------------------------------------------------------------

CREATE TABLE norva_pcp.tabela_pcp (
    id_tabela_pcp        numeric PRIMARY KEY,
    descricao            varchar(150),
    situacao             varchar(1) DEFAULT 'A',
    operacao             varchar(2),
    prioridade           numeric,
    data_programacao     timestamp(0) without time zone,
    id_linha_producao    numeric,
    codigo_empresa       numeric,
    origem               varchar(2),
    id_ordem_venda       numeric,
    lote_abate_etiqueta  numeric,
    id_familia           numeric,
    data_fechamento      timestamp(0) without time zone,
    usuario_fechamento   varchar(128),
    data_encerramento    timestamp(0) without time zone
);

CREATE TABLE norva_pcp.parametro_lote (
    id_parametro_lote  numeric PRIMARY KEY,
    numero_lote        varchar(30),
    operacao           varchar(2)
);

CREATE TABLE norva_pcp.item_tabela_pcp (
    id_item_tabela_pcp              numeric PRIMARY KEY,
    id_tabela_pcp                   numeric NOT NULL,
    sequencial_produto              numeric NOT NULL,
    situacao                        varchar(1) DEFAULT 'A',
    prioridade_producao             numeric,
    quantidade_produzir             numeric,
    tolerancia                      numeric,
    tipo_unidade_medida             varchar(1),
    quantidade_produzida            numeric,
    id_processo                     numeric,
    qtd_minima_pecas                numeric,
    qtd_maxima_pecas                numeric,
    limite_minimo_peso              numeric,
    limite_maximo_peso              numeric,
    percentual_variacao_embalagem   numeric,
    dias_validade                   numeric,
    imprime_validade                numeric DEFAULT 1,
    id_parametro_lote               numeric,
    tara_ordem_producao             numeric,
    tara_embalagem                  numeric,
    id_idioma                       numeric,
    data_producao                   timestamp(0) without time zone,
    data_etiqueta                   timestamp(0) without time zone,
    data_abate                      timestamp(0) without time zone,
    dias_congelamento               numeric,
    sexo                            varchar(1),
    id_ordem_venda                  numeric,
    id_layout_exp                   numeric,
    id_layout_exp_reprocesso        numeric,
    imprimir_data_abate_reprocesso  numeric,
    fator_rastreabilidade_desossa   numeric,
    imprime_etiqueta_pallet         numeric,
    id_layout_etiqueta_pallet       numeric,
    quantidade_produzida_pallet     numeric,
    unidade_produzida_pallet        varchar(1),
    enderecar_automaticamente       numeric,
    id_endereco_almoxarifado        numeric,
    pallet_distinto                 numeric
);
CREATE INDEX item_tabela_pcp_tabela ON norva_pcp.item_tabela_pcp (id_tabela_pcp);

-- Start and end of the production of an order, as recorded by production control.
-- situacao: 'A' running, 'S' started and released, 'P' paused, 'F' finished.
CREATE TABLE norva_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp  bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_tabela_pcp                  numeric NOT NULL,
    data_inicio                    timestamp(0) without time zone NOT NULL,
    data_fim                       timestamp(0) without time zone,
    situacao                       varchar(1) NOT NULL,
    usuario                        varchar(128)
);
CREATE INDEX historico_horas_tabela_pcp_tabela ON norva_pcp.historico_horas_tabela_pcp (id_tabela_pcp);

-- Shifts in which an order may be seen; an order without rows is seen in every shift.
CREATE TABLE norva_pcp.tabela_pcp_turno (
    id_tabela_pcp  numeric NOT NULL,
    hora_inicio    time(0) NOT NULL,
    hora_fim       time(0) NOT NULL,
    PRIMARY KEY (id_tabela_pcp, hora_inicio)
);

CREATE TABLE norva_pcp.ordem_producao (
    id_ordem_producao  numeric PRIMARY KEY,
    id_tabela_pcp      numeric
);

CREATE TABLE norva_pcp.familia (
    id_familia  numeric PRIMARY KEY,
    descricao   varchar(100)
);

CREATE TABLE norva_pcp.grupo (
    id_grupo    numeric PRIMARY KEY,
    id_familia  numeric,
    descricao   varchar(100)
);

CREATE TABLE norva_pcp.familia_materia_prima (
    id_familia       numeric NOT NULL,
    codigo_material  numeric NOT NULL,
    PRIMARY KEY (id_familia, codigo_material)
);

CREATE TABLE norva_pcp.grupo_materia_prima (
    sequencial_produto  numeric NOT NULL,
    id_grupo            numeric NOT NULL,
    PRIMARY KEY (sequencial_produto, id_grupo)
);

CREATE TABLE norva_pcp.familia_composicao_produto (
    sequencial_produto  numeric NOT NULL,
    id_grupo            numeric NOT NULL,
    PRIMARY KEY (sequencial_produto, id_grupo)
);

-- Boxes, pre-labels, lots and the station log -----------------------------------------

CREATE TABLE norva_pcp.lote_entrada (
    id_lote_entrada            numeric PRIMARY KEY,
    numero_caixa               varchar(30),
    data_producao              timestamp(0) without time zone,
    sequencial_produto         numeric,
    peso                       numeric,
    tipo_movimento             numeric,
    especie_movimento          varchar(10),
    data_validade              timestamp(0) without time zone,
    quantidade                 numeric,
    tipo_embalagem             varchar(10),
    tara_total                 numeric,
    tara_embalagem             numeric,
    tara_caixa                 numeric,
    estorno                    numeric DEFAULT 0,
    segunda_via                numeric DEFAULT 0,
    reprocessamento            numeric DEFAULT 0,
    cancelado                  numeric DEFAULT 0,
    reimpressao                numeric DEFAULT 0,
    producao                   numeric,
    liberado                   numeric DEFAULT 0,
    codigo_almoxarifado        numeric,
    data_etiqueta              timestamp(0) without time zone,
    data_impressa              timestamp(0) without time zone,
    data_abate                 timestamp(0) without time zone,
    data_congelamento          timestamp(0) without time zone,
    usuario_criacao            varchar(128),
    id_idioma                  numeric,
    sexo                       varchar(1),
    origem                     varchar(2),
    nome_terminal              varchar(60),
    id_tabela_pcp              numeric,
    id_item_tabela_pcp         numeric,
    id_parametro_lote          numeric,
    id_linha_producao          numeric,
    codigo_sif                 numeric,
    utiliza_processo_producao  numeric,
    peso_recipiente            numeric,
    qtde_vara                  numeric,
    tara_total_vara            numeric,
    id_ordem_venda             numeric,
    peso_padrao_real           numeric,
    id_processo                numeric,
    id_lote_anterior           numeric,
    id_local_producao          numeric,
    id_pallet                  numeric,
    id_recipiente_industrial   numeric,
    id_recepcao_origem         numeric,
    id_rastreio_origem         numeric,
    agruparprocesso            varchar(30),
    id_item_recepcao_produto   numeric,
    id_item_lote_devolucao     numeric
);
CREATE INDEX lote_entrada_numero_caixa ON norva_pcp.lote_entrada (numero_caixa);
CREATE INDEX lote_entrada_item ON norva_pcp.lote_entrada (id_item_tabela_pcp);
CREATE INDEX lote_entrada_tabela ON norva_pcp.lote_entrada (id_tabela_pcp);

-- Why boxes were removed again because their label was not printed (filled by the
-- delete trigger of lote_entrada while the cancelling flag of the session is on).
CREATE TABLE norva_pcp.lote_entrada_nao_impresso (
    id_lote_entrada_nao_impresso  bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_lote_entrada               numeric NOT NULL,
    numero_caixa                  varchar(30),
    sequencial_produto            numeric,
    peso                          numeric,
    id_tabela_pcp                 numeric,
    nome_terminal                 varchar(60),
    motivo                        varchar(4000),
    usuario                       varchar(128) NOT NULL,
    data_exclusao                 timestamp(0) without time zone NOT NULL
);

-- The station's log: one row per reading handled.
CREATE TABLE norva_pcp.producao_automatica (
    id_producao_automatica  numeric PRIMARY KEY,
    id_linha_producao       numeric,
    id_pre_etiqueta         numeric,
    id_lote_entrada         numeric,
    data_producao           timestamp(0) without time zone,
    data_criacao            timestamp(0) without time zone,
    usuario_criacao         varchar(128),
    string_plc              varchar(4000),
    mensagem_erro           varchar(4000),
    id_tabela_pcp           numeric,
    origem_automatica       numeric DEFAULT 1
);
CREATE INDEX producao_automatica_criacao ON norva_pcp.producao_automatica (data_criacao);
CREATE INDEX producao_automatica_pre_etiqueta ON norva_pcp.producao_automatica (id_pre_etiqueta);

CREATE TABLE norva_pcp.pre_etiqueta (
    id_pre_etiqueta         numeric PRIMARY KEY,
    id_alfa                 varchar(60),
    id_linha_producao       numeric,
    sequencial_produto      numeric,
    id_tabela_pcp           numeric,
    amostra                 varchar(1),
    amostra_automatica      numeric,
    data_coleta_amostra     timestamp(0) without time zone,
    user_separacao_amostra  varchar(128),
    data_separacao_amostra  timestamp(0) without time zone,
    peso_liquido            numeric,
    tara                    numeric,
    pecas                   numeric,
    id_lote_separacao       numeric,
    data_criacao            timestamp(0) without time zone,
    sequencia_etiqueta      numeric,
    ultima_etiqueta_lote    numeric
);
CREATE INDEX pre_etiqueta_alfa ON norva_pcp.pre_etiqueta (id_alfa);

CREATE TABLE norva_pcp.lote_separacao (
    id_lote_separacao   numeric PRIMARY KEY,
    codigo_empresa      numeric,
    data_lote           timestamp(0) without time zone,
    sequencial_produto  numeric,
    sequencia_lote      numeric,
    peso_limite_lote    numeric,
    peso_produzido      numeric,
    total_amostras      numeric,
    situacao            varchar(1)
);

CREATE TABLE norva_pcp.lote_entrada_lote_abate (
    id_lote_entrada_lote_abate  numeric PRIMARY KEY,
    id_lote_entrada             numeric NOT NULL,
    id_lote_abate               numeric NOT NULL,
    quantidade_peca             numeric
);

CREATE TABLE norva_pcp.segunda_via (
    id_segunda_via         bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_lote_entrada        numeric,
    id_motivo_segunda_via  numeric,
    estacao                varchar(60),
    data_criacao           timestamp(0) without time zone DEFAULT sysdate()
);

CREATE TABLE norva_pcp.etiqueta_interna (
    id_etiqueta_interna  numeric PRIMARY KEY,
    id_lote_entrada      numeric
);

CREATE TABLE norva_pcp.prateleira (
    id_prateleira       numeric PRIMARY KEY,
    numero_prateleira   numeric,
    corredor            numeric,
    sequencial_produto  numeric
);

CREATE TABLE norva_pcp.item_prateleira (
    id_item_prateleira  numeric PRIMARY KEY,
    id_prateleira       numeric NOT NULL,
    ordem               numeric,
    id_lote_entrada     numeric
);

-- Stock movements of boxes.
CREATE TABLE norva_pcp.conta_corrente_lote (
    id_conta_corrente_lote  numeric PRIMARY KEY DEFAULT nextval('norva_pcp.sq_conta_corrente_lote'),
    id_lote_entrada         numeric,
    id_lote_origem          numeric,
    sequencial_produto      numeric,
    codigo_almoxarifado     numeric,
    numero_caixa            varchar(30),
    data_producao           timestamp(0) without time zone,
    peso                    numeric,
    tipo_movimento          numeric,
    especie_movimento       varchar(10),
    observacao              varchar(4000),
    estorno                 varchar(1),
    quantidade              numeric,
    usuario_criacao         varchar(128),
    data_criacao            timestamp(0) without time zone
);

CREATE TABLE norva_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado  numeric PRIMARY KEY,
    id_recepcao_produto         numeric,
    sequencial_produto          numeric,
    sif                         numeric,
    tipo                        varchar(10),
    documento                   varchar(60),
    data_producao               timestamp(0) without time zone,
    data_validade               timestamp(0) without time zone,
    lote                        varchar(60),
    ignorar_recepcao            numeric
);
