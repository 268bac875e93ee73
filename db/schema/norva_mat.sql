-- norva_mat: materials, warehouses and movement types.

CREATE SCHEMA norva_mat;

CREATE TABLE norva_mat.material (
    codigo_material      numeric PRIMARY KEY,
    descricao            varchar(150),
    id_layout_exp        numeric,
    codigo_almoxarifado  numeric
);

CREATE TABLE norva_mat.tipo_movimentacao (
    codigo_tipo_movimentacao  numeric PRIMARY KEY,
    descricao                 varchar(100),
    codigo_especie            varchar(10)
);

CREATE TABLE norva_mat.almoxarifado (
    codigo_almoxarifado  numeric PRIMARY KEY,
    codigo_empresa       numeric NOT NULL,
    descricao            varchar(100)
);

CREATE TABLE norva_mat.parametro_materiais (
    codigo_empresa        numeric PRIMARY KEY,
    dias_futuros_estoque  numeric
);
