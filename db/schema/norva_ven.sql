-- norva_ven: products, packaging, label layouts and sales.

CREATE SCHEMA norva_ven;

CREATE TABLE norva_ven.linha (
    sequencial_linha  numeric PRIMARY KEY,
    descricao         varchar(100),
    origem            varchar(2)
);

CREATE TABLE norva_ven.embalagem (
    id_embalagem                numeric PRIMARY KEY,
    descricao                   varchar(100),
    peso                        numeric,
    utiliza_embalagem_plastica  numeric,
    peso_embalagem_plastica     numeric
);

CREATE TABLE norva_ven.produto (
    sequencial_produto           numeric PRIMARY KEY,
    codigo_produto               varchar(20) NOT NULL,
    descricao                    varchar(150),
    codigo_barra                 varchar(30),
    id_embalagem                 numeric,
    permite_peso_padrao          numeric,
    tipo_peso_padrao             varchar(1),
    peso_liquido                 numeric,
    peso_bruto                   numeric,
    variacao_peso_padrao_minimo  numeric,
    variacao_peso_padrao_maximo  numeric,
    valida_producao_peso_padrao  numeric,
    quantidade_embalagem         numeric,
    embalagem_individual         numeric,
    embalagem_coletiva           numeric,
    especie_volume               varchar(20),
    tipo_classificacao           varchar(3),
    utiliza_gancheira            numeric,
    tara_carretilha              numeric,
    tara_gancheira               numeric,
    dias_validade                numeric,
    calcula_validade_sobre       varchar(1),
    exige_etiqueta_interna       numeric,
    sequencial_linha             numeric,
    codigo_material              numeric,
    id_grupo                     numeric,
    codigo_almoxarifado          numeric,
    tara_producao                numeric,
    codigo_unidade_medida        varchar(6)
);
CREATE INDEX produto_codigo ON norva_ven.produto (codigo_produto);

-- Product descriptions per label language.
CREATE TABLE norva_ven.produto_pcp (
    sequencial_produto  numeric NOT NULL,
    id_idioma           numeric NOT NULL,
    descricao           varchar(150),
    PRIMARY KEY (sequencial_produto, id_idioma)
);

CREATE TABLE norva_ven.layout_exp (
    id_layout_exp           numeric PRIMARY KEY,
    descricao               varchar(100),
    prefixo                 varchar(20),
    extensao                varchar(10),
    tipo                    varchar(10),
    id_idioma               numeric,
    sql                     text,
    ativo                   numeric DEFAULT 1,
    novo_layout             numeric,
    layout_etiqueta         text,
    layout_etiqueta_300dpi  text,
    layout_etiqueta_600dpi  text,
    data_utilizacao         timestamp(0) without time zone
);

CREATE TABLE norva_ven.layout_exp_registro (
    id_layout_exp_registro  numeric PRIMARY KEY,
    id_layout_exp           numeric NOT NULL,
    ordem                   numeric NOT NULL,
    fixo                    numeric
);

CREATE TABLE norva_ven.layout_exp_campo (
    id_layout_exp_campo     numeric PRIMARY KEY,
    id_layout_exp_registro  numeric NOT NULL,
    ordem                   numeric NOT NULL,
    tipo                    varchar(1),
    formato                 varchar(60),
    tamanho                 numeric,
    conteudo                varchar(4000),
    nome                    varchar(60),
    elimina_espaco_vazio    numeric
);

CREATE TABLE norva_ven.ordem_venda (
    id_ordem_venda    numeric PRIMARY KEY,
    id_destino_abate  numeric
);

CREATE TABLE norva_ven.recepcao_produto (
    id_recepcao_produto    numeric PRIMARY KEY,
    data_recepcao          timestamp(0) without time zone,
    tipo_certificado       varchar(10),
    certificado_sanitario  varchar(60)
);
