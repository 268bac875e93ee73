/*
 * Drives the station window through start, stop, timed restart and failure, with reading threads
 * that record what is done to them. Tests set the database, comportamento or ajustes before
 * abrir(), start with iniciar(), and then compare the window's controls with the record from
 * registro(), numbered by order of creation. Window changes made by a click are checked at once,
 * while whatever a thread does is awaited with qWaitFor, which also keeps the window's events
 * running.
 */
#include "library/database_functions.h"
#include "library/library_globals.h"
#include "library/settings.h"
#include "linha_de_teste.h"
#include "station/modelos_dispositivos.h"
#include "support/test_database.h"
#include "ui/library/station_opening.h"
#include "ui/station/campo_data.h"
#include "ui/station/producao_grid_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testing_support::JanelaTest;
using ui::TF_ProducaoAutomatizada;

class StationRun : public JanelaTest {
protected:
    // The button toggles and its caption names the next action, so "Parar" means a run is on. Call
    // this only on a stopped station; on a running one the click would stop it and the check would
    // fail.
    void iniciar() {
        janela->btnInicioClick();
        ASSERT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
    }
    bool fechaBotao() const { return janela->windowFlags().testFlag(Qt::WindowCloseButtonHint); }
};

TEST_F(StationRun, StartingCreatesAndStartsAThreadAndLocksTheChoices) {
    exec("update norva.config_norva set utiliza_rendimento = 1");
    abrir();
    iniciar();
    ASSERT_EQ(threadsCriadas(), 1);
    const auto r = registro(0);
    // The body runs on its own thread, so its start is polled through an atomic flag instead of
    // being expected right after the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r->corpoIniciado.load(); }, 5000));
    EXPECT_EQ(r->zeradas, 1);
    EXPECT_EQ(r->rendimento.toInteger(), 1);
    EXPECT_EQ(r->idioma, 0);
    EXPECT_EQ(corpoAtual(), r->corpo.load());
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Aguardando a pesagem..."));
    EXPECT_TRUE(janela->TimerThread->isActive());
    // 1,500,000 ms are 25 minutes, the interval in force when the test gives no settings of its
    // own.
    EXPECT_EQ(janela->TimerThread->interval(), 1'500'000);
    EXPECT_FALSE(janela->DBLookupComboBox1->isEnabled());
    EXPECT_FALSE(janela->cxDateEdit1->isEnabled());
    EXPECT_FALSE(janela->contexto().vErroThread);
}

TEST_F(StationRun, AMissingYieldSettingGivesTheThreadZero) {
    exec("delete from norva.config_norva");
    abrir();
    iniciar();
    const db::Variant rendimento = registro(0)->rendimento;
    // Checked apart from the value, so that a null converting to 0 cannot pass for the zero the
    // thread must receive.
    EXPECT_FALSE(rendimento.isNull());
    EXPECT_EQ(rendimento.toInteger(), 0);
}

TEST_F(StationRun, WhileRunningTheWindowCannotBeClosed) {
    abrir();
    EXPECT_TRUE(fechaBotao());
    iniciar();
    EXPECT_FALSE(fechaBotao());
    // Both ways out are tried, since Escape closes a dialog by a path that need not pass through
    // the title bar's button.
    janela->close();
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());

    janela->btnInicioClick();
    EXPECT_TRUE(fechaBotao());
    janela->close();
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(StationRun, StoppingDisconnectsAndEndsTheThreadOnceAndLogsIt) {
    abrir();
    iniciar();
    const auto r = registro(0);
    // Waits for the thread's own line, so that the stop meets a body already at work and the
    // stop's line can be expected as the last one in the log.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return janela->mmMonitorar->toPlainText().contains("Thread de teste iniciada"); },
        5000));

    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Parado"));
    EXPECT_FALSE(janela->TimerThread->isActive());
    EXPECT_TRUE(janela->DBLookupComboBox1->isEnabled());
    EXPECT_TRUE(janela->cxDateEdit1->isEnabled());
    EXPECT_EQ(r->desconexoes, 1);
    EXPECT_TRUE(r->itensEscritos.empty()); // not a conveyor line
    EXPECT_TRUE(janela->mmMonitorar->toPlainText().endsWith(": Finalizando Processo"));
    // The window shows the stop at once, but the thread ends in its own time; only after its
    // release must the window hold no pointer to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->liberado.load(); }, 5000));
    EXPECT_EQ(janela->ThreadLeitura(), nullptr);

    // A second stop finds no thread to disconnect.
    janela->ControlarProcesso(TF_ProducaoAutomatizada::Processo::Parar);
    EXPECT_EQ(r->desconexoes, 1);
}

TEST_F(StationRun, StoppingDisconnectsTheAutomationClientSocket) {
    QTcpServer controlador;
    ASSERT_TRUE(controlador.listen(QHostAddress::LocalHost));
    abrir();
    iniciar();
    QTcpSocket* cliente = janela->contexto().modelos().copiarSsClientAutomatizacao();
    cliente->connectToHost(QHostAddress::LocalHost, controlador.serverPort());
    // Listening is enough for the client to become connected; the server's side never has to take
    // the pending connection.
    ASSERT_TRUE(cliente->waitForConnected(5000));

    janela->btnInicioClick();
    EXPECT_EQ(cliente->state(), QAbstractSocket::UnconnectedState);
}

TEST_F(StationRun, StoppingAConveyorLineLowersItsHandshake) {
    comportamento.esteira = QStringLiteral("Asuan");
    abrir();
    iniciar();
    janela->btnInicioClick();
    const auto r = registro(0);
    std::lock_guard lock(r->mutex);
    // Exactly one write, item 98 set to "0". Without a conveyor the same stop leaves this list
    // empty, as the test of the plain stop checks.
    ASSERT_EQ(r->itensEscritos.size(), 1u);
    EXPECT_EQ(r->itensEscritos[0], std::make_pair(98, QStringLiteral("0")));
}

TEST_F(StationRun, AFailedCreationLeavesTheStationStopped) {
    comportamento.falharCriacao = true;
    abrir();
    janela->btnInicio->click(); // shown to the operator, not thrown out of the event loop
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);
    EXPECT_FALSE(janela->TimerThread->isActive());
    EXPECT_EQ(janela->ThreadLeitura(), nullptr);
    // Called directly, the handler lets the error out to its caller; through the button's click
    // above, the same failure did not leave the event handling.
    EXPECT_THROW(janela->btnInicioClick(), library::LibraryError);
}

TEST_F(StationRun, TheTimerRestartsARunningStationWithANewThread) {
    library::StationSettings s;
    // 100 ms bring the restart within the test's patience. The window has the interval as soon as
    // it is opened, so the settings are given before abrir().
    s.restartIntervalMs = 100;
    ajustes = s;
    abrir();
    EXPECT_EQ(janela->TimerThread->interval(), 100);
    iniciar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsCriadas() == 2; }, 5000));
    const auto primeira = registro(0);
    const auto segunda = registro(1);
    // The periodic restart cuts nothing short: the first run ended between its turns and
    // closed its own devices; the next one was made only then.
    EXPECT_EQ(primeira->desconexoes, 0);
    EXPECT_TRUE(primeira->corpoTerminou.load());
    EXPECT_TRUE(QTest::qWaitFor([&] { return primeira->liberado.load(); }, 5000));
    // The first thread's end does not stop, restart or forget its successor's run, nor
    // show the stopped state over it.
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
    EXPECT_NE(janela->edtprogresso->text(), QStringLiteral("Parado"));
    EXPECT_NE(janela->edtprogresso->palette().color(QPalette::Text), QColor(Qt::red));
    // The current body must be the second run's: the late end of the first must not clear what now
    // belongs to its successor.
    EXPECT_EQ(corpoAtual(), segunda->corpo.load());
    EXPECT_FALSE(segunda->liberado);
    EXPECT_TRUE(janela->TimerThread->isActive());
    EXPECT_EQ(segunda->desconexoes, 0);
}

TEST_F(StationRun, TheTimerNeverStartsAStoppedStation) {
    library::StationSettings s;
    s.restartIntervalMs = 50;
    ajustes = s;
    abrir();
    iniciar();
    janela->btnInicioClick();
    const int criadas = threadsCriadas();
    EXPECT_FALSE(janela->TimerThread->isActive());
    // 300 ms cover six intervals of 50 ms, so a timer left running would have created another
    // thread by now.
    QTest::qWait(300);
    EXPECT_EQ(threadsCriadas(), criadas);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
}

TEST_F(StationRun, AThreadThatStopsOnAnErrorStopsTheStationShowingWhy) {
    comportamento.terminarComErro = true;
    abrir();
    iniciar();
    const auto r = registro(0);
    // Waiting for the release lets the window handle the thread's end before its controls are
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->liberado.load(); }, 5000));
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Parado: falha de teste"));
    EXPECT_EQ(janela->edtprogresso->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(janela->TimerThread->isActive());
    EXPECT_EQ(janela->ThreadLeitura(), nullptr);
    EXPECT_EQ(r->desconexoes, 0); // it had already ended
}

TEST_F(StationRun, WithTheRestartOptionAnErrorStopIsFollowedByANewRun) {
    library::StationSettings s;
    s.restartIntervalMs = 200;
    s.serviceControls = true;
    ajustes = s;
    comportamento.terminarComErro = true;
    abrir();
    janela->cbReiniciaThread->setChecked(true);
    iniciar();
    const auto r = registro(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->liberado.load(); }, 5000));
    // Still running, waiting a short moment (not the periodic restart's interval) before
    // the new run, with the reason shown.
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
    EXPECT_TRUE(janela->controlador().TimerReinicio()->isActive());
    // The text says 2 s although the periodic interval is 200 ms, which shows that the wait after
    // an error has a timer of its own.
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Reiniciando em 2 s: falha de teste"));
    EXPECT_EQ(janela->ThreadLeitura(), nullptr);
    // Changed during the 2 s wait, before the next thread is made; otherwise the second run would
    // end with the same error.
    comportamento.terminarComErro = false;
    // At least two, not exactly two: the 200 ms periodic restart may add further runs while the
    // test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsCriadas() >= 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return registro(1)->corpoIniciado.load(); }, 5000));
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
}

TEST_F(StationRun, RequestsOfTheThreadReachTheWindow) {
    abrir();
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    iniciar();
    station::StationContext& ctx = janela->contexto();
    janela->btnatualizarClick();
    exec("insert into norva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, "
         "data_criacao, mensagem_erro) values (200, 4, now(), 'ERROR_0002: Não leitura de peso na "
         "balança')");
    // The new row is already in the table, but the grid still holds what the last refresh read, so
    // this is the count before the row appears.
    const int antes = janela->gridModel()->rowCount();
    // join() blocks the main thread, so both requests have to return without waiting for the
    // window. The window acts on them only when qWaitFor lets its events run.
    std::thread([&] {
        ctx.definirProgresso(QStringLiteral("Lendo Peso..."));
        ctx.solicitarAtualizacao();
    }).join();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return janela->gridModel()->rowCount() == antes + 1; }, 5000));
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Lendo Peso..."));

    std::thread([&] { ctx.solicitarParada(); }).join();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return janela->btnInicio->text() == QStringLiteral("Iniciar"); }, 5000));
}

TEST_F(StationRun, MonitorLinesAreWrittenOnlyWhileMonitoring) {
    abrir();
    // Clears what opening the window wrote, so the single line expected below can only be "um";
    // "dois" comes after monitoring is switched off.
    janela->mmMonitorar->clear();
    janela->Monitoragem(QStringLiteral("um"));
    janela->cbMonitorar->setChecked(false);
    janela->Monitoragem(QStringLiteral("dois"));
    const QStringList linhas = janela->mmMonitorar->toPlainText().split(u'\n');
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral(": um")));
}

} // namespace

namespace {

// LibExit while a station runs: the open window goes, and with it every run it started,
// stopped and joined before LibExit returns, so no reading thread outlives the library.
TEST_F(StationRun, LibExitStopsAndJoinsTheRunsOfTheWindowsLeftOpen) {
    ui::registrarJanelaProducaoAutomatizada();
    // The fixture's factory is passed in, so the threads of this window are recorded although it
    // was not opened with abrir().
    ASSERT_TRUE(ui::abrirProducaoAutomatizada(testing_support::servicosSuite(),
                                              ui::janelaProducaoAutomatizada(fabrica()), false));
    QPointer<TF_ProducaoAutomatizada> aberta;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* j = qobject_cast<TF_ProducaoAutomatizada*>(w))
            aberta = j;
    }
    ASSERT_TRUE(aberta);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(aberta.data()));
    aberta->btnInicioClick();
    // A timer restart: the replaced run ends between turns and the new one follows.
    aberta->TimerThreadTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadsCriadas() == 2; }, 5000));
    // Both bodies must have started, or the end flags checked after the library's exit would say
    // nothing about runs that were really under way.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(QTest::qWaitFor([&] { return registro(i)->corpoIniciado.load(); }, 5000));

    library::destruirObjetosGlobais();

    // Nothing is awaited from here on: the window, the bodies and the threads must all be finished
    // when the call returns.
    EXPECT_TRUE(aberta.isNull());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(registro(i)->corpoTerminou) << "run " << i << " outlived LibExit";
        EXPECT_TRUE(registro(i)->liberado.load());
    }
}

} // namespace
