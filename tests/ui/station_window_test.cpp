/*
 * Drives the station window through its own widgets and keys against a test database, then reads
 * back what the widgets, the grid model and the window's context hold. A test first puts its rows
 * and settings in place, then calls abrir(), and only after that touches janela. To look at the
 * grid it picks a line with escolherLinha(), calls btnatualizarClick() and reads gridModel(), in
 * that order. Tests that measure pixels also fix the window's size and run the event loop before
 * measuring. GridColumns checks the width arithmetic alone, without a window, and
 * StationWindowScreens repeats the layout checks on a rendered picture for two screen sizes.
 */
#include "library/database_functions.h"
#include "library/settings.h"
#include "linha_de_teste.h"
#include "platform/os/format_settings.h"
#include "station/cor_mensagem.h"
#include "support/test_database.h"
#include "ui/station/campo_data.h"
#include "ui/station/producao_grid_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using testing_support::JanelaTest;
using ui::TF_ProducaoAutomatizada;

using StationWindow = JanelaTest;

TEST_F(StationWindow, ShowsTheLinesTheDateTheStationAndTheDaysGrid) {
    // A line that only another user operates.
    exec(QStringLiteral(
        "insert into norva_pcp.linha_producao select (jsonb_populate_record(null::"
        "norva_pcp.linha_producao, to_jsonb(l) || '{\"id_linha_producao\": 15, "
        "\"descricao\": \"Linha 15 - Só da supervisão\"}')).* from norva_pcp.linha_producao l "
        "where id_linha_producao = 5; "
        "insert into norva_pcp.usuario_linha_producao (usuario, id_linha_producao) "
        "values ('supervisor', 15)"));
    abrir();
    QStringList linhas;
    for (int i = 0; i < janela->DBLookupComboBox1->count(); ++i)
        linhas << janela->DBLookupComboBox1->itemText(i);
    // The operator's active automated lines and the pseudo-line, by description; not the
    // inactive, manual or another user's line.
    EXPECT_EQ(linhas,
              (QStringList{"Linha 1 - Esteira Asuan", "Linha 2 - Esteira Aplipack",
                           "Linha 3 - Esteira Torfresma", "Linha 4 - Balança e leitor",
                           "Linha 5 - Desossa supervisão", "Linha 6 - Balança de rede", "TODAS"}));
    // The first description in the list is the one selected on opening; the caption and the
    // company parameters are tested against this same first line.
    EXPECT_EQ(janela->DBLookupComboBox1->currentText(), QStringLiteral("Linha 1 - Esteira Asuan"));
    // The expected date is obtained through the suite's database connection and converted from a
    // day count, not taken from the clock of the machine running the test.
    EXPECT_EQ(
        janela->cxDateEdit1->date(),
        platform::fromDayCount(library::DataHoraServidor(testing_support::conexaoSuite())).date());
    EXPECT_EQ(janela->edtestacao->text(), library::NomeEstacao());
    EXPECT_FALSE(janela->edtestacao->isEnabled());
    EXPECT_EQ(janela->contexto().nomeEstacao(), library::NomeEstacao());
    // The opened window already shows its waiting text although the timer is still stopped:
    // opening prepares the station but does not start the process.
    EXPECT_EQ(janela->edtprogresso->text(), QStringLiteral("Aguardando iniciar o processo..."));
    EXPECT_FALSE(janela->TimerThread->isActive());
    EXPECT_TRUE(janela->isMaximized());
    EXPECT_TRUE(janela->cbMonitorar->isChecked());
    EXPECT_FALSE(janela->cbReiniciaThread->isChecked());

    // The day's grid of the line shown (line 1 has no rows); "TODAS" lists every line.
    EXPECT_EQ(janela->gridModel()->rowCount(), 0);
    escolherLinha(QStringLiteral("TODAS"));
    janela->btnatualizarClick();
    EXPECT_EQ(janela->gridModel()->rowCount(), 7);
    escolherLinha(QStringLiteral("Linha 2 - Esteira Aplipack"));
    janela->btnatualizarClick();
    EXPECT_EQ(janela->gridModel()->rowCount(), 1);
}

TEST_F(StationWindow, OpensTheParametersOfTheFirstLinesCompanyAndTheProcessesOfTheCurrentLine) {
    abrir();
    // comConsultas() hands the query objects to the function and passes its result back. The
    // values are copied into a tuple inside the function, so no reference to a query is used after
    // the call ends.
    const auto [empresa, estacao, processos] =
        janela->contexto().comConsultas([](station::ConsultasJanela& c) {
            return std::make_tuple(
                c.Q_Parametros.recordCount(),
                c.Q_ParametrosProducao.paramByName("NOME_ESTACAO").value().toString(),
                c.Q_Processo.paramByName("ID_LINHA_PRODUCAO").value().toFloat());
        });
    EXPECT_EQ(empresa, 1);
    EXPECT_EQ(estacao, library::NomeEstacao());
    // The parameter is read as a floating-point number, but ids as small as 1 and 4 are exact in
    // it, so comparing for equality is sound.
    EXPECT_EQ(processos, 1);

    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    const double linha = janela->contexto().comConsultas([](station::ConsultasJanela& c) {
        return c.Q_Processo.paramByName("ID_LINHA_PRODUCAO").value().toFloat();
    });
    EXPECT_EQ(linha, 4);
    EXPECT_EQ(janela->contexto().linhaAtual().descricao,
              QStringLiteral("Linha 4 - Balança e leitor"));
}

TEST_F(StationWindow, CaptionNamesTheConveyorWhenTheFirstLineIsAsuan) {
    const struct {
        const char* ajuste;
        const char* titulo;
    } casos[] = {
        {"select 1", "Produção Automática - Asuan"},
        {"update norva_pcp.linha_producao set descricao = 'Z ' || descricao where "
         "id_linha_producao = 1",
         "Produção Automática - Conexão Balança/Leitor Serial"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        exec(QString::fromUtf8(caso.ajuste));
        abrir();
        EXPECT_EQ(janela->windowTitle(), QString::fromUtf8(caso.titulo));
        // The window is destroyed so that the next pass opens a new one, which reads the changed
        // descriptions and builds its caption again.
        janela.reset();
    }
}

// The date is one of the two conditions for starting; the station's name is the other and has its
// own test below. The count of created threads shows whether a key press really started something,
// which the button's text alone would not prove.
TEST_F(StationWindow, TheStartButtonIsGreyAndDeadWithoutADateAndGreenWithOne) {
    abrir();
    EXPECT_TRUE(janela->pnInicio->isEnabled());
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));

    janela->cxDateEdit1->clear();
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    EXPECT_FALSE(janela->btnInicio->isEnabled());
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corNaoPronto);
    // F10 goes to the window and not to the button, so disabling the button is not enough: the
    // shortcut has to check the readiness too. Zero threads and an unchanged "Iniciar" show that
    // it does.
    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_EQ(threadsCriadas(), 0);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));

    // A half-typed date is no date either; a complete one makes the station ready again.
    QTest::keyClicks(janela->cxDateEdit1->editor(), QStringLiteral("0103"));
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    // The digits are read as day, month, year: 0103 followed by 2025 is 1 March 2025, not 3
    // January. The field supplies the separators, and the panel turns ready on the last digit
    // without a call to AtualizarBotaoInicio().
    QTest::keyClicks(janela->cxDateEdit1->editor(), QStringLiteral("2025"));
    EXPECT_EQ(janela->cxDateEdit1->date(), QDate(2025, 3, 1));
    EXPECT_TRUE(janela->pnInicio->isEnabled());
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);

    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_EQ(threadsCriadas(), 1);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
}

// Follows the panel through not ready, ready, running and ready again. The station's name is
// changed in a disabled field, so the test calls AtualizarBotaoInicio() itself to have the state
// worked out again.
TEST_F(StationWindow, TheStartButtonTakesTheColourOfEachState) {
    abrir();
    janela->edtestacao->clear();
    janela->AtualizarBotaoInicio();
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corNaoPronto);
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    janela->edtestacao->setText(QStringLiteral("ESTACAO"));
    janela->AtualizarBotaoInicio();
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);

    // The same button starts and stops: the first click gives the red panel and "Parar", the
    // second brings back the ready colour and "Iniciar". The panel stays enabled while running,
    // otherwise the operator could not stop the process with it.
    QTest::mouseClick(janela->btnInicio, Qt::LeftButton);
    EXPECT_EQ(corDoPainel(), QColor(204, 0, 0));
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
    // Re-evaluating while running keeps the running look.
    janela->AtualizarBotaoInicio();
    EXPECT_EQ(corDoPainel(), QColor(204, 0, 0));
    EXPECT_TRUE(janela->pnInicio->isEnabled());

    QTest::mouseClick(janela->btnInicio, Qt::LeftButton);
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
}

TEST_F(StationWindow, TheProgressFieldIsRedExactlyOnParado) {
    {
        // A window that is only constructed says "Parado" in red; the waiting text seen elsewhere
        // appears with abrir(). The inner scope destroys this window before the fixture opens its
        // own.
        const TF_ProducaoAutomatizada nova(testing_support::servicosSuite());
        EXPECT_EQ(nova.edtprogresso->text(), QStringLiteral("Parado"));
        EXPECT_EQ(nova.edtprogresso->palette().color(QPalette::Text), QColor(Qt::red));
    }
    abrir();
    // The list goes from red to black and back to red, so a colour left over from the previous
    // text is caught. A trailing space or a small initial makes the text an ordinary one, while
    // "Parado" or "Reiniciando" followed by a reason is red as well.
    const std::pair<QString, QColor> casos[] = {
        {QStringLiteral("Parado"), Qt::red},
        {QStringLiteral("Aguardando a pesagem..."), Qt::black},
        {QStringLiteral("Parado "), Qt::black},
        {QStringLiteral("parado"), Qt::black},
        // A failure's stop and the wait before a restart carry their reason.
        {QStringLiteral("Parado: conexão perdida"), Qt::red},
        {QStringLiteral("Reiniciando em 2 s: conexão perdida"), Qt::red},
        {QStringLiteral("Parado"), Qt::red},
    };
    for (const auto& [texto, cor] : casos) {
        janela->contexto().definirProgresso(texto);
        EXPECT_EQ(janela->edtprogresso->text(), texto);
        EXPECT_EQ(janela->edtprogresso->palette().color(QPalette::Text), cor)
            << texto.toStdString();
    }
}

TEST_F(StationWindow, GridHasTheElevenColumnsWithTheirCaptionsWidthsAndWeightFormat) {
    abrir();
    // The window opens maximized, which would tie its width to the screen. Going back to the
    // normal state and a fixed size makes the measured widths repeatable, and processEvents() lets
    // the pending resize and layout happen before anything is measured.
    janela->setWindowState(Qt::WindowNoState);
    janela->resize(1280, 720);
    QCoreApplication::processEvents();
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    janela->btnatualizarClick();
    const QStringList titulos{"Registro",   "Serial", "Produto",      "Descrição",
                              "Peso Bruto", "Tara",   "Peso Liquido", "Qtd",
                              "OP",         "Número", "Mensagem"};
    const auto* modelo = janela->gridModel();
    // The eleven of a line, and the line's own column that only "TODAS" shows.
    ASSERT_EQ(modelo->columnCount(), 12);
    EXPECT_TRUE(janela->cxGrid1->isColumnHidden(ui::kColunaLinha));
    std::vector<int> larguras;
    // The loops stop at 11 because the twelfth column is hidden while a single line is shown. The
    // widths collected here are those of the design; the widths on screen are compared separately
    // below, after fitting.
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[c]);
        larguras.push_back(ui::colunasGrade()[c].largura);
    }
    EXPECT_EQ(larguras, (std::vector<int>{142, 61, 70, 203, 96, 65, 105, 54, 83, 89, 117}));
    // The columns fill the view exactly, as the design's widths in the grid's font fitted
    // to it.
    const std::vector<int> ajustadas = janela->largurasColunas();
    int soma = 0;
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(janela->cxGrid1->columnWidth(c), ajustadas[c]) << c;
        soma += janela->cxGrid1->columnWidth(c);
    }
    EXPECT_EQ(soma, janela->cxGrid1->viewport()->width());
    // Numbers are right-aligned, texts left-aligned.
    for (int c = 0; c < 11; ++c) {
        // The right-aligned columns are the serial (1) and those from the gross weight to the box
        // number (4 to 9). The time in column 0 and the product in column 2 count as text,
        // although they hold digits.
        const bool numero = c == 1 || (c >= 4 && c <= 9);
        const Qt::Alignment esperado = (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        EXPECT_EQ(modelo->data(modelo->index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  esperado)
            << c;
        if (numero) {
            EXPECT_EQ(
                modelo->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                esperado)
                << c;
        }
    }

    // Newest first: the oldest row of line 4 is the first box (07:10, 20,150 kg net,
    // tare 1,200).
    const int ultima = modelo->rowCount() - 1;
    ASSERT_EQ(modelo->rowCount(), 6);
    auto texto = [&](int linha, int coluna) {
        return modelo->data(modelo->index(linha, coluna)).toString();
    };
    // The three weights belong together: 20,150 net plus 1,200 tare gives 21,350 gross. They are
    // shown with a decimal comma and three decimals, including trailing zeros.
    EXPECT_EQ(texto(ultima, 6), QStringLiteral("20,150"));
    EXPECT_EQ(texto(ultima, 5), QStringLiteral("1,200"));
    EXPECT_EQ(texto(ultima, 4), QStringLiteral("21,350"));
    EXPECT_EQ(texto(ultima, 1), QStringLiteral("1000000001"));
    EXPECT_EQ(texto(ultima, 8), QStringLiteral("1001"));
    EXPECT_EQ(texto(ultima, 7), QStringLiteral("10"));
    // Only the end of the text is compared, because the date part depends on the day the test
    // runs.
    EXPECT_TRUE(texto(ultima, 0).endsWith(QStringLiteral("07:10:00")))
        << texto(ultima, 0).toStdString();
    EXPECT_EQ(texto(ultima, 10), QStringLiteral("Gerado Lote Entrada"));
    // A failed reading without a pre-label has no box data at all.
    EXPECT_EQ(texto(0, 10), QStringLiteral("ERROR_9999: Erro geral"));
    // A missing weight has to be an empty cell; showing 0,000 would look like a real weighing.
    EXPECT_TRUE(texto(0, 4).isEmpty());
    EXPECT_FALSE(modelo->flags(modelo->index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(modelo->flags(modelo->index(0, 0)).testFlag(Qt::ItemIsSelectable));
}

TEST(GridColumns, AWideViewGivesTheRestToTheMessageAndANarrowOneTakesFromWhatCanGive) {
    // The room a column can give is its width less its minimum: 60, 0 and 40 here, 100 in total.
    // The middle column is already at its minimum and keeps 50 in every case. A shortage is shared
    // in proportion to that room, so 50 missing pixels are taken as 50 x 60 / 100 = 30 and 50 x 40
    // / 100 = 20. With 3 missing, the first share of 1.8 is cut to 1 and the last column takes the
    // other 2.
    const std::vector<int> larguras{100, 50, 50};
    const std::vector<int> minimas{40, 50, 10};
    struct Caso {
        int disponivel;
        std::vector<int> esperado;
    };
    const Caso casos[] = {
        {200, {100, 50, 50}},
        {260, {100, 50, 110}},
        // 100 to give: the first can give 60, the last 40, so each gives all it can.
        {100, {40, 50, 10}},
        // 50 to give, 100 available: 30 and 20.
        {150, {70, 50, 30}},
        // Rounding: 3 to give of 100, 1 from the first and the rest from the last.
        {197, {99, 50, 48}},
        // Not even the minimums fit: every column keeps its minimum.
        {60, {40, 50, 10}},
        // Not laid out yet.
        {0, {100, 50, 50}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.disponivel);
        const std::vector<int> ajustadas =
            ui::largurasAjustadas(larguras, minimas, caso.disponivel);
        EXPECT_EQ(ajustadas, caso.esperado);
    }
    // A design width below the minimum is raised to it.
    EXPECT_EQ(ui::largurasAjustadas({10, 10}, {30, 20}, 0), (std::vector<int>{30, 20}));
}

// The colour depends on the code at the start of the message. 0005 has a colour of its own, 0014
// and 0008 share that of 9999, and 0000 or a message without a code leaves the row unpainted.
TEST_F(StationWindow, RowsArePaintedByTheirErrorCode) {
    exec("insert into norva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, "
         "data_criacao, mensagem_erro) values "
         "(100, 4, current_date + time '08:00', 'ERROR_0014: Linha de produção não está ativa ou "
         "não "
         "pertence a linha automática'), "
         "(101, 4, current_date + time '08:01', 'ERROR_0000: sem erro')");
    abrir();
    escolherLinha(QStringLiteral("TODAS"));
    janela->btnatualizarClick();
    const auto* modelo = janela->gridModel();
    const std::pair<QString, QColor> esperado[] = {
        {QStringLiteral("ERROR_0005"), station::corERROR_0005},
        {QStringLiteral("ERROR_0014"), station::corERROR_9999},
        {QStringLiteral("ERROR_9999"), station::corERROR_9999},
        {QStringLiteral("ERROR_0008"), station::corERROR_9999},
        {QStringLiteral("ERROR_0000"), QColor()},
        {QStringLiteral("Gerado Lote Entrada"), QColor()},
    };
    for (const auto& [inicio, cor] : esperado) {
        SCOPED_TRACE(inicio.toStdString());
        int achadas = 0;
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            if (!modelo->data(modelo->index(linha, 10)).toString().startsWith(inicio))
                continue;
            ++achadas;
            // The loop covers the line's own column too, so the whole row has to carry the colour
            // and not just the message cell.
            for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
                // An invalid variant means that the model gives no background. It is turned into a
                // default QColor, which is what the table above expects for unpainted rows.
                const QVariant fundo =
                    modelo->data(modelo->index(linha, coluna), Qt::BackgroundRole);
                EXPECT_EQ(fundo.isValid() ? fundo.value<QBrush>().color() : QColor(), cor)
                    << coluna;
            }
        }
        // Without this check a code that matches no row would pass, since the comparisons above
        // would not run at all.
        EXPECT_GT(achadas, 0);
    }
}

TEST_F(StationWindow, TheLegendShowsTheThreeColoursAndF10) {
    abrir();
    EXPECT_EQ(janela->pnERROR_0005->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(janela->pnERROR_9999->palette().color(QPalette::Window), QColor(255, 117, 117));
    EXPECT_EQ(janela->pnERROR_0020->palette().color(QPalette::Window), station::corERROR_0020);
    QStringList textos;
    // The texts are compared as one ordered list, so an added, removed or reordered label in the
    // legend fails here.
    for (const QLabel* l : janela->pnLegenda->findChildren<QLabel*>())
        textos << l->text();
    EXPECT_EQ(textos, (QStringList{"Legendas:", "Erros gerais", "Caixa já utilizada", "Amostra",
                                   "F10", "- Parar Automação Asuan"}));
    EXPECT_EQ(janela->btnatualizar->toolTip(), QStringLiteral("Atualiza Informações"));
    EXPECT_EQ(janela->btnTabelaErros->toolTip(), QStringLiteral("Tabela de Erros PLC/ERP"));
}

TEST_F(StationWindow, ServiceControlsAreHiddenUnlessTheSettingOffersThem) {
    // The setting is stored before abrir() and the window is rebuilt on each pass. isVisible() is
    // true only if the widget and its parents are shown, so the true case needs a window that is
    // really open.
    for (const bool servico : {false, true}) {
        library::StationSettings s;
        s.serviceControls = servico;
        ajustes = s;
        abrir();
        EXPECT_EQ(janela->cbReiniciaThread->isVisible(), servico);
        EXPECT_EQ(janela->cbMonitorar->isVisible(), servico);
        EXPECT_EQ(janela->mmMonitorar->isVisible(), servico);
        EXPECT_EQ(janela->btnServicoBalanca->isVisible(), servico);
        EXPECT_EQ(janela->btnAutoteste->isVisible(), servico);
        janela.reset();
    }
}

TEST_F(StationWindow, ALongMessageWrapsToTwoLinesWithTheWholeTextAsTooltip) {
    // The message has 23 characters plus 12 times 41, 515 in all, far more than two lines of the
    // column hold at this width. It is stamped 23:00 so that it sorts to the top and can be read
    // as row 0.
    const QString longa = QStringLiteral("ERROR_9999: Erro geral ") +
                          QStringLiteral("detalhe da falha do equipamento da linha ").repeated(12);
    exec(QStringLiteral("insert into norva_pcp.producao_automatica (id_producao_automatica, "
                        "id_linha_producao, data_criacao, mensagem_erro) values "
                        "(100, 4, current_date + time '23:00', '%1')")
             .arg(longa));
    abrir();
    janela->setWindowState(Qt::WindowNoState);
    janela->resize(1024, 600);
    QCoreApplication::processEvents();
    escolherLinha(QStringLiteral("TODAS"));
    janela->btnatualizarClick();
    QCoreApplication::processEvents();
    const auto* modelo = janela->gridModel();
    ASSERT_GT(modelo->rowCount(), 1);
    ASSERT_EQ(modelo->data(modelo->index(0, 10)).toString(), longa);
    const QFontMetrics fonte(janela->cxGrid1->font());
    // The three checks together mean two lines: the row is higher than one line of text, it does
    // not exceed the cap, and the cap itself lies below three lines. The model still returns the
    // full text, so the cut is one of display only and the tooltip can show the rest.
    EXPECT_GT(janela->cxGrid1->rowHeight(0), fonte.lineSpacing()) << "it wraps";
    EXPECT_LE(janela->cxGrid1->rowHeight(0), ui::alturaMaximaLinha(fonte));
    EXPECT_LT(ui::alturaMaximaLinha(fonte), 3 * fonte.lineSpacing());
    EXPECT_EQ(modelo->data(modelo->index(0, 10), Qt::ToolTipRole).toString(), longa);
}

TEST_F(StationWindow, TheDisabledStationNameStaysReadable) {
    abrir();
    ASSERT_FALSE(janela->edtestacao->isEnabled());
    // The field is disabled, so the colours are read from the palette's Disabled group; those of
    // the active group would say nothing about what the operator sees.
    const QPalette p = janela->edtestacao->palette();
    const QColor texto = p.color(QPalette::Disabled, QPalette::Text);
    const QColor fundo = p.color(QPalette::Disabled, QPalette::Base);
    // Relative luminance contrast of at least 4.5:1, as for normal text.
    auto luminancia = [](const QColor& c) {
        auto canal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double a = luminancia(texto);
    const double b = luminancia(fundo);
    EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
        << texto.name().toStdString() << " on " << fundo.name().toStdString();
}

} // namespace

// googletest finds PrintTo() through the namespace of its argument, so the overload has to sit in
// the namespace of QSize and not in the unnamed one. It makes a failing parameter print as
// 1280x720 instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}
QT_END_NAMESPACE

namespace {

// Adds a window size as parameter to the window fixture, so the same test body runs once for each
// size listed at the end.
class StationWindowScreens : public testing_support::JanelaTest,
                             public ::testing::WithParamInterface<QSize> {};

// The window as an operator's screen shows it. Every digit of the serials, box numbers
// and the other number columns fits its cell, and the cells of error rows carry their
// colours on screen. With STATION_SCREENSHOT_DIR set, the picture is saved there.
TEST_P(StationWindowScreens, ShowEveryDigitAndTheRowColours) {
    const QSize tamanho = GetParam();
    ajustes = library::StationSettings{}; // the operator's view
    abrir();
    // A fixed size, whatever screen the offscreen platform pretends to have.
    janela->setWindowState(Qt::WindowNoState);
    janela->resize(tamanho);
    QCoreApplication::processEvents();
    escolherLinha(QStringLiteral("TODAS"));
    janela->btnatualizarClick();
    // The refreshed rows need another run of the event loop, so that column widths and row heights
    // are settled before the picture is taken.
    QCoreApplication::processEvents();
    const QImage imagem = janela->grab().toImage();
    ASSERT_FALSE(imagem.isNull());
    // Equal sizes also mean that one picture pixel is one window pixel, which the colour lookup
    // below relies on when it uses widget coordinates in the image.
    ASSERT_EQ(imagem.size(), tamanho);

    const auto* modelo = janela->gridModel();
    const QFontMetrics fonte(janela->cxGrid1->font());
    const QFontMetrics fonteTitulo(janela->cxGrid1->horizontalHeader()->font());
    int vistas = 0;
    // Product, description and message (2, 3 and 10) are left out; the columns checked are those
    // where a cut digit would turn one value into another. Both the title and the cell texts have
    // to fit, measured in their own fonts with the cell margin added.
    for (int coluna : {0, 1, 4, 5, 6, 7, 8, 9}) {
        const QString titulo =
            modelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(janela->cxGrid1->columnWidth(coluna),
                  fonteTitulo.horizontalAdvance(titulo) + ui::kMargemCelula)
            << titulo.toStdString();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const QString texto = modelo->data(modelo->index(linha, coluna)).toString();
            EXPECT_GE(janela->cxGrid1->columnWidth(coluna),
                      fonte.horizontalAdvance(texto) + ui::kMargemCelula)
                << titulo.toStdString() << ": " << texto.toStdString();
            // Adds one for each cell that has text, so that a grid of empty cells cannot pass the
            // width checks unnoticed.
            vistas += !texto.isEmpty();
        }
    }
    EXPECT_GT(vistas, 0);
    int soma = 0;
    for (int c = 0; c < modelo->columnCount(); ++c)
        soma += janela->cxGrid1->columnWidth(c);
    EXPECT_LE(soma, janela->cxGrid1->viewport()->width()) << "no column is cut off at the edge";

    // The view really paints the rows: a cell of the 0005 row and one of a 9999 row carry
    // their colours on screen.
    auto corNaTela = [&](const QString& inicio) {
        const auto* modelo = janela->gridModel();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            if (!modelo->data(modelo->index(linha, 10)).toString().startsWith(inicio))
                continue;
            // The sample lies two pixels inside the description cell, away from its border.
            // visualRect() is relative to the viewport while the picture shows the whole window,
            // so the point has to be mapped first.
            const QRect celula = janela->cxGrid1->visualRect(modelo->index(linha, 3));
            const QPoint ponto =
                janela->cxGrid1->viewport()->mapTo(janela.get(), celula.topLeft() + QPoint(2, 2));
            return imagem.pixelColor(ponto);
        }
        return QColor();
    };
    EXPECT_EQ(corNaTela(QStringLiteral("ERROR_0005")), station::corERROR_0005);
    EXPECT_EQ(corNaTela(QStringLiteral("ERROR_9999")), station::corERROR_9999);

    const QString pasta = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
    // Saving is optional, but once a folder is named a failed save fails the test. QImage::save()
    // does not create folders, so the folder has to exist. The 1280 x 720 picture gets the plain
    // name; the other becomes station-window-1024x600.png.
    if (!pasta.isEmpty()) {
        const QString nome = tamanho == QSize(1280, 720)
                                 ? QStringLiteral("station-window.png")
                                 : QStringLiteral("station-window-%1x%2.png")
                                       .arg(tamanho.width())
                                       .arg(tamanho.height());
        EXPECT_TRUE(imagem.save(QDir(pasta).filePath(nome)));
    }
}

INSTANTIATE_TEST_SUITE_P(StationWindow, StationWindowScreens,
                         ::testing::Values(QSize(1280, 720), QSize(1024, 600)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // At1280x720 and At1024x600.
                             return QStringLiteral("At%1x%2")
                                 .arg(info.param.width())
                                 .arg(info.param.height())
                                 .toStdString();
                         });

} // namespace
