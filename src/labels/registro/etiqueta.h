#pragma once

#include "labels/registro/tela_etiqueta.h"
#include "platform/db/variant.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class QObject;

namespace labels {

// A slaughter lot a box's pieces come from.
struct TLoteAbate {
    db::Variant idLoteAbate;
    db::Variant quantidadePeca;
};

// The slaughter lots handed to a label run. The run owns them from CriarEtq on: it frees
// them once the first label has linked its box, so later labels of the run link none.
using ListaLoteAbate = std::shared_ptr<std::vector<TLoteAbate>>;

// One extra template parameter of an internal label.
struct ParametroAdicional {
    QString parametro;
    QString valor;
};

// One label request. A value: CriarEtq copies it, texts and variants by value and the
// screen objects by reference, so that what the run writes into its copy never reaches
// the requester. Variant fields keep Null apart from 0 and the empty text, which the box
// record relies on. Date-times without a value are invalid QDateTimes.
struct TEtiqueta {
    BarraProgressaoEtiqueta* BarraProgressao = nullptr;
    BarraStatusEtiqueta* BarraStatus = nullptr;
    ConjuntoTela* Q_Rastreabilidade = nullptr;
    ConjuntoTela* Q_Resumo = nullptr;
    ConjuntoTela* Q_BuscaPallet = nullptr;
    ConjuntoSaldoProducao* Q_SaldoProducao = nullptr;
    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    db::Variant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    db::Variant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    bool validarDataValidade = false;
    QDateTime dataValidade;
    db::Variant dataAbate;
    db::Variant dataCongelamento;
    db::Variant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    db::Variant idLocalProducao;
    db::Variant tipoEmbalagem;
    db::Variant idOrdemVenda;
    db::Variant idTabelaPcp;
    db::Variant idItemTabelaPcp;
    db::Variant idLoteAnteriorRep;
    QString cracha;
    db::Variant idCarcacaPesagem;
    db::Variant idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    db::Variant codigoEmpresa;
    bool validaIdiomaProduto = false;
    db::Variant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    db::Variant codigoCliente;
    db::Variant codigoProdutoSimilar;
    db::Variant sequencialProdutoSimilar;
    db::Variant idPallet;
    db::Variant idGancheira;
    short atualizaLoteAbate = 0;
    QString nomeTerminal;
    ListaLoteAbate listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    PainelConfirmacao* pnlConfirmaPesagem = nullptr;
    QObject* TimerConfirmaPesagem = nullptr;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    std::shared_ptr<const std::vector<db::Variant>> Q_EtiquetaInterna;
    QString rastreabilidade;
    std::shared_ptr<const std::vector<ParametroAdicional>> Q_ParametrosAdicionais;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    db::Variant idRecepcaoOrigem;
    db::Variant idRastreioOrigem;
};

} // namespace labels
