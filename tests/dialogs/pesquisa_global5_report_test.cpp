/*
 * Drives the multi-selection dialog through its real widgets and checks the list Open returns:
 * absent on cancel or failure, empty when OK finds nothing marked, otherwise one ResultField value
 * per chosen row. A test fills parametrosPesquisa, posts its clicks with quandoAberto and then
 * calls Open, which blocks until the dialog closes and puts the parameters back to their defaults.
 * What the grid shows is copied inside the posted action and compared once Open has returned.
 */
#include "dialog_test_support.h"
#include "dialogs/tf_pesquisa_global5_report.h"
#include "support/test_database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using dialogs::TF_PesquisaGlobal5Report;
using Kind = platform::OperatorMessages::Kind;

// The layout of a multi-selection statement: "SEL", the columns shown, the active flag.
const QString sqlMultipla =
    "select 0 as sel, codigo, descricao, ativo from pesquisa_teste order by codigo";

class PesquisaGlobal5Report : public testing_support::DialogTest {
protected:
    void TearDown() override {
        // The dialog and its Query go before the base fixture takes the database down.
        dialogo.reset();
        DialogTest::TearDown();
    }

    QStringList coluna(int c) const {
        return testing_support::colunaDoModelo(*dialogo->modelo(), c);
    }
    // Sets only the statement and the selection mode; the other parameters keep the defaults that
    // the previous Open restored.
    void preencher(const QString& sql, bool multipla) {
        dialogo->parametrosPesquisa.Sql = sql;
        dialogo->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
    }
    // The defaults expected after Open, however it ended: result column 1, search field 2,
    // operator 3, word search. Because of this reset, a caller must fill the parameters again
    // before each Open.
    void parametrosRestaurados() const {
        const auto& p = dialogo->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInteger(), 1);
        EXPECT_EQ(p.DefaultField.toInteger(), 2);
        EXPECT_EQ(p.DefaultOperator.toInteger(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, dialogs::pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    // Built together with the fixture object, before SetUp runs, so neither pesquisa_teste nor the
    // message recorder is in place yet when the constructor executes.
    std::unique_ptr<TF_PesquisaGlobal5Report> dialogo =
        std::make_unique<TF_PesquisaGlobal5Report>(testing_support::servicosSuite());
};

// "fatiada" occurs only in row 6, which is active, so the search leaves a single row. That row
// comes back although nobody marked it or pressed OK.
TEST_F(PesquisaGlobal5Report, AOneRowSearchReturnsThatRowEvenUnmarked) {
    preencher(sqlMultipla, true);
    dialogo->parametrosPesquisa.nomeCampoAtivo = "ativo";
    dialogo->Word_Search->setText("fatiada");
    // No action is given, so only the guard timer is armed: Open has to return by itself.
    quandoAberto(dialogo.get());
    const auto lista = dialogo->Open();
    ASSERT_TRUE(lista.has_value());
    // ResultField 1 is the first displayed column: "SEL" is not counted.
    EXPECT_EQ(*lista, QStringList{"6"});
    parametrosRestaurados();
    // The query is already closed here, so the returned values cannot depend on it.
    EXPECT_FALSE(dialogo->Query.active());
}

// The statement contains "ativo", so the grid starts with the active rows only: 1, 2, 4 and 6 at
// positions 0 to 3. In the third case, marking position 1 (Picanha) and inverting leaves the other
// three. ResultField 2 is the description, as "sel" is not counted.
TEST_F(PesquisaGlobal5Report, OkWithSeveralRowsReturnsTheMarkedOnesOrAnEmptyList) {
    const struct {
        std::function<void(TF_PesquisaGlobal5Report&)> marcar;
        QStringList esperado;
    } casos[] = {
        {[](TF_PesquisaGlobal5Report&) {}, {}},
        {[](TF_PesquisaGlobal5Report& d) { d.b_SelecionarTodos->click(); },
         {"Alcatra", "Picanha", "Fraldinha", "picanha fatiada"}},
        {[](TF_PesquisaGlobal5Report& d) {
             d.modelo()->setData(d.modelo()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
             d.b_InverterSelecao->click();
         },
         {"Alcatra", "Fraldinha", "picanha fatiada"}},
        {[](TF_PesquisaGlobal5Report& d) {
             d.b_SelecionarTodos->click();
             d.b_DesmarcarTodos->click();
         },
         {}},
    };
    for (const auto& c : casos) {
        // Filled again in each round because the previous Open reset it. The search box is cleared
        // too, since a text set before Open takes part in the first search, as "fatiada" does
        // above.
        preencher(sqlMultipla, true);
        dialogo->parametrosPesquisa.ResultField = qint64(2);
        dialogo->Word_Search->clear();
        int atual = -1;
        quandoAberto(dialogo.get(), [&] {
            // Row 2 is made current before marking; reading linhaAtual afterwards shows that
            // marking, unmarking and inverting do not move the current row.
            dialogo->cxGrid1->setCurrentIndex(dialogo->modelo()->index(2, 1));
            c.marcar(*dialogo);
            atual = dialogo->linhaAtual();
            dialogo->B_OK->click();
        });
        const auto lista = dialogo->Open();
        // In the first and last cases the list has a value but is empty. That is how OK with no
        // marks differs from Cancel, and the current row is not used as a substitute.
        ASSERT_TRUE(lista.has_value());
        EXPECT_EQ(*lista, c.esperado);
        EXPECT_EQ(atual, 2);
        parametrosRestaurados();
    }
    // Marks stay in the dialog; nothing reaches the database.
    EXPECT_EQ(scalar("select count(*) from pesquisa_teste"), "6");
}

TEST_F(PesquisaGlobal5Report, CancelReturnsNoListAndResetsTheParameters) {
    preencher(sqlMultipla, true);
    // Both values differ from the defaults (1 and 3), so the reset after Cancel can be observed.
    dialogo->parametrosPesquisa.ResultField = qint64(2);
    dialogo->parametrosPesquisa.DefaultOperator = qint64(1);
    quandoAberto(dialogo.get(), [&] {
        // Marks made before Cancel must not leak into the result.
        dialogo->b_SelecionarTodos->click();
        dialogo->B_Cancela->click();
    });
    EXPECT_FALSE(dialogo->Open().has_value());
    parametrosRestaurados();
    EXPECT_FALSE(dialogo->Query.active());
}

// Row 0 is marked through the model, then row 3 is double-clicked. The list holds codes 1 and 6,
// so the double click adds its row to the earlier marks instead of replacing them.
TEST_F(PesquisaGlobal5Report, DoubleClickMarksTheRowAndConfirms) {
    preencher(sqlMultipla, true);
    quandoAberto(dialogo.get(), [&] {
        dialogo->modelo()->setData(dialogo->modelo()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        // visualRect gives viewport coordinates, so the events go to the viewport. Column 2 is the
        // description, which keeps the click off the check mark in column 0.
        const QPoint ponto = dialogo->cxGrid1->visualRect(dialogo->modelo()->index(3, 2)).center();
        // Qt item views treat a double click on an index that was not pressed before as a plain
        // press, hence the single click first.
        QTest::mouseClick(dialogo->cxGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(dialogo->cxGrid1->viewport(), Qt::LeftButton, {}, ponto);
    });
    const auto lista = dialogo->Open();
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, (QStringList{"1", "6"}));
}

TEST_F(PesquisaGlobal5Report, ActiveFilterListsActiveRowsInactiveOnesOrBothInRed) {
    // "ATIVO" anywhere in the statement turns the filter on, with the column "ATIVO".
    preencher("select codigo, descricao, ativo from pesquisa_teste order by codigo", false);
    // Row 5 is inactive but appears in neither list that includes inactive rows. The default
    // search field is descricao with "Contendo", and its null description does not satisfy LIKE
    // even when the text is empty.
    QStringList ativos, inativos, todos;
    bool painel = false, oculta = false;
    QColor corInativa, corAtiva, corSelecionada, fundoSelecionada;
    quandoAberto(dialogo.get(), [&] {
        painel = dialogo->pnlAtivo->isVisible();
        // The active column is hidden from the operator, yet it stays in the model, where the row
        // colours can depend on it.
        oculta = dialogo->cxGrid1->isColumnHidden(dialogo->grdAtivo());
        EXPECT_TRUE(dialogo->chkAtivos->isChecked());
        EXPECT_FALSE(dialogo->chkInativos->isChecked());
        ativos = coluna(0);
        // The second box is ticked before the first is cleared. Clearing the only ticked box is
        // refused with a message, so the opposite order would not reach the inactive rows.
        dialogo->chkInativos->click();
        todos = coluna(0);
        // With both boxes ticked, position 2 is code 3, which is inactive, and position 0 is code
        // 1, which is active. For a selected row the selection colours win over the red.
        corInativa = dialogo->cxGrid1DBTableView1CustomDrawCell(2, false).texto;
        corAtiva = dialogo->cxGrid1DBTableView1CustomDrawCell(0, false).texto;
        const auto selecionada = dialogo->cxGrid1DBTableView1CustomDrawCell(2, true);
        corSelecionada = selecionada.texto;
        fundoSelecionada = selecionada.fundo;
        dialogo->chkAtivos->click();
        inativos = coluna(0);
        dialogo->B_Cancela->click();
    });
    EXPECT_FALSE(dialogo->Open().has_value());
    EXPECT_TRUE(painel);
    EXPECT_TRUE(oculta);
    EXPECT_EQ(dialogo->grdAtivo(), 2);
    EXPECT_EQ(ativos, (QStringList{"1", "2", "4", "6"}));
    EXPECT_EQ(inativos, (QStringList{"3"}));
    EXPECT_EQ(todos, (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_EQ(corInativa, QColor(Qt::red));
    EXPECT_EQ(corAtiva, QColor(Qt::black));
    EXPECT_EQ(corSelecionada, QColor(Qt::white));
    EXPECT_EQ(fundoSelecionada, QColor(10, 36, 106));
    EXPECT_TRUE(mensagens.mensagens.empty());
}

TEST_F(PesquisaGlobal5Report, ClearingBothActiveBoxesAsksForOneAndLeavesTheRows) {
    preencher("select codigo, descricao, ativo from pesquisa_teste order by codigo", false);
    QStringList antes, depois;
    quandoAberto(dialogo.get(), [&] {
        antes = coluna(0);
        // This is the only ticked box, so the click would leave no situation chosen. The dialog
        // answers with one message and keeps the rows it had.
        dialogo->chkAtivos->click();
        depois = coluna(0);
        dialogo->B_Cancela->click();
    });
    dialogo->Open();
    EXPECT_EQ(antes, (QStringList{"1", "2", "4", "6"}));
    EXPECT_EQ(depois, antes);
    ASSERT_EQ(mensagens.mensagens.size(), 1u);
    EXPECT_EQ(mensagens.mensagens[0].kind, Kind::Information);
    EXPECT_EQ(mensagens.mensagens[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

// The same dialog instance is opened twice, so columns, titles and combo entries left from the
// first statement would show up as a mismatch in the second.
TEST_F(PesquisaGlobal5Report, ASecondOpenWithMoreColumnsShowsThemAll) {
    preencher("select codigo, descricao from pesquisa_teste order by codigo", false);
    int colunasPrimeira = 0;
    quandoAberto(dialogo.get(), [&] {
        colunasPrimeira = dialogo->modelo()->columnCount();
        dialogo->B_Cancela->click();
    });
    dialogo->Open();
    EXPECT_EQ(colunasPrimeira, 2);

    // Twelve columns: more than the nine the original grid was laid out for.
    QString colunas = "select codigo, descricao";
    // Adds c3 to c12, ten columns after the first two, which makes twelve. Column cN holds codigo
    // times N.
    for (int i = 3; i <= 12; ++i)
        colunas += QStringLiteral(", codigo * %1 as c%1").arg(i);
    preencher(colunas + " from pesquisa_teste order by codigo", false);
    dialogo->parametrosPesquisa.ResultField = qint64(12);
    QStringList titulos, combo;
    int visiveis = 0;
    quandoAberto(dialogo.get(), [&] {
        for (int i = 0; i < dialogo->modelo()->columnCount(); ++i) {
            titulos << dialogo->modelo()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            visiveis += dialogo->cxGrid1->isColumnHidden(i) ? 0 : 1;
        }
        for (int i = 0; i < dialogo->ComboBox1->count(); ++i)
            combo << dialogo->ComboBox1->itemText(i);
        // Row 1 is code 2, and ResultField 12 points at c12, so the single-selection result is 2 *
        // 12 = 24.
        dialogo->cxGrid1->setCurrentIndex(dialogo->modelo()->index(1, 0));
        dialogo->B_OK->click();
    });
    const auto lista = dialogo->Open();
    EXPECT_EQ(visiveis, 12);
    EXPECT_EQ(titulos.size(), 12);
    EXPECT_EQ(titulos.last(), "c12");
    // Without a "sel" column, the search combo offers exactly the titles of the grid, in the same
    // order.
    EXPECT_EQ(combo, titulos);
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, QStringList{"24"});
}

TEST_F(PesquisaGlobal5Report, SearchesTheChosenColumnWithTheTypedTextAsABoundValue) {
    preencher(sqlMultipla, true);
    // Counts the columns offered in the combo, where "sel" is missing, so 2 means descricao.
    dialogo->parametrosPesquisa.DefaultField = qint64(2);
    QStringList nomes, achados, injecao;
    quandoAberto(dialogo.get(), [&] {
        for (int i = 0; i < dialogo->ComboBox1->count(); ++i)
            nomes << dialogo->ComboBox1->itemText(i);
        EXPECT_EQ(dialogo->ComboBox1->currentText(), "descricao");
        EXPECT_EQ(dialogo->ComboBox2->currentText(), "Contendo");
        EXPECT_TRUE(
            dialogo->modelo()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty());
        // In exact case "ANHA" matches nothing, because the descriptions contain "anha" in lower
        // case only. An empty result leaves the dialog open, so a second search can follow.
        dialogo->Word_Search->setText("ANHA");
        dialogo->RadioIdentico->setChecked(true);
        dialogo->B_Localiza->click();
        achados = coluna(1);
        dialogo->RadioMaiuscula->setChecked(true);
        // The quote stays part of the searched value. If it closed a literal, the "or 1=1" would
        // list every row instead of none.
        dialogo->Word_Search->setText("' or 1=1 --");
        dialogo->mnuPesquisar->trigger();
        injecao = coluna(1);
        dialogo->B_Cancela->click();
    });
    EXPECT_FALSE(dialogo->Open().has_value());
    EXPECT_EQ(nomes, (QStringList{"codigo", "descricao"}));
    EXPECT_TRUE(achados.isEmpty());
    EXPECT_TRUE(injecao.isEmpty());
    // The predicate holds the placeholder and not the text passed with it.
    EXPECT_EQ(dialogo->Predicado("Iniciado", "x"), "LIKE :valor_pesquisa");
}

// The error does not leave Open as an exception; the caller sees the same absent list as after
// Cancel. No guard is armed, since the dialog is not expected to be shown.
TEST_F(PesquisaGlobal5Report, AFailingStatementReturnsNoListAndResetsTheParameters) {
    preencher("select * from tabela_que_nao_existe", true);
    EXPECT_FALSE(dialogo->Open().has_value());
    EXPECT_FALSE(dialogo->isVisible());
    parametrosRestaurados();
}

} // namespace

namespace {

// The demo plant's lines, read through the station login: the active ones, all marked.
TEST_F(PesquisaGlobal5Report, MarksEveryActiveLineOfTheDemoPlant) {
    // The alias ativo gives the active filter the column name it looks for. The button marks the
    // listed rows only, so lines hidden by the filter do not reach the result.
    preencher("select 0 as sel, id_linha_producao, descricao, ativa as ativo"
              " from norva_pcp.linha_producao order by id_linha_producao",
              true);
    quandoAberto(dialogo.get(), [&] {
        dialogo->b_SelecionarTodos->click();
        dialogo->B_OK->click();
    });
    const auto lista = dialogo->Open();
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, (QStringList{"1", "2", "3", "4", "5", "6", "8"}));
    EXPECT_TRUE(mensagens.mensagens.empty());
}

} // namespace
