#pragma once

#include "platform/db/variant.h"

#include <QString>

namespace station {

// The production context of the box in the cycle: the fields the checks, the order
// resolution, the dates and the tares write, which the recording, the lot separation and
// the box label read. The reading fields shared with the line input are in CamposLeitura.
struct ContextoProducao {
    // Fields of the reading.
    QString FCodigoProduto;
    QString FNumeroCaixa;
    QString FTemperatura;
    QString FTipoLinha;
    QString FPecas;
    QString FPeso;
    QString FSequencialProduto;

    // Weights and limits (kilograms, pieces).
    double vPesoPadraoReal = 0;
    double pesopadraoMinimo = 0;
    double pesopadraoMaximo = 0;
    double peso_minimo = 0;
    double peso_maximo = 0;
    double peca_minima = 0;
    double peca_maxima = 0;

    // Tares.
    double p_tara = 0;
    double tara_embalagem = 0;
    double peso_embalagem_externa = 0;
    double peso_embalagem_agregado = 0;
    double taraAgregada = 0;
    double vUtilizaEmbalagemPlastica = 0;
    double p_pesoCarretilha = 0;
    double p_pesoGancheira = 0;

    // The line and its process.
    QString Operacao;
    QString v_origem;
    QString Origem;
    // The pre-label line's company (kept for a new separation lot).
    double vEmpresa = 0;
    db::Variant codigo_almoxarifado;

    // The order and its item.
    double generica = 0;
    double vIdProcesso = 0;
    double parametro_lote = 0;
    QString numero_lote;
    QString operacao_lote;
    QString sexo;
    double idioma = 0;
    double idioma_padrao = 0;
    bool utilizaControlePC = false;

    // Dates (production day in CamposLeitura::data_producao).
    db::Variant data_Validade;
    db::Variant data_abate;
    db::Variant data_impressa;
    // data_producao as a day count, the base of validity dates.
    double p_data = 0;
    double tipo_movimento = 0;

    // Recording.
    bool producao = false;
    bool reprocessa = false;
    bool reimpressao = false;
    bool layout_padrao = true;
    db::Variant utiliza_rendimento;
    QString v_especieMovimento;
    QString numero_caixa;
};

} // namespace station
