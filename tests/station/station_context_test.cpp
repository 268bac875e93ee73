/*
 * Checks the context that device handlers, a reading thread and the window share. A handler
 * replaces one field of Recepcao and counts the write, which wakes a reader blocked in
 * aguardarRecepcao(); the reader leaves with true when its predicate holds, or with false on a
 * stop or a deadline. Progress set on the main thread takes effect at once, while progress and
 * monitor lines from another thread wait for the main event loop. Operator messages go to the
 * context's own sink or else to that of the shared services.
 */
#include "devices/balanca.h"
#include "library/database_functions.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using station::Recepcao;
using station::StationContext;
using namespace std::chrono_literals;

// The context's statements need the catalog, not a session; a context can be made without one.
class StationContextTest : public ::testing::Test {
protected:
    StationContext ctx{testing_support::servicosSuite()};
};

TEST_F(StationContextTest, DeviceHandlersReplaceTheirFieldTrimmingAsEachSourceRequires) {
    // Pairing a member function with the field it fills lets one loop cover the five handlers. The
    // expected text differs by source: three trim blanks and the line end, two keep the packet as
    // received.
    struct Caso {
        void (StationContext::*handler)(const QString&);
        QString Recepcao::*campo;
        QString esperado;
    };
    const QString recebido = QStringLiteral("  0001001011000000001E1%10  \r\n");
    const Caso casos[] = {
        {&StationContext::DataPacketLeitorPacket, &Recepcao::vRetornoComPortLeitor,
         recebido.trimmed()},
        {&StationContext::DataPacketBalancaPacket, &Recepcao::vRetornoComPortBalanca,
         recebido.trimmed()},
        {&StationContext::ssClientAutomatizacaoRead, &Recepcao::vRetornossClientAutomatizacao,
         recebido.trimmed()},
        {&StationContext::ssClientBalancaRead, &Recepcao::vRetornossClientBalanca, recebido},
        {&StationContext::ssServerAutomatizacaoClientRead, &Recepcao::vRetornossServerAutomatizacao,
         recebido},
    };
    // Writing twice shows that a packet replaces the previous one instead of being appended to it.
    for (const Caso& caso : casos) {
        (ctx.*caso.handler)(QStringLiteral("anterior"));
        (ctx.*caso.handler)(recebido);
        EXPECT_EQ(ctx.ler(caso.campo), caso.esperado);
    }
    // Nothing else was touched, and every write was counted.
    EXPECT_TRUE(ctx.ler(&Recepcao::vRetornoBalancaIP).isEmpty());
    EXPECT_TRUE(ctx.ler(&Recepcao::vControleValor).isEmpty());
    // Five handlers called twice each make 10 writes; reading a field adds none.
    EXPECT_EQ(ctx.comRecepcao([](Recepcao& r) { return r.escritas; }), 10u);
}

// Scales frame their packets with control characters (STX/ETX, NUL padding, CR/LF); the
// scale handler's trim drops them, so the frame reaching the parser is the bare reading.
TEST_F(StationContextTest, FramedScalePacketsReachTheParserAsTheirBareReading) {
    struct Caso {
        const char* nome;
        QString pacote;
    };
    const Caso casos[] = {
        {"STX/ETX", QStringLiteral("\x02S012500\x03")},
        {"NUL padding", QString(QChar(0)) + QStringLiteral("S012500") + QChar(0)},
        {"CR LF", QStringLiteral("S012500\r\n")},
        {"STX and CR LF after ETX", QStringLiteral("\x02S012500\x03\r\n")},
        {"blanks and tabs", QStringLiteral(" \tS012500\t ")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ctx.DataPacketBalancaPacket(caso.pacote);
        const QString frame = ctx.ler(&Recepcao::vRetornoComPortBalanca);
        EXPECT_EQ(frame, QStringLiteral("S012500"));

        devices::TBalanca balanca;
        // Positions count from 1: S at 1 is the stable mark, and the weight takes 6 characters
        // from 2. So S012500 gives 012500, which with 3 decimals is 12.5. A control character left
        // at the front would push each position one to the right and spoil both values.
        balanca.setPosicaoCaracterEstabilizacao(1);
        balanca.setCaracterPesoEstavel(QStringLiteral("S"));
        balanca.setPosicaoInicioPeso(2);
        balanca.setTamanhoPeso(6);
        balanca.setCasasDecimaisPeso(3);
        balanca.setUtilizaEstabilizacaoBalanca(1);
        balanca.setTamanhoBuffer(7);
        balanca.processarString(frame);
        EXPECT_TRUE(balanca.StringProcessada());
        EXPECT_DOUBLE_EQ(balanca.Peso(), 12.5);
        EXPECT_TRUE(balanca.PesoEstavel());
    }
}

TEST_F(StationContextTest, AWaitingReaderWakesWhenADeviceWrites) {
    std::stop_source parada;
    auto leitor = std::async(std::launch::async, [&] {
        QString lido;
        // The predicate copies the field while examining it, so the text returned is the one that
        // ended the wait and not a packet that arrived just after.
        const bool chegou = ctx.aguardarRecepcao(parada.get_token(), [&](const Recepcao& r) {
            lido = r.vRetornoComPortLeitor;
            return !lido.isEmpty();
        });
        return std::make_pair(chegou, lido);
    });
    EXPECT_EQ(leitor.wait_for(50ms), std::future_status::timeout);
    ctx.DataPacketLeitorPacket(QStringLiteral(" 0001001011000000001E1%10 "));
    ASSERT_EQ(leitor.wait_for(5s), std::future_status::ready);
    const auto [chegou, lido] = leitor.get();
    EXPECT_TRUE(chegou);
    EXPECT_EQ(lido, QStringLiteral("0001001011000000001E1%10"));
}

TEST_F(StationContextTest, AStopRequestEndsTheWaitWithoutAReading) {
    std::stop_source parada;
    auto leitor = std::async(std::launch::async, [&] {
        return ctx.aguardarRecepcao(parada.get_token(), [](const Recepcao& r) {
            return !r.vRetornossServerAutomatizacao.isEmpty();
        });
    });
    EXPECT_EQ(leitor.wait_for(50ms), std::future_status::timeout);
    // No device writes here, so the stop alone has to wake the reader; false tells it apart from a
    // packet.
    parada.request_stop();
    ASSERT_EQ(leitor.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(leitor.get());
}

TEST_F(StationContextTest, AWaitWithADeadlineGivesUpAtIt) {
    std::stop_source parada;
    // The start is taken before the wait and the deadline derived from it, so the elapsed time
    // cannot fall below 30 ms unless the wait ends early.
    const auto inicio = StationContext::Relogio::now();
    const bool chegou = ctx.aguardarRecepcaoAte(parada.get_token(), inicio + 30ms,
                                                [](const Recepcao& r) { return r.escritas > 0; });
    EXPECT_FALSE(chegou);
    EXPECT_GE(StationContext::Relogio::now() - inicio, 30ms);
}

TEST_F(StationContextTest, ReadCompareAndClearHappenInOneStep) {
    ctx.ssServerAutomatizacaoClientRead(QStringLiteral("texto"));
    // Comparison and update share one comRecepcao() call, so a device cannot write between them.
    // vControleValor remembers the last text taken: the same text again would return an empty
    // string instead of a second reading.
    const QString tomado = ctx.comRecepcao([](Recepcao& r) {
        if (r.vRetornossServerAutomatizacao == r.vControleValor)
            return QString();
        r.vControleValor = r.vRetornossServerAutomatizacao;
        return r.vControleValor;
    });
    EXPECT_EQ(tomado, QStringLiteral("texto"));
    EXPECT_EQ(ctx.ler(&Recepcao::vControleValor), QStringLiteral("texto"));
    ctx.limpar(&Recepcao::vRetornossServerAutomatizacao);
    EXPECT_TRUE(ctx.ler(&Recepcao::vRetornossServerAutomatizacao).isEmpty());
}

TEST_F(StationContextTest, MonitorLinesFromAnotherThreadAreQueuedAndDoNotWait) {
    QSignalSpy linhas(&ctx, &StationContext::linhaMonitorada);
    ctx.monitorando = true;
    // Joining before the event loop runs would deadlock if either call waited for the main thread.
    std::thread([&] {
        ctx.Monitoragem(QStringLiteral("ZeraVariaveisThread"));
        ctx.definirProgresso(QStringLiteral("Lendo Peso..."));
    }).join(); // returns although the main thread has not run its event loop yet
    EXPECT_EQ(linhas.count(), 0);
    EXPECT_TRUE(ctx.progresso().isEmpty());

    QCoreApplication::processEvents();
    ASSERT_EQ(linhas.count(), 1);
    const QString linha = linhas.at(0).at(0).toString();
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3}: ZeraVariaveisThread$)"))
            .match(linha)
            .hasMatch())
        << linha.toStdString();
    EXPECT_EQ(ctx.progresso(), QStringLiteral("Lendo Peso..."));
}

TEST_F(StationContextTest, NothingIsLoggedWhileMonitoringIsOff) {
    QSignalSpy linhas(&ctx, &StationContext::linhaMonitorada);
    ctx.monitorando = false;
    ctx.Monitoragem(QStringLiteral("Gerando Lote Entrada"));
    QCoreApplication::processEvents();
    EXPECT_EQ(linhas.count(), 0);
}

// Keeps only the texts, in order of arrival; kind and title are dropped.
class MensagensGravadas final : public platform::OperatorMessages {
public:
    void show(Kind, const QString&, const QString& text) override { textos << text; }
    QStringList textos;
};

// A commissioning check keeps what its own devices say; the station's runs in the same
// process go on telling their operator through the services.
TEST_F(StationContextTest, AContextsOwnSinkTakesItsMessagesAndNoOtherContexts) {
    library::Servicos& servicos = testing_support::servicosSuite();
    MensagensGravadas daEstacao;
    MensagensGravadas doAutoteste;
    // The services belong to the whole suite and daEstacao to this test alone, so the former sink
    // is kept and put back before the test ends; otherwise the services would go on pointing at a
    // destroyed object.
    platform::OperatorMessages* anterior = servicos.definirMensagens(&daEstacao);
    StationContext linha{servicos};
    ctx.definirMensagens(&doAutoteste);
    ctx.mensagens().warning(QString(), QStringLiteral("leitor ausente"));
    linha.mensagens().warning(QString(), QStringLiteral("balança desligada"));
    // A null sink returns the context to the services' sink, which is why the last text lands in
    // daEstacao. It also drops the pointer to doAutoteste, which is destroyed before the fixture's
    // ctx.
    ctx.definirMensagens(nullptr);
    ctx.mensagens().warning(QString(), QStringLiteral("depois do autoteste"));
    servicos.definirMensagens(anterior);
    EXPECT_EQ(doAutoteste.textos, QStringList{QStringLiteral("leitor ausente")});
    EXPECT_EQ(daEstacao.textos, (QStringList{QStringLiteral("balança desligada"),
                                             QStringLiteral("depois do autoteste")}));
}

TEST(LinhaMonitoragem, HasTheDayMonthYearAndMillisecondsFormat) {
    // Single digits show the padding: day 7 becomes 07 and 42 milliseconds become 042.
    const QDateTime quando(QDate(2024, 3, 7), QTime(8, 5, 9, 42));
    EXPECT_EQ(station::linhaMonitoragem(quando, QStringLiteral("Refresh Atualiza Tela")),
              QStringLiteral("07/03/2024 08:05:09:042: Refresh Atualiza Tela"));
}

TEST_F(StationContextTest, RequestsFromTheMainThreadTakeEffectAtOnce) {
    QSignalSpy atualizacoes(&ctx, &StationContext::atualizacaoSolicitada);
    QSignalSpy paradas(&ctx, &StationContext::paradaSolicitada);
    ctx.definirProgresso(QStringLiteral("Parado"));
    // No event loop runs in this test, so the counts below show direct delivery.
    ctx.solicitarAtualizacao();
    ctx.solicitarParada();
    EXPECT_EQ(ctx.progresso(), QStringLiteral("Parado"));
    EXPECT_EQ(atualizacoes.count(), 1);
    EXPECT_EQ(paradas.count(), 1);
}

class StationContextDatabaseTest : public testing_support::DatabaseTest {};

TEST_F(StationContextDatabaseTest, TheCurrentLineIsTheCurrentRowOfTheLineQuery) {
    StationContext ctx{testing_support::servicosSuite()};
    // Without an open query there is no current row, and existe is false instead of an error being
    // raised.
    EXPECT_FALSE(ctx.linhaAtual().existe);
    ctx.comConsultas([](station::ConsultasJanela& c) { c.Q_Empresa.open(); });
    const station::LinhaAtual primeira = ctx.linhaAtual();
    ASSERT_TRUE(primeira.existe);
    EXPECT_EQ(primeira.descricao, QStringLiteral("Linha 1 - Esteira Asuan"));
    EXPECT_EQ(primeira.fornecedor_esteira_automat, QStringLiteral("Asuan"));

    // The pseudo-line "TODAS" is listed among the lines, by description.
    ctx.comConsultas([](station::ConsultasJanela& c) {
        // The return leaves only the lambda and keeps the cursor on the row found, which
        // linhaAtual() reads afterwards. Without a match the loop ends at eof.
        for (c.Q_Empresa.first(); !c.Q_Empresa.eof(); c.Q_Empresa.next()) {
            if (c.Q_Empresa.fieldByName(QStringLiteral("descricao")).asString() == u"TODAS")
                return;
        }
    });
    const station::LinhaAtual todas = ctx.linhaAtual();
    ASSERT_TRUE(todas.existe);
    EXPECT_EQ(todas.descricao, QStringLiteral("TODAS"));
    EXPECT_EQ(todas.id_linha_producao, 0);
    EXPECT_EQ(todas.codigo_empresa, 1);
    EXPECT_EQ(todas.imprime_etiqueta_erro.toInteger(), 1);
    EXPECT_TRUE(todas.fornecedor_esteira_automat.isEmpty());
}

} // namespace
