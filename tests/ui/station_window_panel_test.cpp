#include "devices/port_setup.h"
#include "library/settings.h"
#include "station/cor_mensagem.h"
#include "station/leitura/dispositivos_execucao.h"
#include "station/station_context.h"
#include "support/test_database.h"
#include "torfresma_simulator.h"
#include "ui/station/painel_estado.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

namespace {

using station::IndicadorDispositivo;

// The operator's panel on a real "Torfresma" line of the demo plant: the window's own
// reading thread, the controller simulated on a local port, the labels to a file.
class PainelNaLinha : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The printer's port becomes a file path inside the temporary folder, so labels land in a
        // file that goes away with the fixture.
        exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                            "where estacao = 'ESTACAO-DEMO'")
                 .arg(pasta.filePath(QStringLiteral("etiquetas.zpl"))));
        porta = linhaNumaPortaLivre(3);
        // The environment variable belongs to the whole process, so its former value is kept for
        // TearDown. The name set here is the station whose row was updated above.
        clienteAnterior = qgetenv("ClientName");
        qputenv("ClientName", "ESTACAO-DEMO");
        // The operator's view: no service controls.
        servicosJanela = std::make_unique<library::Servicos>(testing_support::conexaoSuite(),
                                                             library::StationSettings{});
        janela = std::make_unique<ui::TF_ProducaoAutomatizada>(*servicosJanela);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        const int indice =
            janela->DBLookupComboBox1->findText(QStringLiteral("Linha 3 - Esteira Torfresma"));
        ASSERT_GE(indice, 0);
        // Setting the index does not emit activated(), which Qt keeps for a choice made by the
        // user. The signal is therefore emitted by hand, so the window reacts as it would to an
        // operator.
        janela->DBLookupComboBox1->setCurrentIndex(indice);
        emit janela->DBLookupComboBox1->activated(indice);
    }

    void TearDown() override {
        // The click toggles between start and stop, so it is made only while a run is active;
        // otherwise it would start one. The window can be null when SetUp failed early.
        if (janela && janela->controlador().executando())
            janela->btnInicioClick();
        // The window was built on a reference to the services, so it has to go before them.
        janela.reset();
        qputenv("ClientName", clienteAnterior);
        servicosJanela.reset();
        DatabaseTest::TearDown();
    }

    // An ASSERT inside a helper returns only from the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void iniciar() {
        janela->btnInicioClick();
        controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 60000));
    }

    QString caixa(const QByteArray& leitura) {
        // Counted before the box is presented; counting afterwards could include a quick answer
        // and then wait for one that never comes. On a timeout the text returned starts with
        // neither "200:" nor "400:", so the caller's check fails and names the cause.
        const int respostas = int(controlador.answers().size());
        controlador.present(leitura);
        if (!QTest::qWaitFor([&] { return controlador.answers().size() > respostas; }, 60000))
            return QStringLiteral("(sem resposta)");
        // The panel hears of the box through the main thread's event loop.
        QTest::qWait(50);
        return controlador.answers().last();
    }

    // Gives null for an unknown name. The tests look the indicator up again after each wait
    // instead of holding the pointer while events change the state.
    const IndicadorDispositivo* indicador(const QString& nome) const {
        for (const IndicadorDispositivo& i : janela->situacao().indicadores())
            if (i.nome == nome)
                return &i;
        return nullptr;
    }

    QColor fundo(QLabel* rotulo) const { return rotulo->palette().color(QPalette::Window); }

    void salvar(const QString& nome, const QSize& tamanho) {
        // The window leaves any maximized state first, so that the resize takes effect, and the
        // events are processed so that the layout is done before the picture is taken. A window
        // whose minimum size exceeds the one asked for stays larger and fails the size check.
        janela->setWindowState(Qt::WindowNoState);
        janela->resize(tamanho);
        QCoreApplication::processEvents();
        const QImage imagem = janela->grab().toImage();
        ASSERT_EQ(imagem.size(), tamanho);
        // Every text of the panel shows whole, wrapped where the column is narrow: nothing
        // an operator needs is cut at this size.
        ui::PainelEstado* painel = janela->pnEstado;
        QList<QLabel*> rotulos{painel->lblCaixa, painel->lblResultado, painel->lblDia,
                               painel->lblTurno};
        rotulos += painel->pnDispositivos->findChildren<QLabel*>();
        for (QLabel* l : rotulos) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width()))
                << l->text().toStdString() << " at " << tamanho.width();
            EXPECT_LE(l->geometry().right(), painel->contentsRect().right() + 1);
            // Wrapping breaks a text between words, so a label can be tall enough and still cut a
            // single long word. Each word is therefore measured against the label's width on its
            // own.
            for (const QString& palavra : l->text().split(u' '))
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(palavra))
                    << palavra.toStdString() << " at " << tamanho.width();
        }
        // With the variable unset no picture is written and only the layout checks count.
        const QString destino = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (!destino.isEmpty())
            EXPECT_TRUE(imagem.save(QDir(destino).filePath(nome)));
    }

    QTemporaryDir pasta;
    quint16 porta = 0;
    QByteArray clienteAnterior;
    // Declared before the window, so that implicit destruction, in reverse order, also removes the
    // window first.
    std::unique_ptr<library::Servicos> servicosJanela;
    std::unique_ptr<ui::TF_ProducaoAutomatizada> janela;
    sim::TorfresmaSimulator controlador;
};

TEST_F(PainelNaLinha, ShowsTheLastBoxAndCountsEachResultOnce) {
    // The plant may already have rows for today, so the count before the run is the base for the
    // comparison at the end.
    const int doDiaAntes =
        scalar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                              "where data_criacao::date = current_date "
                              "and id_linha_producao = 3"))
            .toInt();
    ASSERT_NO_FATAL_FAILURE(iniciar());
    ui::PainelEstado* painel = janela->pnEstado;

    // The frame carries product 100102, pre-label 3000000021 and a weight of 25900 g: after the
    // leading 000 come the six digits of the product and the ten of the pre-label, which the label
    // below shows in the opposite order.
    ASSERT_EQ(caixa("0001001023000000021R1 03%25900g"), QStringLiteral("200: Transação OK"));
    EXPECT_TRUE(painel->lblCaixa->text().startsWith(QStringLiteral("3000000021  ·  100102  ·  ")))
        << painel->lblCaixa->text().toStdString();
    EXPECT_TRUE(painel->lblCaixa->text().endsWith(QStringLiteral(" kg")));
    EXPECT_EQ(painel->lblResultado->text(), QStringLiteral("Registrada - Gerado Lote Entrada"));
    EXPECT_EQ(fundo(painel->lblResultado), QColor(0, 128, 0));
    // The large type keeps every digit of the pre-label readable.
    EXPECT_GT(painel->lblCaixa->font().pointSize(), janela->cxGrid1->font().pointSize());

    // A new pre-label with the same product at 45000 g, so the weight is what gets it refused.
    ASSERT_TRUE(caixa("0001001023000000022R1 03%45000g").startsWith(QStringLiteral("400: ")));
    EXPECT_EQ(painel->lblResultado->text(),
              QStringLiteral("Rejeitada - ERROR_0009: Peso acima do permitido"));
    EXPECT_EQ(fundo(painel->lblResultado), station::corERROR_9999);
    // The first frame again, unchanged. It was accepted once, so the refusal comes from the
    // pre-label being registered already, and it has a colour of its own.
    ASSERT_TRUE(caixa("0001001023000000021R1 03%25900g").startsWith(QStringLiteral("400: ")));
    EXPECT_EQ(fundo(painel->lblResultado), station::corERROR_0005);

    // Three boxes, counted from their results: the day's rows of the line, once each.
    const auto& dia = janela->situacao().contagem().totaisDia();
    EXPECT_EQ(dia.total(),
              scalar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                    "where data_criacao::date = current_date "
                                    "and id_linha_producao = 3"))
                  .toInt());
    // With 5 rows before the run the total has to be 8: rejected boxes count as well as the
    // registered one, and none counts twice.
    EXPECT_EQ(dia.total(), doDiaAntes + 3);
    // The shift's total is expected to be exactly 3, with nothing added from the day's earlier
    // rows.
    EXPECT_EQ(janela->situacao().contagem().totaisTurno().total(), 3);
    // The tooltip splits the total by error code; the one under 0009 is the 45000 g box.
    EXPECT_TRUE(painel->lblDia->toolTip().contains(QStringLiteral("0009: 1")))
        << painel->lblDia->toolTip().toStdString();
    const IndicadorDispositivo* impressora = indicador(station::SituacaoLinha::kImpressora);
    ASSERT_NE(impressora, nullptr);
    EXPECT_EQ(impressora->estado, IndicadorDispositivo::Estado::Ativo);
    EXPECT_TRUE(impressora->ultimoSinal.isValid());
    ASSERT_NE(painel->indicador(station::SituacaoLinha::kBancoDeDados), nullptr);
    // The log service staff may open has the box's journal line.
    EXPECT_TRUE(janela->mmMonitorar->toPlainText().contains(
        QStringLiteral("caixa linha=3 pre_etiqueta=3000000022 produto=100102")));

    // Taken after the boxes, so the layout is checked with real texts in the labels, at a wide and
    // a narrow size.
    ASSERT_NO_FATAL_FAILURE(salvar(QStringLiteral("station-panel-1280x720.png"), {1280, 720}));
    ASSERT_NO_FATAL_FAILURE(salvar(QStringLiteral("station-panel-1024x600.png"), {1024, 600}));
}

// A lost database session stops the run: the panel keeps the reason until the next start,
// the database's indicator shows the failure, the failure's row is counted.
TEST_F(PainelNaLinha, AFailureStopShowsItsReasonUntilTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(iniciar());
    ASSERT_EQ(caixa("0001001023000000023R1 03%25900g"), QStringLiteral("200: Transação OK"));
    // The window runs on the host's session, which the server ends.
    exec(QStringLiteral("select pg_terminate_backend(%1)").arg(PQbackendPID(session())));
    // The first box after the session's end is still answered, with a refusal, and the run then
    // stops without a click.
    EXPECT_TRUE(caixa("0001001023000000024R1 03%25900g").startsWith(QStringLiteral("400: ")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !janela->controlador().executando(); }, 30000));
    QTest::qWait(50);
    ui::PainelEstado* painel = janela->pnEstado;
    EXPECT_TRUE(painel->lblParada->text().startsWith(QStringLiteral("Última parada (")))
        << painel->lblParada->text().toStdString();
    // The label reads "Última parada (...): reason". Taking everything from the first "): "
    // onwards gives the whole reason, even if the reason contains that separator itself.
    EXPECT_EQ(painel->lblParada->text().section(QStringLiteral("): "), 1),
              janela->contexto().motivoFalha());
    // Two empty texts would also compare equal above, so the reason must be shown to exist.
    EXPECT_FALSE(janela->contexto().motivoFalha().isEmpty());
    const IndicadorDispositivo* banco = indicador(station::SituacaoLinha::kBancoDeDados);
    ASSERT_NE(banco, nullptr);
    EXPECT_EQ(banco->estado, IndicadorDispositivo::Estado::Falha);
    EXPECT_TRUE(painel->lblResultado->text().startsWith(QStringLiteral("Rejeitada - ERROR_9999")))
        << painel->lblResultado->text().toStdString();

    // The run ended by itself, so this click starts a new one, and the start clears the old
    // reason. The next click stops it and leaves the operator's own reason.
    janela->btnInicioClick();
    ASSERT_TRUE(janela->controlador().executando());
    EXPECT_TRUE(painel->lblParada->text().isEmpty());
    janela->btnInicioClick();
    EXPECT_EQ(painel->lblParada->text().section(QStringLiteral("): "), 1),
              QStringLiteral("parado pelo operador"));
}

// A device of the run that goes down and comes back: its indicator follows, with the time
// of its last sign of life, and the service staff's log has a line for each change.
TEST_F(PainelNaLinha, ADeviceThatGoesDownAndComesBackIsShownAsItIs) {
    ASSERT_NO_FATAL_FAILURE(iniciar());
    QTcpServer balanca;
    ASSERT_TRUE(balanca.listen(QHostAddress::LocalHost));
    const quint16 portaBalanca = balanca.serverPort();
    auto* socket = new QTcpSocket;
    // The object name is the first part of the indicator's name, followed by the address and port
    // in brackets.
    socket->setObjectName(QStringLiteral("ssClientBalanca"));
    devices::ConectarSocket(socket, QStringLiteral("127.0.0.1"), portaBalanca);
    ASSERT_TRUE(socket->waitForConnected(5000));
    ASSERT_TRUE(balanca.waitForNewConnection(5000));
    QTcpSocket* lado = balanca.nextPendingConnection();
    auto dispositivos = std::make_unique<station::DispositivosExecucao>();
    dispositivos->guardar(socket);
    dispositivos->manterAberto(socket, janela->contexto());
    const QString nome = QStringLiteral("ssClientBalanca (127.0.0.1:%1)").arg(portaBalanca);
    // The later lookups use the indicator without a null check, so the test goes on only once it
    // exists.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return janela->pnEstado->indicador(nome) != nullptr; }, 5000));
    EXPECT_EQ(indicador(nome)->estado, IndicadorDispositivo::Estado::Ativo);
    const QDateTime primeiroSinal = indicador(nome)->ultimoSinal;
    EXPECT_TRUE(primeiroSinal.isValid());

    // Down: the scale's side goes away and nothing listens any more.
    balanca.close();
    // The listener is closed before the connection is cut. In the other order the station could
    // reconnect at once and the failure might never be seen.
    lado->abort();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return indicador(nome)->estado == IndicadorDispositivo::Estado::Falha; }, 10000));
    // A failure leaves the time of the last sign of life untouched, so the operator sees since
    // when the device has been silent.
    EXPECT_EQ(indicador(nome)->ultimoSinal, primeiroSinal);
    EXPECT_TRUE(janela->pnEstado->indicador(nome)->text().contains(QStringLiteral("com falha")));
    EXPECT_TRUE(janela->mmMonitorar->toPlainText().contains(
        QStringLiteral("dispositivo_caiu dispositivo=\"%1\"").arg(nome)));

    // Back: the station reconnects by itself.
    ASSERT_TRUE(balanca.listen(QHostAddress::LocalHost, portaBalanca));
    // The listener came back on the same port, which is part of the indicator's name; on another
    // port this lookup would not describe the same device.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return indicador(nome)->estado == IndicadorDispositivo::Estado::Ativo; }, 15000));
    EXPECT_GT(indicador(nome)->ultimoSinal, primeiroSinal);
    EXPECT_TRUE(janela->mmMonitorar->toPlainText().contains(
        QStringLiteral("dispositivo_voltou dispositivo=\"%1\"").arg(nome)));
    // Ends before the fixture's window, whose context the devices were given.
    dispositivos.reset();
}

} // namespace
