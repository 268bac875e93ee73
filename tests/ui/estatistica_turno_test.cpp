/*
 * Checks the shift statistics three times over the same rows: in the dialog's grids, in the print
 * preview and in the text of the PDF. The fixture stores boxes and rejections at chosen hours. The
 * test then opens the dialog from the station window and copies its figures out while it is open.
 * After the dialog has closed, those figures build the report, whose PDF must contain the same row
 * texts.
 */
#include "dialogs/relatorio.h"
#include "dialogs/tf_preview.h"
#include "linha_de_teste.h"
#include "support/pdf_tools.h"
#include "ui/station/campo_data.h"
#include "ui/station/relatorio_estatistica_turno.h"
#include "ui/station/tf_estatistica_turno.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testing_support::JanelaTest;

const QDate kDia(2026, 1, 10);

// A cell without an item becomes an empty string, so the list has one entry per column and lines
// up with the expected lists.
QStringList linhaDaTabela(const QTableWidget& tabela, int linha) {
    QStringList textos;
    for (int c = 0; c < tabela.columnCount(); ++c)
        textos << (tabela.item(linha, c) ? tabela.item(linha, c)->text() : QString());
    return textos;
}

class ShiftStatisticsWindow : public JanelaTest {
protected:
    // The times are chosen around the shift limits: 07:00, 08:00 and 09:00 fall in shift 1, while
    // 23:00 and 01:00 of the next day both fall in shift 3 of 10 January. Shift 2 stays empty.
    void SetUp() override {
        JanelaTest::SetUp();
        exec(
            R"(insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, producao)
            values (9001, 1001, 20.5, 1), (9002, 1001, 21.5, 1), (9003, 1002, 24.9, 1);
            insert into norva_pcp.producao_automatica
                (id_producao_automatica, id_linha_producao, id_lote_entrada, data_criacao, mensagem_erro)
            values (9101, 4, 9001, '2026-01-10 07:00', 'Gerado Lote Entrada'),
                   (9102, 4, 9002, '2026-01-10 08:00', 'Gerado Lote Entrada'),
                   (9103, 4, null, '2026-01-10 09:00', 'ERROR_0008: Peso abaixo do permitido'),
                   (9104, 4, 9003, '2026-01-10 23:00', 'Gerado Lote Entrada'),
                   (9105, 4, null, '2026-01-11 01:00', 'ERROR_0020: Caixa selecionada para Coleta de Amostra.'))");
    }
};

// The window's button shows the chosen line's shifts of the chosen day; "Imprime" shows
// the same figures as a report in the preview, and the report's PDF reads the same.
TEST_F(ShiftStatisticsWindow, TheButtonShowsEachShiftAndTheReportPrintsTheSameFigures) {
    abrir();
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    janela->cxDateEdit1->setDate(kDia);

    // Filled inside the timer callbacks, because the dialog no longer exists when the checks below
    // run.
    std::vector<station::EstatisticaTurno> lidas;
    QStringList turno1, turno3, rejeicoes;
    bool previewVisto = false;
    QObject vigia;
    // The dialog is modal and holds the button click below until it closes, so this must be queued
    // before the click. It then runs inside the dialog's own event loop.
    QTimer::singleShot(0, &vigia, [&] {
        auto* dialogo = janela->findChild<ui::TF_EstatisticaTurno*>();
        ASSERT_NE(dialogo, nullptr);
        EXPECT_TRUE(dialogo->isModal());
        ASSERT_EQ(dialogo->gridTurnos->rowCount(), 3);
        turno1 = linhaDaTabela(*dialogo->gridTurnos, 0);
        turno3 = linhaDaTabela(*dialogo->gridTurnos, 2);
        ASSERT_EQ(dialogo->gridRejeicoes->rowCount(), 2);
        rejeicoes =
            linhaDaTabela(*dialogo->gridRejeicoes, 0) + linhaDaTabela(*dialogo->gridRejeicoes, 1);
        lidas = dialogo->estatisticas();
        // The same arrangement one level deeper: this closes the preview, which lets the click on
        // the print button return and the dialog's exit button be clicked.
        QTimer::singleShot(0, &vigia, [&] {
            auto* preview = dialogo->findChild<dialogs::TF_Preview*>();
            ASSERT_NE(preview, nullptr);
            previewVisto = true;
            preview->close();
        });
        dialogo->btnImprime->click();
        dialogo->btnSair->click();
    });
    janela->btnEstatisticaTurno->click();
    EXPECT_TRUE(previewVisto);
    EXPECT_EQ(janela->findChild<ui::TF_EstatisticaTurno*>(), nullptr);

    // Two boxes of 20.5 and 21.5 kg over 20 kg, in a shift of eight hours.
    EXPECT_EQ(turno1, (QStringList{"Turno 1", "10/01 06:00 - 10/01 14:00", "2", "1", "0,3",
                                   "21,000", "2,000", "1,000", "0"}));
    // The box of 23:00 weighs 24.9 kg, 0.1 under a nominal 25 kg, and one box in eight hours is
    // 0.125, shown as 0,1.
    EXPECT_EQ(turno3, (QStringList{"Turno 3", "10/01 22:00 - 11/01 06:00", "1", "1", "0,1",
                                   "24,900", "-0,100", "-0,100", "1"}));
    // Each row holds the code before the colon, the counts of shifts 1 to 3 and their total. The
    // 09:00 rejection counts in shift 1, the 01:00 one in shift 3.
    EXPECT_EQ(rejeicoes,
              (QStringList{"ERROR_0008", "1", "0", "0", "1", "ERROR_0020", "0", "0", "1", "1"}));

    ui::RelatorioEstatisticaTurno relatorio(QStringLiteral("Linha 4 - Balança e leitor"), kDia,
                                            lidas);
    // A fixed print time makes the date and time expected in the PDF text below predictable.
    relatorio.setDataHoraImpressao(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("turnos.pdf"));
    dialogs::gravarPdf(relatorio, arquivo);
    // Letter paper lying on its side: 11 by 8.5 inches at 72 points each.
    EXPECT_EQ(testing_support::pdfInfo(arquivo, QStringLiteral("Page size")),
              QStringLiteral("792 x 612 pts (letter)"));
    const QString texto = testing_support::pdfText(arquivo);
    // Joining the cells with spaces requires the PDF to hold the whole row in column order, not
    // just its separate values.
    for (const QString& esperado :
         {QStringLiteral("Estatística por Turno Linha: Linha 4 - Balança e leitor Dia de "
                         "produção: 10/01/2026"),
          turno1.join(u' '), turno3.join(u' '), QStringLiteral("ERROR_0008 1 0 0 1"),
          QStringLiteral("09/03/2026 14:05:07")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n"
                                              << texto.toStdString();
}

} // namespace
