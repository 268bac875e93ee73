/*
 * Exercises two search dialogs that share a base class and return a single value from Open, or
 * null on Cancel. Open receives the statement, the result column, the search field, the operator
 * and the style; the fifth dialog also takes a field to order by. The numbers count from 1, and
 * the operator number follows each dialog's own combo order, so the same number means different
 * comparisons in the two dialogs. Actions posted with quandoAberto operate the widgets while Open
 * blocks.
 */
#include "dialog_test_support.h"
#include "dialogs/tf_pesquisa_global2.h"
#include "dialogs/tf_pesquisa_global5.h"
#include "support/test_database.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dialogs::pgSingle;
using dialogs::pgWordSearch;
using dialogs::TF_PesquisaGlobal2;
using dialogs::TF_PesquisaGlobal5;

// Has no ORDER BY, so a test can append its own clauses or hand an ordering field to Open.
const QString sqlProdutos = "select codigo, descricao, ativo from pesquisa_teste";

class PesquisaColunas : public testing_support::DialogTest {
protected:
    void TearDown() override {
        dialogo2.reset();
        dialogo5.reset();
        DialogTest::TearDown();
    }

    // Takes the common base class, so one helper reads the grid of both dialogs.
    static QStringList coluna(const dialogs::TF_PesquisaBase& d, int c) {
        QStringList valores;
        for (int r = 0; r < d.modelo()->rowCount(); ++r)
            valores << d.modelo()->valor(r, c).toString();
        return valores;
    }
    static QStringList itens(const QComboBox* combo) {
        QStringList lista;
        for (int i = 0; i < combo->count(); ++i)
            lista << combo->itemText(i);
        return lista;
    }

    std::unique_ptr<TF_PesquisaGlobal2> dialogo2 =
        std::make_unique<TF_PesquisaGlobal2>(testing_support::servicosSuite());
    std::unique_ptr<TF_PesquisaGlobal5> dialogo5 =
        std::make_unique<TF_PesquisaGlobal5>(testing_support::servicosSuite());
};

TEST_F(PesquisaColunas, SecondDialogOffersItsComparisonsAndSearchesInEachLetterCase) {
    // The position in this list is the operator number for Open: "Contendo" is 1 here but 3 in the
    // fifth dialog.
    EXPECT_EQ(itens(dialogo2->ComboBox2),
              (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    // The typed " picanha " loses its blanks and, compared in upper case, finds Picanha and
    // picanha fatiada; in exact case "Picanha" finds only row 2. For codigo, "<>" with "10" in
    // exact case compares numbers, while ">" with "4" in upper case compares the texts. The last
    // case leaves out row 5, because a null description compared with anything is not true.
    const struct {
        int campo;
        QString operador;
        // A pointer to member lets the table name a radio button without an instance; it is
        // applied to the dialog with ->* inside the action.
        QRadioButton* TF_PesquisaGlobal2::*caixa;
        QString digitado;
        QStringList codigos;
    } casos[] = {
        {2, "Contendo", &TF_PesquisaGlobal2::RadioMaiuscula, " picanha ", {"2", "6"}},
        {2, "Contendo", &TF_PesquisaGlobal2::RadioIdentico, "Picanha", {"2"}},
        {2, "Iniciado", &TF_PesquisaGlobal2::RadioMinuscula, "PIC", {"2", "6"}},
        {2, "Finalizado", &TF_PesquisaGlobal2::RadioIdentico, "d'água", {"3"}},
        {2, "=", &TF_PesquisaGlobal2::RadioMaiuscula, "coxão d'água", {"3"}},
        // An empty text with "Contendo" lists every row whose column is not null.
        {2, "Contendo", &TF_PesquisaGlobal2::RadioMaiuscula, "", {"1", "2", "3", "4", "6"}},
        // Numbers: compared as numbers when bare, as text in upper or lower case.
        {1, ">=", &TF_PesquisaGlobal2::RadioIdentico, "4", {"4", "5", "6"}},
        {1, "<>", &TF_PesquisaGlobal2::RadioIdentico, "10", {"1", "2", "3", "4", "5", "6"}},
        {1, "Contendo", &TF_PesquisaGlobal2::RadioMaiuscula, "5", {"5"}},
        {1, ">", &TF_PesquisaGlobal2::RadioMaiuscula, "4", {"5", "6"}},
        {2, "<>", &TF_PesquisaGlobal2::RadioIdentico, "x' or 'a'='a", {"1", "2", "3", "4", "6"}},
    };
    for (const auto& c : casos) {
        QStringList achados;
        quandoAberto(dialogo2.get(), [&] {
            // Open must have preselected both combos from its arguments before the action runs.
            EXPECT_EQ(dialogo2->ComboBox1->currentText(), c.campo == 1 ? "codigo" : "descricao");
            EXPECT_EQ(dialogo2->ComboBox2->currentText(), c.operador);
            (dialogo2.get()->*c.caixa)->setChecked(true);
            // The text is set in every round, because the same dialog is reused and the box could
            // still hold the previous one.
            dialogo2->Word_Search->setText(c.digitado);
            dialogo2->B_Pesquisa->click();
            achados = coluna(*dialogo2, 0);
            dialogo2->B_Cancela->click();
        });
        // indexOf counts from 0 and Open from 1, so "Contendo" at 0 becomes 1 and "<>" at 8
        // becomes 9.
        const int operador = int(itens(dialogo2->ComboBox2).indexOf(c.operador)) + 1;
        EXPECT_TRUE(
            dialogo2->Open(sqlProdutos + " order by codigo", 1, c.campo, operador, pgWordSearch)
                .isNull());
        EXPECT_EQ(achados, c.codigos)
            << c.operador.toStdString() << " " << c.digitado.toStdString();
    }
    EXPECT_TRUE(mensagens.mensagens.empty());
}

TEST_F(PesquisaColunas, SecondDialogOrdersByATitleAndConfirmsWithEnterOrDoubleClick) {
    QStringList ordenados;
    quandoAberto(dialogo2.get(), [&] {
        EXPECT_EQ(itens(dialogo2->ComboBox1), (QStringList{"codigo", "descricao", "ativo"}));
        dialogo2->Word_Search->setText("a");
        // Enter in the search box runs the search and keeps the dialog open, while Enter in the
        // grid confirms the current row.
        QTest::keyClick(dialogo2->Word_Search, Qt::Key_Return);
        // Title index 1 is descricao. Once ordered, row 2 is Fraldinha, and result column 2
        // returns that description. Row 5 is gone because its null description does not match.
        dialogo2->DBGrid1TitleClick(1);
        ordenados = coluna(*dialogo2, 1);
        EXPECT_TRUE(dialogo2->isVisible());
        dialogo2->DBGrid1->setCurrentIndex(dialogo2->modelo()->index(2, 0));
        QTest::keyClick(dialogo2->DBGrid1, Qt::Key_Return);
    });
    const db::Variant r = dialogo2->Open(sqlProdutos, 2, 2, 1, pgWordSearch);
    EXPECT_EQ(ordenados,
              (QStringList{"Alcatra", "Coxão d'água", "Fraldinha", "Picanha", "picanha fatiada"}));
    EXPECT_EQ(r.toString(), "Fraldinha");

    quandoAberto(dialogo2.get(), [&] {
        // In the pgSingle style there is no search: the panel and the button are hidden and the
        // menu action is disabled, so its shortcut cannot start one either.
        EXPECT_FALSE(dialogo2->pnlPesquisa->isVisible());
        EXPECT_FALSE(dialogo2->B_Pesquisa->isVisible());
        EXPECT_FALSE(dialogo2->mnuPesquisar->isEnabled());
        const QModelIndex celula = dialogo2->modelo()->index(1, 1);
        const QPoint ponto = dialogo2->DBGrid1->visualRect(celula).center();
        QTest::mouseClick(dialogo2->DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(dialogo2->DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
    });
    // The statement lists codes 4, 5 and 6, so row 1 is code 5. It is listed despite its null
    // description, since no search condition is applied.
    EXPECT_EQ(dialogo2->Open(sqlProdutos + " where codigo > 3 order by codigo", 1, 1, 1, pgSingle)
                  .toString(),
              "5");
}

TEST_F(PesquisaColunas, FifthDialogReturnsAtOnceASearchThatFindsOneRow) {
    EXPECT_EQ(itens(dialogo5->ComboBox2),
              (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    quandoAberto(dialogo5.get(), [&] {
        // The operator can type at once, and the search button stays disabled until there is a
        // text.
        EXPECT_EQ(dialogo5->focusWidget(), dialogo5->Word_Search);
        EXPECT_FALSE(dialogo5->B_Localiza->isEnabled());
        dialogo5->Word_Search->setText("d'ág");
        EXPECT_TRUE(dialogo5->B_Localiza->isEnabled());
        // Operator 3 is "Contendo" here, and only "Coxão d'água" contains the text. One row found
        // closes the dialog with its code, without B_OK.
        dialogo5->B_Localiza->click();
    });
    EXPECT_EQ(dialogo5->Open(sqlProdutos, 1, 2, 3, pgWordSearch, "").toString(), "3");

    // More than one row: the dialog stays, on the first row.
    bool aberto = false;
    int linha = -1;
    // Operator 1 is "Iniciado", so "pic" finds rows 2 and 6. They are ordered by codigo, given
    // with blanks around it, which puts code 2 first.
    quandoAberto(dialogo5.get(), [&] {
        dialogo5->Word_Search->setText("pic");
        dialogo5->B_Localiza->click();
        // Lets a queued close take effect, so that isVisible tells whether the dialog really
        // stayed open.
        QCoreApplication::processEvents();
        aberto = dialogo5->isVisible();
        linha = dialogo5->linhaAtual();
        dialogo5->B_OK->click();
    });
    EXPECT_EQ(dialogo5->Open(sqlProdutos, 1, 2, 1, pgWordSearch, " codigo ").toString(), "2");
    EXPECT_TRUE(aberto);
    EXPECT_EQ(linha, 0);
}

TEST_F(PesquisaColunas, FifthDialogHidesRowidAndOrdersByTheGivenField) {
    // The quotes keep ROWID in capitals, as PostgreSQL folds unquoted names to lower case.
    const QString sql = "select codigo as \"ROWID\", descricao, ativo from pesquisa_teste";
    QStringList nomes, ordem;
    // Each flag starts at the opposite of its expected value, so the test fails if the action does
    // not run.
    bool rowidOculta = false, descricaoOculta = true;
    quandoAberto(dialogo5.get(), [&] {
        nomes = itens(dialogo5->ComboBox1);
        // Opening lists all six rows before any search, ordered by descricao. Row 5 comes last
        // because PostgreSQL puts nulls last in ascending order.
        ordem = coluna(*dialogo5, 0);
        rowidOculta = dialogo5->DBGrid1->isColumnHidden(0);
        descricaoOculta = dialogo5->DBGrid1->isColumnHidden(1);
        // The search field counts only the offered columns, so 2 is ativo. The result column
        // counts the hidden one as well, so 1 is ROWID.
        EXPECT_EQ(dialogo5->ComboBox1->currentText(), "ativo");
        // Index 0 of the combo is descricao. "alc" matches only Alcatra, so Enter returns its
        // hidden ROWID value, 1.
        dialogo5->ComboBox1->setCurrentIndex(0);
        dialogo5->Word_Search->setText("alc");
        QTest::keyClick(dialogo5->Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo5->Open(sql, 1, 2, 3, pgWordSearch, "descricao").toString(), "1");
    EXPECT_EQ(nomes, (QStringList{"descricao", "ativo"}));
    EXPECT_EQ(ordem, (QStringList{"1", "3", "4", "2", "6", "5"}));
    EXPECT_TRUE(rowidOculta);
    EXPECT_FALSE(descricaoOculta);
}

// Here the error passes through Open to the caller, who must be ready to catch it. The dialog is
// left hidden and its query closed, so nothing stays half open.
TEST_F(PesquisaColunas, AFailingStatementRaisesToTheCallerOfOpen) {
    EXPECT_THROW(dialogo2->Open("select * from tabela_que_nao_existe", 1, 1, 1, pgWordSearch),
                 std::exception);
    EXPECT_FALSE(dialogo2->isVisible());
    EXPECT_FALSE(dialogo2->Query.active());
}

} // namespace

namespace {

// A line of the demo plant found by a text whose capitals the database must agree on.
TEST_F(PesquisaColunas, FifthDialogFindsADemoLineByItsAccentedName) {
    // Operator 1 searches by beginning, and the typed text is the start of the description but for
    // its capitals. Qt and the database must convert "ç" alike, or the two sides would not match.
    quandoAberto(dialogo5.get(), [&] {
        dialogo5->Word_Search->setText("linha 4 - balança");
        dialogo5->B_Localiza->click();
    });
    EXPECT_EQ(dialogo5
                  ->Open("select id_linha_producao, descricao from norva_pcp.linha_producao", 2, 2,
                         1, pgWordSearch, "id_linha_producao")
                  .toString(),
              "Linha 4 - Balança e leitor");
}

} // namespace
