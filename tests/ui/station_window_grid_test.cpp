/*
 * Checks the production grid of the station window: the colours and texts of its rows, reloading
 * when the line or the date changes, and how the columns share the width. Each test opens the
 * window on the test database, picks a line or a size, and then reads the model for contents and
 * the view for geometry. Rows inserted by a test must be there before the window opens.
 */
#include "linha_de_teste.h"
#include "station/cor_mensagem.h"
#include "ui/station/campo_data.h"
#include "ui/station/producao_grid_model.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using StationWindowGrid = testing_support::JanelaTest;

QString texto(const ui::ProducaoGridModel* modelo, int linha, int coluna) {
    return modelo->data(modelo->index(linha, coluna)).toString();
}

// Gives the first row whose message begins with inicio, or -1 when there is none; callers must
// check before using it as an index.
int linhaComMensagem(const ui::ProducaoGridModel* modelo, const QString& inicio) {
    for (int l = 0; l < modelo->rowCount(); ++l)
        if (texto(modelo, l, ui::kColunaMensagem).startsWith(inicio))
            return l;
    return -1;
}

// Samples have a colour and legend of their own; a failure row whose text was lost reads as
// a failure and is painted as one, never like a booked box.
TEST_F(StationWindowGrid, SamplesAndFailuresWithoutTextHaveTheirOwnLook) {
    exec("insert into norva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, "
         "data_criacao, mensagem_erro) values "
         "(200, 4, current_date + time '08:00', 'ERROR_0020: Caixa selecionada para amostra.'), "
         "(201, 4, current_date + time '08:01', null), "
         "(202, 4, current_date + time '08:02', '  ')");
    ASSERT_NO_FATAL_FAILURE(abrir());
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    const auto* modelo = janela->gridModel();

    const int amostra = linhaComMensagem(modelo, QStringLiteral("ERROR_0020"));
    ASSERT_GE(amostra, 0);
    EXPECT_EQ(modelo->data(modelo->index(amostra, 0), Qt::BackgroundRole).value<QBrush>().color(),
              station::corERROR_0020);
    EXPECT_EQ(janela->pnERROR_0020->palette().color(QPalette::Window), station::corERROR_0020);
    bool legenda = false;
    for (const QLabel* l : janela->pnLegenda->findChildren<QLabel*>())
        legenda = legenda || l->text() == QStringLiteral("Amostra");
    EXPECT_TRUE(legenda);

    int falhas = 0;
    for (int l = 0; l < modelo->rowCount(); ++l) {
        // The key comes back as a floating-point number; small whole keys such as 201 are held
        // exactly, so comparing with != is sound here.
        const double chave = modelo->campo(l, QStringLiteral("id_producao_automatica")).toFloat();
        if (chave != 201 && chave != 202)
            continue;
        ++falhas;
        EXPECT_EQ(texto(modelo, l, ui::kColunaMensagem), QStringLiteral("ERROR_9999: Erro geral"));
        EXPECT_EQ(modelo->data(modelo->index(l, 3), Qt::BackgroundRole).value<QBrush>().color(),
                  station::corERROR_9999);
    }
    // Without this count the loop would also pass if neither row had been loaded.
    EXPECT_EQ(falhas, 2);
}

// Choosing a line or a date shows its rows at once; "TODAS" shows each row's line.
TEST_F(StationWindowGrid, AnotherLineOrDateReloadsAndEveryLineShowsTheLine) {
    ASSERT_NO_FATAL_FAILURE(abrir());
    // A maximized window would not keep the requested size, so the state is reset first;
    // processEvents then lets the layout settle before widths are read.
    janela->setWindowState(Qt::WindowNoState);
    janela->resize(1280, 720);
    QCoreApplication::processEvents();
    const auto* modelo = janela->gridModel();
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    EXPECT_TRUE(janela->cxGrid1->isColumnHidden(ui::kColunaLinha));
    ASSERT_EQ(modelo->rowCount(), 6);

    // No refresh asked for: the choice itself reloads.
    escolherLinha(QStringLiteral("Linha 2 - Esteira Aplipack"));
    ASSERT_EQ(modelo->rowCount(), 1);
    EXPECT_EQ(modelo->campo(0, QStringLiteral("id_linha_producao")).toFloat(), 2);

    escolherLinha(QStringLiteral("TODAS"));
    EXPECT_FALSE(janela->cxGrid1->isColumnHidden(ui::kColunaLinha));
    // The line's column is shown second from the left, whatever its index in the model.
    EXPECT_EQ(janela->cxGrid1->horizontalHeader()->visualIndex(ui::kColunaLinha), 1);
    EXPECT_EQ(modelo->headerData(ui::kColunaLinha, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Linha"));
    EXPECT_GE(janela->cxGrid1->columnWidth(ui::kColunaLinha),
              QFontMetrics(janela->cxGrid1->font()).horizontalAdvance(QStringLiteral("4")));
    QSet<QString> linhas;
    for (int l = 0; l < modelo->rowCount(); ++l)
        linhas.insert(texto(modelo, l, ui::kColunaLinha));
    EXPECT_TRUE(linhas.contains(QStringLiteral("2")) && linhas.contains(QStringLiteral("4")));
    // Hidden columns count as zero. The visible ones must add up to exactly the viewport's width,
    // leaving neither a gap nor anything to scroll to.
    int soma = 0;
    for (int c = 0; c < modelo->columnCount(); ++c)
        soma += janela->cxGrid1->isColumnHidden(c) ? 0 : janela->cxGrid1->columnWidth(c);
    EXPECT_EQ(soma, janela->cxGrid1->viewport()->width());

    // "TODAS" is still chosen, so the empty grid comes from the date alone: the demo rows are not
    // on the day before.
    janela->cxDateEdit1->setDate(janela->cxDateEdit1->date().addDays(-1));
    EXPECT_EQ(modelo->rowCount(), 0);
}

// At the window's opening size the message column keeps room for an error's words.
TEST_F(StationWindowGrid, TheMessageColumnTakesTheWidthLeft) {
    ASSERT_NO_FATAL_FAILURE(abrir());
    // The sizes go down and then up again, so the column has to give width back as well as take
    // it.
    for (const QSize tamanho : {QSize(1100, 700), QSize(1024, 600), QSize(1280, 720)}) {
        janela->setWindowState(Qt::WindowNoState);
        janela->resize(tamanho);
        QCoreApplication::processEvents();
        const QFontMetrics fonte(janela->cxGrid1->font());
        const int mensagem = janela->cxGrid1->columnWidth(ui::kColunaMensagem);
        EXPECT_GE(mensagem, fonte.horizontalAdvance(QStringLiteral("ERROR_0008: Peso abaixo")) +
                                ui::kMargemCelula)
            << tamanho.width();
        // The full sentence is required from 1100 pixels up; at 1024 the shorter text checked
        // above is enough.
        if (tamanho.width() >= 1100)
            EXPECT_GE(mensagem, fonte.horizontalAdvance(
                                    QStringLiteral("ERROR_0008: Peso abaixo do permitido")) +
                                    ui::kMargemCelula)
                << tamanho.width();
    }
}

} // namespace
