#include "devices/port_names.h"
#include "support/equipamento_demo.h"
#include "support/test_database.h"
#include "ui/station/tf_autoteste_linha.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SelfTestWindow : public testing_support::DatabaseTest {
protected:
    void TearDown() override {
        // Runs even when an ASSERT ended the test body early, so the mapping to this test's ports
        // is not left behind for the next test of the process.
        devices::setPortMap(QString());
        DatabaseTest::TearDown();
    }
};

// Service staff check line 5 from the station window: refused while the station runs;
// stopped, every device's row is shown with its result and the label reaches the printer.
TEST_F(SelfTestWindow, ChecksTheChosenLineAndShowsTheTable) {
    testing_support::EquipamentoLinha5 linha5(8.25, "0001001015000000002R1 10%");
    ASSERT_TRUE(linha5.valido());
    devices::setPortMap(linha5.mapaPortas());
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.zpl"));
    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                        "where estacao = 'ESTACAO-DEMO-5'")
             .arg(arquivo));

    // The window asks for the running state through a callback that reads this variable, so
    // changing it later needs no new window.
    bool emExecucao = true;
    ui::TF_AutotesteLinha janela(testing_support::servicosSuite(), QStringLiteral("ESTACAO-DEMO-5"),
                                 5, QStringLiteral("Linha 5"), [&] { return emExecucao; });
    janela.spnSegundos->setValue(5);
    janela.show();
    QSignalSpy terminado(&janela, &ui::TF_AutotesteLinha::autotesteTerminado);
    janela.btnExecutar->click();
    EXPECT_EQ(janela.lblSituacao->text(), QStringLiteral("Pare a estação antes do autoteste."));
    EXPECT_EQ(janela.tblResultado->rowCount(), 0);
    EXPECT_EQ(terminado.count(), 0);

    emExecucao = false;
    // Closing the window while the check waits would free it under its own event loop.
    QTimer::singleShot(50, &janela, [&janela] { janela.close(); });
    // The click returns only after the check is over, so the signal count can be asserted directly
    // on the next line.
    janela.btnExecutar->click();
    ASSERT_EQ(terminado.count(), 1);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.lblSituacao->text(), QStringLiteral("Todos os dispositivos passaram."));
    ASSERT_EQ(janela.tblResultado->rowCount(), 3);
    QStringList dispositivos;
    for (int linha = 0; linha < 3; ++linha) {
        dispositivos << janela.tblResultado->item(linha, 0)->text();
        EXPECT_EQ(janela.tblResultado->item(linha, 3)->text(), QStringLiteral("OK"))
            << janela.tblResultado->item(linha, 4)->text().toStdString();
    }
    EXPECT_EQ(dispositivos, (QStringList{"Leitor", "Balança", "Impressora"}));
    // The 8.25 given to the demo equipment comes back with a decimal comma and three places.
    EXPECT_EQ(janela.tblResultado->item(1, 4)->text(), QStringLiteral("peso 8,250 kg estável"));
    EXPECT_TRUE(janela.btnExecutar->isEnabled());
    QFile etiqueta(arquivo);
    ASSERT_TRUE(etiqueta.open(QIODevice::ReadOnly));
    EXPECT_TRUE(etiqueta.readAll().contains("Balança (COM5 = "));
}

} // namespace
