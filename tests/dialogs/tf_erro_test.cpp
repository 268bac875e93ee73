/*
 * Exercises the error window TF_Erro, and the inconsistency window it opens in its own place for
 * some messages, against a test database. Both are modal, so a test first plants its checks with
 * quandoModal and only then makes the call that blocks. The checks run inside that call's event
 * loop, copy what they see into locals and close the window. Expectations on those locals and on
 * the tables follow once the call has returned.
 */
#include "dialog_test_support.h"
#include "dialogs/erro_dialogo.h"
#include "dialogs/tf_erro.h"
#include "dialogs/tf_processar_contabilizacao_inconsistencia.h"
#include "platform/db/query.h"
#include "support/pdf_tools.h"
#include "support/test_database.h"
#include "ui/messages/widget_operator_messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using dialogs::TF_Erro;
using dialogs::TF_ProcessarContabilizacaoInconsistencia;

// A description longer than the grid's 250 characters; only the report prints its end.
const QString kDescricaoLonga =
    QStringLiteral("Conta contábil sem contrapartida no lançamento da nota. ").repeated(5) +
    QStringLiteral("FIMDADESCRICAO");

// Adds modal-window and table helpers to DialogTest. A failed ASSERT inside a planted check leaves
// only that check, so the test body goes on with whatever the locals hold by then.
class ErroTest : public testing_support::DialogTest {
protected:
    // Runs `dentro` on the modal window the next call opens, then lets it close; records
    // whether one opened at all.
    void quandoModal(std::function<void(QWidget*)> dentro) {
        // A zero-delay timer fires on the next pass of an event loop, which is the one the modal
        // window starts; planting it after the blocking call would be too late. The function is
        // moved into the closure because the parameter is gone by then, while locals the caller
        // captured by reference must outlive the blocking call.
        QTimer::singleShot(0, [this, dentro = std::move(dentro)] {
            QWidget* janela = QApplication::activeModalWidget();
            // Without a modal window `dentro` never runs and its expectations are skipped
            // silently, so the caller has to check abriu or a captured value afterwards.
            if (!janela)
                return;
            abriu = true;
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            dentro(janela);
            // An open window would keep the tested call blocked for good, so it is closed here
            // after the failure is noted. This also covers a `dentro` that an ASSERT cut short.
            if (janela->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                janela->close();
            }
        });
    }
    // Inconsistencies the accounting noted for the station's login.
    void pendentes() {
        // The later row goes in first, so finding NF-77 on the grid's first row shows that the
        // grid does not follow insertion order. The login fills both places marked %1.
        exec(QStringLiteral("insert into norva_fis.inconsistencia_contabil_pendente "
                            "(usuario, codigo_empresa, data, chave, especie, documento, "
                            "descricao_erro) values "
                            "('%1', 1, '2026-03-02 10:00', 'NF-88', 'NFE', '000123', '%2'),"
                            "('%1', 1, '2026-03-01 09:00', 'NF-77', 'NFS', '000045', "
                            "'Centro de custo inexistente')")
                 .arg(testing_support::stationLogin(), kDescricaoLonga));
    }
    // Gives the count as text, hence the comparisons with "0" and "1". The table name is pasted
    // into the SQL as it stands, schema included.
    QString contar(const QString& tabela) {
        return scalar(QStringLiteral("select count(*) from ") + tabela);
    }

    // Once true it stays true, so a test that opens several windows must reset it before each one
    // to learn about that one.
    bool abriu = false;
};

TEST_F(ErroTest, AWindowFailureShowsTheTranslationAndCopiesBothTexts) {
    TF_Erro erro(testing_support::servicosSuite());
    ui::WidgetOperatorMessages caixas;
    // Routes failures reported to caixas into Translate, so an error raised under
    // executarProtegido ends up in this window.
    caixas.definirTratadorFalhas([&erro](const QString& m) { erro.Translate(m); });

    QString exibida;
    QString area;
    quandoModal([&](QWidget* janela) {
        ASSERT_EQ(janela, &erro);
        EXPECT_TRUE(erro.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(erro.windowTitle(), QStringLiteral("Mensagem"));
        EXPECT_TRUE(erro.Memo1->isReadOnly());
        // The artwork lies behind the message and the button, over the whole window.
        EXPECT_EQ(erro.Image1->geometry(), erro.rect());
        EXPECT_FALSE(erro.Image1->pixmap().isNull());
        // childAt gives the topmost child at a point, so artwork stacked above the others would be
        // returned instead. For the memo that child is its viewport, which covers the text area.
        EXPECT_EQ(erro.childAt(erro.Memo1->geometry().center()), erro.Memo1->viewport());
        EXPECT_EQ(erro.childAt(erro.SpeedButton1->geometry().center()), erro.SpeedButton1);
        exibida = erro.Memo1->toPlainText();
        // Triggering the action copies without opening the menu it belongs to; the clipboard is
        // read before the window closes.
        erro.Copiarinformaestcnicas1->trigger();
        area = QGuiApplication::clipboard()->text();
        QTest::mouseClick(erro.SpeedButton1, Qt::LeftButton);
    });
    dialogs::executarProtegido(caixas, [] {
        db::Query q(testing_support::conexaoSuite());
        // A real server error is used, so the technical text is the database's own wording while
        // the window shows the Portuguese one.
        q.setSql(QStringLiteral("select 1 / 0 from dual"));
        q.open();
    });

    ASSERT_TRUE(abriu);
    EXPECT_EQ(erro.result(), QDialog::Accepted);
    EXPECT_EQ(exibida, QStringLiteral("Divisão por zero."));
    EXPECT_TRUE(erro.sMensagemTecnica.contains(QStringLiteral("division by zero")))
        << erro.sMensagemTecnica.toStdString();
    // The displayed text comes first, then an empty line, then the raw message, each under its own
    // heading and with nothing after the raw text.
    EXPECT_EQ(area, QStringLiteral("****** Mensagem Exibida ******\nDivisão por zero.\n\n"
                                   "****** Mensagem Técnica ******\n") +
                        erro.sMensagemTecnica);
    // The fixture's own message list stays empty: the failure went to the error window alone.
    EXPECT_TRUE(mensagens.mensagens.empty());
}

// One window object serves two failures in a row, so texts left over from the first would show up
// in the second round.
TEST_F(ErroTest, EnterClosesTheWindowAndTheNextFailureReplacesTheTexts) {
    TF_Erro erro(testing_support::servicosSuite());
    for (const QString& bruta : {QStringLiteral("ERROR: permission denied for table x"),
                                 QStringLiteral("falha sem texto conhecido")}) {
        QString exibida;
        quandoModal([&](QWidget*) {
            exibida = erro.Memo1->toPlainText();
            // The key goes to the memo, not to the window, so Enter has to close the window even
            // from inside the text.
            QTest::keyClick(erro.Memo1, Qt::Key_Return);
        });
        erro.Translate(bruta);
        EXPECT_EQ(erro.sMensagemTecnica, bruta);
        // Only the first text begins with E and has a translation; "falha sem texto conhecido" has
        // none and must appear unchanged.
        EXPECT_EQ(exibida, bruta.startsWith(u'E')
                               ? QStringLiteral("Usuário sem permissão para esta operação.")
                               : bruta);
    }
}

// The error window breaks lines where the message does, whatever the break, and shows
// markup as text.
TEST_F(ErroTest, BreaksAtCrLfAndCrLfAndShowsPlainText) {
    // CR followed by LF is one break, so "falha\r\nduas" gives 2 lines and not 3. In the last case
    // the tags must survive in the plain text, which they would not if the memo had read them as
    // markup.
    const struct {
        QString texto;
        QString mostrado;
        int linhas;
    } casos[] = {
        {QStringLiteral("falha\rna linha\rtrês"), QStringLiteral("falha\nna linha\ntrês"), 3},
        {QStringLiteral("falha\r\nduas"), QStringLiteral("falha\nduas"), 2},
        {QStringLiteral("falha\nduas"), QStringLiteral("falha\nduas"), 2},
        {QStringLiteral("<b>sem</b> <font color=red>marcação</font>"),
         QStringLiteral("<b>sem</b> <font color=red>marcação</font>"), 1},
    };
    for (const auto& c : casos) {
        TF_Erro erro(testing_support::servicosSuite());
        QString exibida;
        int linhas = 0;
        // Cleared for each case, or the first window would vouch for all the later ones.
        abriu = false;
        quandoModal([&](QWidget*) {
            exibida = erro.Memo1->toPlainText();
            // A block is a paragraph of the document, so lines wrapped to the memo's width do not
            // add to the count.
            linhas = erro.Memo1->document()->blockCount();
            erro.SpeedButton1Click();
        });
        erro.Translate(c.texto);
        ASSERT_TRUE(abriu);
        EXPECT_EQ(exibida, c.mostrado);
        EXPECT_EQ(linhas, c.linhas) << c.mostrado.toStdString();
    }
}

TEST_F(ErroTest, WhenTheTranslationFailsTheRawMessageIsShown) {
    const QString pid = scalar(QStringLiteral("select pg_backend_pid()"));
    // Ends the server process whose pid was just read, so a lookup over that connection cannot
    // succeed.
    exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    TF_Erro erro(testing_support::servicosSuite());
    QString exibida;
    quandoModal([&](QWidget*) {
        exibida = erro.Memo1->toPlainText();
        erro.SpeedButton1Click();
    });
    erro.Translate(QStringLiteral("ERROR: deadlock detected"));
    ASSERT_TRUE(abriu);
    // Shown text and technical text are the same here: a failed lookup costs the operator the
    // translation, not the message.
    EXPECT_EQ(exibida, QStringLiteral("ERROR: deadlock detected"));
    EXPECT_EQ(erro.sMensagemTecnica, QStringLiteral("ERROR: deadlock detected"));
}

TEST_F(ErroTest, InconsistenciesAreShownWithTheirCountAndThenCleared) {
    pendentes();
    TF_Erro erro(testing_support::servicosSuite());
    QStringList colunas;
    QStringList primeiraLinha;
    QString total;
    QString titulo;
    QString empresa;
    QString periodo;
    int comprimentoDescricao = 0;
    quandoModal([&](QWidget* janela) {
        auto* inconsistencias = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(janela);
        // Stops before the members are touched if the error window itself came up, since the cast
        // then gives null.
        ASSERT_NE(inconsistencias, nullptr);
        titulo = janela->windowTitle();
        const QAbstractItemModel* modelo = inconsistencias->cxGrid1->model();
        for (int c = 0; c < modelo->columnCount(); ++c) {
            colunas << modelo->headerData(c, Qt::Horizontal).toString();
            primeiraLinha << modelo->index(0, c).data().toString();
        }
        // Row 1 is NF-88 and column 5 the description. Its text has 5 × 56 + 14 = 294 characters,
        // and the grid is expected to hold the first 250, which leaves out the closing marker.
        comprimentoDescricao = int(modelo->index(1, 5).data().toString().size());
        total = inconsistencias->lblTotal->text();
        empresa = inconsistencias->sEmpresaContabil;
        periodo = inconsistencias->sPeriodoContabil;
        QTest::keyClick(inconsistencias->cxGrid1, Qt::Key_Escape);
    });
    // CTB_ONLINE inside the message leads to the inconsistency window; other tests here pass the
    // bare word.
    erro.Translate(QStringLiteral("ORA-20100: CTB_ONLINE: lançamento inconsistente"));

    ASSERT_TRUE(abriu);
    EXPECT_FALSE(erro.isVisible());
    EXPECT_EQ(titulo, QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(colunas,
              QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(primeiraLinha, QStringList({"1", "01/03/2026 09:00:00", "NF-77", "NFS", "000045",
                                          "Centro de custo inexistente"}));
    EXPECT_EQ(comprimentoDescricao, 250);
    EXPECT_EQ(total, QStringLiteral("Total: 2"));
    // The comparison is exact, including the í in lower case among the capitals; the report test
    // expects the same spelling.
    EXPECT_EQ(empresa, QStringLiteral("FRIGORíFICO VALE VERDE LTDA"));
    // The period is expected to run from today to today, although the rows themselves are dated
    // March 2026.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(periodo, hoje + QStringLiteral(" a ") + hoje);
    // Both tables must be empty once the window has closed, so the same inconsistencies do not
    // come back with the next failure.
    EXPECT_EQ(contar(QStringLiteral("norva_fis.inconsistencia_contabilizacao")), "0");
    EXPECT_EQ(contar(QStringLiteral("norva_fis.inconsistencia_contabil_pendente")), "0");
    // On this path the message that set it off is not kept as technical text.
    EXPECT_TRUE(erro.sMensagemTecnica.isEmpty());
}

TEST_F(ErroTest, WithoutInconsistenciesNoWindowOpensAndTheTableIsCleared) {
    exec(QStringLiteral("insert into norva_fis.inconsistencia_contabil_pendente (usuario, data) "
                        "values ('outro_usuario', '2026-03-01')"));
    TF_Erro erro(testing_support::servicosSuite());
    // Closes whatever window might open, so that a wrong result fails the test instead of blocking
    // it.
    quandoModal([](QWidget* janela) { janela->close(); });
    erro.Translate(QStringLiteral("CTB_ONLINE"));
    // No modal loop ran during Translate, so the timer is still waiting. It has to fire here,
    // while the fixture exists and before abriu is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(contar(QStringLiteral("norva_fis.inconsistencia_contabilizacao")), "0");
    // What is pending for another login stays for that login.
    EXPECT_EQ(contar(QStringLiteral("norva_fis.inconsistencia_contabil_pendente")), "1");
}

TEST_F(ErroTest, AFailingReportWindowStillClearsAndShowsWhyItFailed) {
    pendentes();
    // The window reads the company's name when it is made.
    exec(QStringLiteral("revoke select on norva_fis.empresa from norva_user"));
    TF_Erro erro(testing_support::servicosSuite());
    QWidget* aberta = nullptr;
    QString exibida;
    quandoModal([&](QWidget* janela) {
        aberta = janela;
        exibida = erro.Memo1->toPlainText();
        erro.SpeedButton1Click();
    });
    erro.Translate(QStringLiteral("CTB_ONLINE"));
    ASSERT_TRUE(abriu);
    // The window that came up is the error window itself, not the inconsistency one that could not
    // be made.
    EXPECT_EQ(aberta, &erro);
    EXPECT_EQ(exibida, QStringLiteral("Usuário sem permissão para esta operação."));
    // The technical text belongs to the new failure, not to the CTB_ONLINE message passed in.
    EXPECT_TRUE(erro.sMensagemTecnica.contains(QStringLiteral("permission denied")));
    EXPECT_EQ(contar(QStringLiteral("norva_fis.inconsistencia_contabilizacao")), "0");
    EXPECT_EQ(contar(QStringLiteral("norva_fis.inconsistencia_contabil_pendente")), "0");
}

TEST_F(ErroTest, TheReportPrintsEveryInconsistencyWithItsWholeDescription) {
    pendentes();
    // No Translate runs in this test, so the test calls this function itself, after noting the
    // rows and before making the window that prints them.
    stationExec(
        QStringLiteral("select norva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()"));
    TF_ProcessarContabilizacaoInconsistencia janela(testing_support::servicosSuite());
    // A fixed date makes the "Emissão: 05/03/2026" line comparable on whatever day the test runs.
    janela.Relatorio.setDataEmissao(QDate(2026, 3, 5));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("inconsistencias.pdf"));
    dialogs::gravarPdf(janela.Relatorio, arquivo);

    const QString texto = testing_support::pdfText(arquivo);
    // FIMDADESCRICAO lies beyond character 250, so finding it shows that the report does not print
    // the grid's shortened text. NF-88 is matched only up to its document number, as its long
    // description may be broken over lines.
    for (const QString& esperado :
         {QStringLiteral("Relação Inconsistências Contabilização"),
          QStringLiteral("Empresa: FRIGORíFICO VALE VERDE LTDA"), QStringLiteral("Período: "),
          QStringLiteral("Empresa Data Chave Espécie Documento Descrição"),
          QStringLiteral("NF-77 NFS 000045 Centro de custo inexistente"),
          QStringLiteral("NF-88 NFE 000123"), QStringLiteral("FIMDADESCRICAO"),
          QStringLiteral("Emissão: 05/03/2026"), QStringLiteral("Pag.: 1")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n"
                                              << texto.toStdString();
    EXPECT_EQ(testing_support::pdfInfo(arquivo, QStringLiteral("Pages")), "1");
    EXPECT_TRUE(testing_support::pdfInfo(arquivo, QStringLiteral("Page size")).contains("A4"));

    // Enough rows for several pages: each is printed once, none lost at a page break.
    stationExec(QStringLiteral("insert into norva_fis.inconsistencia_contabilizacao "
                               "(codigo_empresa, data, chave, especie) "
                               "select 1, '2026-03-03'::timestamp + i * interval '1 minute', "
                               "'K' || lpad(i::text, 3, '0'), 'NFE' "
                               "from generate_series(1, 150) i"));
    // Makes the window read the table again; the second PDF, written over the first, then holds
    // the 150 new rows as well as the two earlier ones.
    janela.reabrir();
    dialogs::gravarPdf(janela.Relatorio, arquivo);
    const QString longo = testing_support::pdfText(arquivo);
    const QString paginas = testing_support::pdfInfo(arquivo, QStringLiteral("Pages"));
    EXPECT_GE(paginas.toInt(), 3);
    // The highest page number printed must agree with the file's real page count.
    EXPECT_TRUE(longo.contains(QStringLiteral("Pag.: ") + paginas));
    for (int i = 1; i <= 150; ++i) {
        // Padded to three digits like the inserted keys, so 7 gives K007. Equal lengths also keep
        // one key from being counted inside another, as K1 would be in K10.
        const QString chave = QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(longo.count(chave), 1) << chave.toStdString();
    }
}

} // namespace
