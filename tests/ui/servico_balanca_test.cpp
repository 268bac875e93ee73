/*
 * Drives the scale service window against a simulated scale on a pseudo-terminal mapped to COM5.
 * One test walks the whole path: a capture refused while the station runs, a real capture to a
 * file, then replays of that file under other settings. The simulator and the port map must be in
 * place before the capture starts.
 */
#include "devices/port_names.h"
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "support/equipamento_demo.h"
#include "support/test_database.h"
#include "ui/station/tf_servico_balanca.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScaleServiceWindow : public testing_support::DatabaseTest {
protected:
    void TearDown() override {
        // The port map outlives the window, so it is emptied to keep COM5 from pointing at a
        // closed terminal in later tests.
        devices::setPortMap(QString());
        DatabaseTest::TearDown();
    }
};

// Service staff capture line 5's serial scale from the window and see its replay; with the
// station running the port is the station's and nothing is opened.
TEST_F(ScaleServiceWindow, CapturesTheWorkstationsScaleAndShowsItsReplay) {
    sim::PseudoTerminal linha;
    ASSERT_TRUE(linha.isValid());
    sim::ScaleSimulator balanca;
    testing_support::configurarBalancaDemo(balanca, 8.25);
    balanca.addLine(&linha);
    balanca.start();
    devices::setPortMap("COM5=" + linha.devicePath());

    // The window gets a callback that reads this variable by reference, so changing it below is
    // enough to let the next click through.
    bool emExecucao = true;
    ui::TF_ServicoBalanca janela(testing_support::servicosSuite(), QStringLiteral("ESTACAO-DEMO-5"),
                                 [&] { return emExecucao; });
    QTemporaryDir pasta;
    janela.edtArquivo->setText(pasta.filePath(QStringLiteral("b.captura")));
    janela.spnSegundos->setValue(1);

    janela.btnCapturar->click();
    EXPECT_EQ(janela.lblSituacao->text(),
              QStringLiteral("Pare a estação antes de capturar a balança."));
    EXPECT_TRUE(janela.btnCapturar->isEnabled());

    emExecucao = false;
    // The spy must exist before the click, or an early signal would be lost.
    QSignalSpy terminada(&janela, &ui::TF_ServicoBalanca::capturaTerminada);
    janela.btnCapturar->click();
    EXPECT_FALSE(janela.btnCapturar->isEnabled());
    ASSERT_TRUE(terminada.wait(15000)) << janela.lblSituacao->text().toStdString();
    EXPECT_TRUE(janela.lblSituacao->text().contains(QStringLiteral("bytes gravados em")))
        << janela.lblSituacao->text().toStdString();
    EXPECT_TRUE(janela.mmResultado->toPlainText().contains(QStringLiteral("peso 8,250 estável")))
        << janela.mmResultado->toPlainText().toStdString();

    // Replays the same file without a new capture: the weight turning from 8,250 into 0,000 shows
    // that the typed settings reach the replay.
    janela.edtAjustes->setText(QStringLiteral("TamanhoString=2; NumeroDecimais=0"));
    janela.btnReproduzir->click();
    EXPECT_TRUE(janela.mmResultado->toPlainText().contains(QStringLiteral("peso 0,000 estável")))
        << janela.mmResultado->toPlainText().toStdString();
    janela.edtAjustes->setText(QStringLiteral("Nada=1"));
    janela.btnReproduzir->click();
    EXPECT_TRUE(janela.mmResultado->toPlainText().startsWith(
        QStringLiteral("Parâmetro de balança desconhecido")));
}

} // namespace
