#pragma once

#include "rules/numero_caixa.h"
#include "station/ciclo/contexto_producao.h"
#include "station/ciclo/processador_turno.h"

#include <QDate>
#include <functional>
#include <optional>
#include <utility>

namespace db {
class Query;
class Transaction;
} // namespace db

namespace station {

class StationContext;
class EtiquetasCiclo;
class SeparacaoLote;
struct CamposLeitura;
struct ConsultasThread;

// The production cycle's checks and recording of one box, on the reading thread: the
// reading is cut into fields and checked against the pre-label, the line, the production
// order and the product's limits; an accepted box is booked (entry lot, production-log
// row), a rejected one gets its production-log row with the error text. The writes of a
// turn are one transaction on the shared connection, committed before any label is asked
// for.
// The production day at the server time `agoraServidor` (a day count): the day before
// while the transaction time ("HH24:MI") is earlier than the day's start hour.
QDate diaProducao(double agoraServidor, const QString& horaInicioDia, const QString& horaTransacao);

class CicloProducao final : public ProcessadorTurno {
public:
    // Server date and time as a day count (library::DataHoraServidor).
    using RelogioServidor = std::function<double()>;

    // etiquetas and separacao may be null: the label steps and the lot separation are
    // then skipped (their monitor lines are still written).
    CicloProducao(StationContext& contexto, ConsultasThread& consultas,
                  RelogioServidor relogio = {}, EtiquetasCiclo* etiquetas = nullptr,
                  SeparacaoLote* separacao = nullptr);
    ~CicloProducao() override;

    void ZeraVariaveis() override;
    void setUtilizaRendimento(const db::Variant& valor) override;
    void setIdioma(double idioma) override;
    // ResultadoTurno::aceita is true when the box was booked; erro is not empty when the
    // turn ended through the rejection path (also after a booked box whose label failed).
    ResultadoTurno processar(CamposLeitura& campos) override;

    const ContextoProducao& caixa() const { return caixa_; }

    // Resolves the box's order, item, limits, tares and dates from the product code.
    void BuscaProduto(const QString& codigo, CamposLeitura& campos);
    // The production day, slaughter date and printed date of the box.
    void CalculaDatasProducao(CamposLeitura& campos);
    // Concludes the box's order item once its booked quantity reaches the quantity asked.
    void VerificaQuantidadeProduzida();
    // The product's standard net weight; 0 when there is none. Never raises.
    double SugerePesoPadrao(const db::Variant& codigoProduto);

private:
    // What the cycle reads from the window's queries, taken outside the turn's
    // transaction (the window's lock is never taken while the connection's is held).
    struct Janela {
        double codigo_empresa = 0;
        double id_processo = 0;
        double almoxarifado_processo = 0;
        db::Variant producao;
        db::Variant sif;
        QString hora_inicio_dia;
        QString hora_transacao;
        double tara_carretilha = 0;
        double tara_gancheira = 0;
    };
    void lerJanela(bool reabrirParametros);
    // The box's fields of the turn's result, once its row is written.
    void descreverCaixa(const CamposLeitura& campos, ResultadoTurno& resultado) const;

    bool verificar(CamposLeitura& campos, std::optional<db::Transaction>& transacao);
    // verificar, run once more when another station's transaction made the server roll
    // this one back (a deadlock, a serialization failure).
    bool verificarRepetindoConflito(CamposLeitura& campos,
                                    std::optional<db::Transaction>& transacao);
    void verificarPreEtiqueta(CamposLeitura& campos);
    void verificarPeso(CamposLeitura& campos);
    void definirOrigemEAlmoxarifado();
    // Books the box and commits the turn's transaction with its production-log row.
    void gravarCaixa(CamposLeitura& campos, db::Transaction& transacao);
    // Writes the rejected box's production-log row under `chave` and commits.
    QString rejeitarCaixa(CamposLeitura& campos, double chave, db::Transaction& transacao);
    // Check C5: the pre-label already has a booking.
    bool caixaJaUtilizada(double preEtiqueta);
    // VerificaQuantidadeProduzida in two halves, for the booking that reads the quantity
    // in the round trip of the entry lot's insert.
    void prepararQuantidadeProduzida(db::Query& q) const;
    void concluirItemProduzido(const db::Query& q);
    // Inside the rejection's transaction: takes back the booking of a box whose label did
    // not come out (entry lot deleted with the reason "04-Falha na impressão", recorded by
    // the delete trigger; the booking's row deleted).
    void desfazerReserva(CamposLeitura& campos);

    void BuscaOrdemProducao(const QString& codigo, CamposLeitura& campos);
    void BuscaPrioridadeOP(CamposLeitura& campos);
    void CalculaTara();
    void verificarControlePecas();
    // The candidate orders of `origem` become the session's list, then Q_OrdemProducao
    // is read from it.
    void buscarOrdemEntreCandidatas(db::Query& origem);

    double agora() const;

    StationContext& contexto_;
    ConsultasThread& q_;
    RelogioServidor relogio_;
    EtiquetasCiclo* etiquetas_;
    SeparacaoLote* separacao_;
    ContextoProducao caixa_;
    Janela janela_;
    // No store came from the process or the line, and no order was held yet: the box's
    // own order gives it once it is found.
    bool almoxarifadoDaOrdem_ = false;
    // The species of the production movement type, by that type, read once per run (the
    // cycle lives as long as its run).
    std::optional<std::pair<db::Variant, QString>> especieMovimento_;
    // The line's factory code and its company's box-number settings, read once per run.
    std::optional<rules::ConfiguracaoNumeroCaixa> configuracaoNumeroCaixa_;
};

} // namespace station
