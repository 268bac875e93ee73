/*
 * Tests the search dialog whose caller supplies a whole statement with a :WordSearch parameter.
 * Query, ResultField and WordSearch are set before Open, which shows the rows and returns the
 * chosen column, or null on Cancel. After a choice, GetResults still gives the other columns of
 * that row although Query is closed. Title clicks rewrite the statement held in Query, so the
 * tests also check that the search survives a new ordering and that a failed one is undone.
 */
#include "dialog_test_support.h"
#include "dialogs/tf_pesquisa_global.h"
#include "support/test_database.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dialogs::TF_PesquisaGlobal;

class PesquisaGlobal : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialogo = std::make_unique<TF_PesquisaGlobal>(testing_support::servicosSuite());
        // coalesce turns the null description into an empty text, so row 5 is listed when nothing
        // is typed. Since the column is compared in upper case, the bound text has to be in
        // capitals to match.
        dialogo->Query.setSql(
            "select codigo, descricao from pesquisa_teste"
            " where upper(coalesce(descricao, '')) like :WordSearch order by codigo");
        dialogo->ResultField = 1;
        dialogo->WordSearch = true;
    }
    void TearDown() override {
        dialogo.reset();
        DialogTest::TearDown();
    }

    QStringList coluna(int c) const {
        return testing_support::colunaDoModelo(*dialogo->modelo(), c);
    }

    std::unique_ptr<TF_PesquisaGlobal> dialogo;
};

TEST_F(PesquisaGlobal, ShownWithNothingTypedListsEveryRowAndReturnsTheChosenColumn) {
    QStringList listados;
    quandoAberto(dialogo.get(), [&] {
        listados = coluna(0);
        EXPECT_TRUE(dialogo->pnlPesquisa->isVisible());
        EXPECT_TRUE(dialogo->mnuPesquisar->isEnabled());
        EXPECT_TRUE(dialogo->Word_Search->text().isEmpty());
        // Row 1 is code 2, which result column 1 returns.
        dialogo->DBGrid1->setCurrentIndex(dialogo->modelo()->index(1, 0));
        dialogo->B_OK->click();
    });
    const db::Variant r = dialogo->Open();
    EXPECT_EQ(listados, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(r.toString(), "2");
    // The chosen row is kept after the query closes. Column 3 does not exist in this statement and
    // gives null instead of an error.
    EXPECT_EQ(dialogo->GetResults(2).toString(), "Picanha");
    EXPECT_TRUE(dialogo->GetResults(3).isNull());
    EXPECT_FALSE(dialogo->Query.active());
}

// "picanha" finds rows 2 and 6 both as content and as beginning, since case is ignored. "fatiada"
// only ends a description, so mode 2 finds nothing and mode 3 finds row 6. The blank and the tab
// around "d'água" are dropped before the search.
TEST_F(PesquisaGlobal, ModesBindTheTypedTextAndAnApostropheIsSearchedAsText) {
    const struct {
        QString digitado;
        int modo; // 1 Conteúdo, 2 Iniciado por, 3 Finalizado por
        QStringList codigos;
    } casos[] = {
        {" d'água\t", 1, {"3"}}, {"picanha", 1, {"2", "6"}}, {"picanha", 2, {"2", "6"}},
        {"fatiada", 2, {}},      {"fatiada", 3, {"6"}},      {"' or '1'='1", 1, {}},
    };
    for (const auto& c : casos) {
        QStringList achados;
        quandoAberto(dialogo.get(), [&] {
            QRadioButton* modos[] = {dialogo->RadioButton1, dialogo->RadioButton2,
                                     dialogo->RadioButton3};
            // The modes count from 1 and the array from 0.
            modos[c.modo - 1]->setChecked(true);
            dialogo->Word_Search->setText(c.digitado);
            dialogo->B_Pesquisa->click();
            achados = coluna(0);
            dialogo->B_Cancela->click();
        });
        EXPECT_TRUE(dialogo->Open().isNull());
        EXPECT_EQ(achados, c.codigos) << c.digitado.toStdString() << " mode " << c.modo;
        EXPECT_TRUE(mensagens.mensagens.empty());
    }
    EXPECT_EQ(scalar("select count(*) from pesquisa_teste"), "6");
}

TEST_F(PesquisaGlobal, TwoClicksOnOneTitleOrderAscendingThenDescendingKeepingTheSearch) {
    QStringList asc, desc, outra;
    quandoAberto(dialogo.get(), [&] {
        // "a" removes row 5, whose description counts as empty. Each ordering below still has five
        // rows, which shows that the condition survives the rewriting.
        dialogo->Word_Search->setText("a");
        dialogo->B_Pesquisa->click();
        auto* titulos = dialogo->DBGrid1->horizontalHeader();
        // Clicks 5 pixels inside the section of column 1, in the header's viewport coordinates.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(1) + 5, 5));
        asc = coluna(1);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(1) + 5, 5));
        desc = coluna(1);
        // A different title starts ascending again, even though the previous ordering was
        // descending.
        dialogo->DBGrid1TitleClick(0);
        outra = coluna(0);
        dialogo->B_Cancela->click();
    });
    dialogo->Open();
    EXPECT_EQ(asc,
              (QStringList{"Alcatra", "Coxão d'água", "Fraldinha", "Picanha", "picanha fatiada"}));
    EXPECT_EQ(desc,
              (QStringList{"picanha fatiada", "Picanha", "Fraldinha", "Coxão d'água", "Alcatra"}));
    EXPECT_EQ(outra, (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_TRUE(mensagens.mensagens.empty());
}

// A column the database cannot order makes the reordering fail.
TEST_F(PesquisaGlobal, AFailedReorderingSaysErroNoFiltroAndKeepsTheFormerStatement) {
    // PostgreSQL has no ordering for the json type, so ordering by dados is an error raised by the
    // database.
    dialogo->Query.setSql("select codigo, '{}'::json as dados from pesquisa_teste"
                          " where upper(coalesce(descricao, '')) like :WordSearch");
    const QString anterior = dialogo->Query.sql();
    int linhas = -1;
    QString sql;
    quandoAberto(dialogo.get(), [&] {
        dialogo->DBGrid1TitleClick(1);
        // After the failure the grid must be usable again: the former statement is back in Query
        // and its six rows are listed, so Enter can still confirm one.
        linhas = dialogo->modelo()->rowCount();
        sql = dialogo->Query.sql();
        dialogo->DBGrid1->setFocus();
        QTest::keyClick(dialogo->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo->Open().toString(), "1");
    ASSERT_EQ(mensagens.mensagens.size(), 1u);
    EXPECT_EQ(mensagens.mensagens[0].kind, platform::OperatorMessages::Kind::Error);
    EXPECT_EQ(mensagens.mensagens[0].text, "Erro no filtro!");
    EXPECT_EQ(sql, anterior);
    EXPECT_EQ(linhas, 6);
}

TEST_F(PesquisaGlobal, WithoutSearchThePanelIsHiddenAndTheStatementRunsAsBound) {
    dialogo->WordSearch = false;
    // With WordSearch off, the dialog leaves the parameter as the caller bound it. The caller
    // therefore writes the wildcards and the capitals itself; "%ANHA%" finds rows 2 and 6.
    dialogo->Query.paramByName("WordSearch").setAsString("%ANHA%");
    QStringList achados;
    // Both start true, so the checks fail if the action does not run.
    bool painel = true, menu = true;
    quandoAberto(dialogo.get(), [&] {
        achados = coluna(0);
        painel = dialogo->pnlPesquisa->isVisible();
        menu = dialogo->mnuPesquisar->isEnabled();
        dialogo->reject();
    });
    EXPECT_TRUE(dialogo->Open().isNull());
    // Reports the text of each unexpected message, which a bare check for emptiness would not
    // show.
    for (const auto& m : mensagens.mensagens)
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(achados, (QStringList{"2", "6"}));
    EXPECT_FALSE(painel);
    EXPECT_FALSE(menu);
}

} // namespace
