#include "library/database_functions.h"
#include "library/settings.h"
#include "linha_de_teste.h"
#include "platform/os/format_settings.h"
#include "station/cor_mensagem.h"
#include "ui/station/campo_data.h"
#include "ui/station/producao_grid_model.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <gtest/gtest.h>

namespace {

using testing_support::JanelaTest;
using ui::TF_ProducaoAutomatizada;

using StationWindow = JanelaTest;

TEST_F(StationWindow, ShowsTheLinesTheDateTheStationAndTheDaysGrid) {
    abrir();
    QStringList linhas;
    for (int i = 0; i < janela->DBLookupComboBox1->count(); ++i)
        linhas << janela->DBLookupComboBox1->itemText(i);
    // The operator's active automated lines and the pseudo-line, by description; not the
    // inactive, manual or another user's line.
    EXPECT_EQ(linhas, (QStringList{"Linha 1 - Esteira Asuan", "Linha 2 - Esteira Aplipack",
                                   "Linha 3 - Esteira Torfresma", "Linha 4 - Balança e leitor",
                                   "Linha 6 - Balança de rede", "TODAS"}));
    EXPECT_EQ(janela->DBLookupComboBox1->currentText(), QStringLiteral("Linha 1 - Esteira Asuan"));
    EXPECT_EQ(janela->cxDateEdit1->date(),
              platform::fromDayCount(library::DataHoraServidor()).date());
    EXPECT_EQ(janela->edtestacao->text(), library::NomeEstacao());
    EXPECT_FALSE(janela->edtestacao->isEnabled());
    EXPECT_EQ(janela->contexto().nomeEstacao(), library::NomeEstacao());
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
    const auto [empresa, estacao, processos] =
        janela->contexto().comConsultas([](station::ConsultasJanela& c) {
            return std::make_tuple(
                c.Q_Parametros.recordCount(),
                c.Q_ParametrosProducao.paramByName("NOME_ESTACAO").value().toString(),
                c.Q_Processo.paramByName("ID_LINHA_PRODUCAO").value().toFloat());
        });
    EXPECT_EQ(empresa, 1);
    EXPECT_EQ(estacao, library::NomeEstacao());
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
        janela.reset();
    }
}

TEST_F(StationWindow, TheStartButtonIsGreyAndDeadWithoutADateAndGreenWithOne) {
    abrir();
    EXPECT_TRUE(janela->pnInicio->isEnabled());
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));

    janela->cxDateEdit1->clear();
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    EXPECT_FALSE(janela->btnInicio->isEnabled());
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corNaoPronto);
    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_EQ(threadsCriadas(), 0);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));

    // A half-typed date is no date either; a complete one makes the station ready again.
    QTest::keyClicks(janela->cxDateEdit1->editor(), QStringLiteral("0103"));
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    QTest::keyClicks(janela->cxDateEdit1->editor(), QStringLiteral("2025"));
    EXPECT_EQ(janela->cxDateEdit1->date(), QDate(2025, 3, 1));
    EXPECT_TRUE(janela->pnInicio->isEnabled());
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);

    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_EQ(threadsCriadas(), 1);
    EXPECT_EQ(janela->btnInicio->text(), QStringLiteral("Parar"));
}

TEST_F(StationWindow, TheStartButtonTakesTheColourOfEachState) {
    abrir();
    janela->edtestacao->clear();
    janela->AtualizarBotaoInicio();
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corNaoPronto);
    EXPECT_FALSE(janela->pnInicio->isEnabled());
    janela->edtestacao->setText(QStringLiteral("ESTACAO"));
    janela->AtualizarBotaoInicio();
    EXPECT_EQ(corDoPainel(), TF_ProducaoAutomatizada::corPronto);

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
        const TF_ProducaoAutomatizada nova;
        EXPECT_EQ(nova.edtprogresso->text(), QStringLiteral("Parado"));
        EXPECT_EQ(nova.edtprogresso->palette().color(QPalette::Text), QColor(Qt::red));
    }
    abrir();
    const std::pair<QString, QColor> casos[] = {
        {QStringLiteral("Parado"), Qt::red},
        {QStringLiteral("Aguardando a pesagem..."), Qt::black},
        {QStringLiteral("Parado "), Qt::black},
        {QStringLiteral("parado"), Qt::black},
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
    escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
    janela->btnatualizarClick();
    const QStringList titulos{"Registro",   "Serial", "Produto",      "Descrição",
                              "Peso Bruto", "Tara",   "Peso Liquido", "Qtd",
                              "OP",         "Número", "Mensagem"};
    const auto* modelo = janela->gridModel();
    ASSERT_EQ(modelo->columnCount(), 11);
    std::vector<int> larguras;
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[c]);
        larguras.push_back(ui::colunasGrade()[c].largura);
    }
    EXPECT_EQ(larguras, (std::vector<int>{142, 61, 70, 203, 96, 65, 105, 54, 83, 89, 117}));
    // The columns fill the view exactly, as the design's widths fitted to it.
    const std::vector<int> ajustadas =
        ui::largurasAjustadas(larguras, janela->cxGrid1->viewport()->width());
    int soma = 0;
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(janela->cxGrid1->columnWidth(c), ajustadas[c]) << c;
        soma += janela->cxGrid1->columnWidth(c);
    }
    EXPECT_EQ(soma, janela->cxGrid1->viewport()->width());
    EXPECT_EQ(modelo->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    // Newest first: the oldest row of line 4 is the first box (07:10, 20,150 kg net,
    // tare 1,200).
    const int ultima = modelo->rowCount() - 1;
    ASSERT_EQ(modelo->rowCount(), 6);
    auto texto = [&](int linha, int coluna) {
        return modelo->data(modelo->index(linha, coluna)).toString();
    };
    EXPECT_EQ(texto(ultima, 6), QStringLiteral("20,150"));
    EXPECT_EQ(texto(ultima, 5), QStringLiteral("1,200"));
    EXPECT_EQ(texto(ultima, 4), QStringLiteral("21,350"));
    EXPECT_EQ(texto(ultima, 1), QStringLiteral("1000000001"));
    EXPECT_EQ(texto(ultima, 8), QStringLiteral("1001"));
    EXPECT_EQ(texto(ultima, 7), QStringLiteral("10"));
    EXPECT_TRUE(texto(ultima, 0).endsWith(QStringLiteral("07:10:00")))
        << texto(ultima, 0).toStdString();
    EXPECT_EQ(texto(ultima, 10), QStringLiteral("Gerado Lote Entrada"));
    // A failed reading without a pre-label has no box data at all.
    EXPECT_EQ(texto(0, 10), QStringLiteral("ERROR_9999: Erro geral"));
    EXPECT_TRUE(texto(0, 4).isEmpty());
    EXPECT_FALSE(modelo->flags(modelo->index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(modelo->flags(modelo->index(0, 0)).testFlag(Qt::ItemIsSelectable));
}

TEST(GridColumns, AWideViewGivesTheRestToTheMessageAndANarrowOneShrinksAllInProportion) {
    const std::vector<int> larguras{100, 50, 50};
    EXPECT_EQ(ui::largurasAjustadas(larguras, 200), larguras);
    EXPECT_EQ(ui::largurasAjustadas(larguras, 260), (std::vector<int>{100, 50, 110}));
    EXPECT_EQ(ui::largurasAjustadas(larguras, 100), (std::vector<int>{50, 25, 25}));
    EXPECT_EQ(ui::largurasAjustadas(larguras, 101), (std::vector<int>{50, 25, 26}));
    EXPECT_EQ(ui::largurasAjustadas(larguras, 0), larguras); // not laid out yet
}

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
            for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
                const QVariant fundo =
                    modelo->data(modelo->index(linha, coluna), Qt::BackgroundRole);
                EXPECT_EQ(fundo.isValid() ? fundo.value<QBrush>().color() : QColor(), cor)
                    << coluna;
            }
        }
        EXPECT_GT(achadas, 0);
    }
}

TEST_F(StationWindow, TheLegendShowsTheTwoColoursAndF10) {
    abrir();
    EXPECT_EQ(janela->pnERROR_0005->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(janela->pnERROR_9999->palette().color(QPalette::Window), QColor(255, 117, 117));
    QStringList textos;
    for (const QLabel* l : janela->pnLegenda->findChildren<QLabel*>())
        textos << l->text();
    EXPECT_EQ(textos, (QStringList{"Legendas:", "Erros gerais", "Caixa já utilizada", "F10",
                                   "- Parar Automação Asuan"}));
    EXPECT_EQ(janela->btnatualizar->toolTip(), QStringLiteral("Atualiza Informações"));
    EXPECT_EQ(janela->btnTabelaErros->toolTip(), QStringLiteral("Tabela de Erros PLC/ERP"));
}

TEST_F(StationWindow, ServiceControlsAreHiddenUnlessTheSettingOffersThem) {
    for (const bool servico : {false, true}) {
        library::StationSettings s;
        s.serviceControls = servico;
        library::setSettingsForTesting(s);
        abrir();
        EXPECT_EQ(janela->cbReiniciaThread->isVisible(), servico);
        EXPECT_EQ(janela->cbMonitorar->isVisible(), servico);
        EXPECT_EQ(janela->mmMonitorar->isVisible(), servico);
        janela.reset();
    }
}

TEST_F(StationWindow, RendersTheDemoRowsInTheirColours) {
    library::setSettingsForTesting(library::StationSettings{}); // the operator's view
    abrir();
    // A fixed size, whatever screen the offscreen platform pretends to have.
    janela->setWindowState(Qt::WindowNoState);
    janela->resize(1280, 720);
    QCoreApplication::processEvents();
    escolherLinha(QStringLiteral("TODAS"));
    janela->btnatualizarClick();
    QCoreApplication::processEvents();
    const QImage imagem = janela->grab().toImage();
    ASSERT_FALSE(imagem.isNull());

    // The view really paints the rows: a cell of the 0005 row and one of a 9999 row carry
    // their colours on screen.
    auto corNaTela = [&](const QString& inicio) {
        const auto* modelo = janela->gridModel();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            if (!modelo->data(modelo->index(linha, 10)).toString().startsWith(inicio))
                continue;
            const QRect celula = janela->cxGrid1->visualRect(modelo->index(linha, 3));
            const QPoint ponto =
                janela->cxGrid1->viewport()->mapTo(janela.get(), celula.topLeft() + QPoint(2, 2));
            return imagem.pixelColor(ponto);
        }
        return QColor();
    };
    EXPECT_EQ(corNaTela(QStringLiteral("ERROR_0005")), station::corERROR_0005);
    EXPECT_EQ(corNaTela(QStringLiteral("ERROR_9999")), station::corERROR_9999);

    const QByteArray destino = qgetenv("STATION_SCREENSHOT");
    if (!destino.isEmpty()) {
        EXPECT_TRUE(imagem.save(QString::fromLocal8Bit(destino)));
    }
}

} // namespace
