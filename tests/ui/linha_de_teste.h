#pragma once

#include "station/controle/corpo_leitura.h"
#include "station/controle/execucao_estacao.h"
#include "station/station_context.h"
#include "support/test_database.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QPointer>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace testing_support {

// What a test reading thread did, kept apart from the thread because the thread frees
// itself when it ends.
struct RegistroThread {
    std::atomic<int> zeradas{0};
    std::atomic<int> desconexoes{0};
    std::atomic<bool> corpoIniciado{false};
    std::atomic<bool> corpoTerminou{false};
    std::mutex mutex;
    db::Variant rendimento;
    double idioma = -1;
    std::vector<std::pair<int, QString>> itensEscritos;
    // The body, and whether its run has destroyed it.
    std::atomic<station::CorpoLeitura*> corpo{nullptr};
    std::atomic<bool> liberado{false};
};

// How the next test threads behave.
struct ComportamentoThread {
    QString esteira = QStringLiteral("Serial");
    // The body ends at once the way the cycle's failure handler leaves it: error flag set,
    // restart wish taken from the restart check box.
    bool terminarComErro = false;
    // Creation raises (a station without a scale, for instance).
    bool falharCriacao = false;
};

// Stands in for the reading thread of the line equipment, which arrives with a later
// issue: it waits on the station context until it is told to stop.
class LinhaDeTeste final : public station::CorpoLeitura {
public:
    LinhaDeTeste(std::shared_ptr<station::StationContext> contexto,
                 std::shared_ptr<RegistroThread> registro, ComportamentoThread comportamento);
    ~LinhaDeTeste() override;

    void ZeraVariaveisThread() override;
    void setUtilizaRendimento(const db::Variant& valor) override;
    void setIdioma(double idioma) override;
    QString vEsteira() const override { return comportamento_.esteira; }
    void DesconectarThread() override;
    void EscreverItem(int numero, const QString& texto) override;
    void Execute(std::stop_token parada) override;

private:
    std::shared_ptr<RegistroThread> registro_;
    ComportamentoThread comportamento_;
    std::shared_ptr<station::StationContext> contexto_;
};

// A station window on a fresh copy of the demo plant, with test reading threads.
class JanelaTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window (running its show handler) and waits until it is exposed.
    void abrir();
    // Picks the line of that description in the picker, as the operator does.
    void escolherLinha(const QString& descricao);
    QColor corDoPainel() const;
    int threadsCriadas();
    std::shared_ptr<RegistroThread> registro(int indice);
    // The body of the window's current run, null when none.
    station::CorpoLeitura* corpoAtual() const;
    // Runs of the test line.
    station::FabricaCorpoLeitura fabrica();

    // The settings of the window's services (service controls shown); a test changes them
    // before abrir().
    library::StationSettings ajustes;
    // Made by abrir() on the suite's session with `ajustes`; outlives the window.
    std::unique_ptr<library::Servicos> servicosJanela;
    std::unique_ptr<ui::TF_ProducaoAutomatizada> janela;
    ComportamentoThread comportamento;

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<RegistroThread>> registros_;
};

} // namespace testing_support
