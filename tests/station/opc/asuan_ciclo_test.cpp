// An "Asuan" line run by the station's reading thread: the conveyor simulator presents
// boxes through the real "WTClient.DLL", the cycle hands each box once to the turn
// processor, the handshake goes through the main thread, and the run's end disconnects.
#include "asuan_fixture.h"
#include "station/ciclo/processador_turno.h"
#include "station/controle/execucao_estacao.h"
#include "station/preparacao_estacao.h"
#include "station/thread/fabrica_entradas.h"
#include "station/thread/t_thread_leitura.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared by the reading thread, which appends, and the test's thread, which polls; both take the
// mutex around the list.
struct Processadas {
    std::mutex mutex;
    QStringList leituras;
};

// Stands in for the turn processor: it records what the cycle hands over and does no turn
// processing.
class ProcessadorRegistrado final : public station::ProcessadorTurno {
public:
    explicit ProcessadorRegistrado(Processadas& p)
        : p_(p) {}
    void ZeraVariaveis() override {}
    void setUtilizaRendimento(const db::Variant&) override {}
    void setIdioma(double) override {}
    // Records "reading|error", so a box taken without an error ends in a bare "|". The turn
    // succeeds exactly when vERRO is empty.
    station::ResultadoTurno processar(station::CamposLeitura& campos) override {
        std::lock_guard trava(p_.mutex);
        p_.leituras << campos.FRetorno.texto + u'|' + campos.vERRO;
        return {campos.vERRO.isEmpty(), campos.vERRO};
    }

private:
    Processadas& p_;
};

using AsuanCiclo = testing_support::AsuanTest;

TEST_F(AsuanCiclo, TheReadingThreadTakesEachPresentedBoxOnceAndDisconnectsAtTheEnd) {
    const QString caixa1 = QStringLiteral("0000001234000000001R1 05%12500g");
    const QString caixa2 = QStringLiteral("0000004564000000002R1 03%9870g");
    // With this fault, the two queued boxes make the four presentations awaited below, while just
    // two readings may reach the processor.
    esteira->setFault(sim::OpcFault::Duplicate);
    esteira->queueBox(caixa1.toStdString());
    esteira->queueBox(caixa2.toStdString());

    Processadas processadas;
    station::ServicosLeitura servicos;
    servicos.equipamentos.registrar(
        station::TipoEquipamento::Asuan, [](const station::OrigemEquipamento& o) {
            return station::criarEntradaAsuan(o.contexto, o.consultas, o.campos,
                                              testing_support::pastaWTClient());
        });
    // The lambda keeps a reference to the list, which is declared before the services and the run
    // and is therefore destroyed after them.
    servicos.processador = [&](station::StationContext&, station::ConsultasThread&) {
        return std::make_unique<ProcessadorRegistrado>(processadas);
    };
    ASSERT_TRUE(station::escolherLinha(*contexto, linhaAsuan));
    auto run = std::make_unique<station::ExecucaoEstacao>(
        contexto, std::make_unique<station::TThreadLeitura>(contexto, servicos));
    // The spy is attached before Start so that an early end of the run is not missed.
    QSignalSpy fim(run.get(), &station::ExecucaoEstacao::OnTerminate);
    run->Start();

    // The wait must run the event loop, since a blocked main thread would hold up the handshake
    // and no second box would come.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::lock_guard trava(processadas.mutex);
            return processadas.leituras.size() >= 2;
        },
        10000));
    // The repeat of the second box is presented once it is acknowledged; it must not come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return esteira->boxesPresented() == 4; }, 5000));
    // A reading that must not come cannot be awaited, so the cycle gets a fixed time in which a
    // wrongly taken repeat would show up.
    QTest::qWait(300);
    run->Terminate();
    ASSERT_TRUE(fim.wait(5000));
    {
        std::lock_guard trava(processadas.mutex);
        EXPECT_EQ(processadas.leituras, (QStringList{caixa1 + u'|', caixa2 + u'|'}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return esteira->connectionCount() == 0; }, 5000));
    // The journal is read after the connection count reaches zero, when the closing entries are
    // already in it.
    const std::vector<std::string> journal = esteira->journal();
    // Stops the test before size() - 2, which would wrap around on a shorter journal.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.back(), "BYE");
    EXPECT_EQ(journal[journal.size() - 2], "UNGROUP");
    EXPECT_TRUE(novasLinhasProducao().isEmpty());
}

} // namespace
