/*
 * Tests the printed table of error codes from the query to the page: the rows against the text of
 * the PDF, the DataMatrix symbols against what is decoded from the rendered sheet, and the station
 * window's button against the preview it opens. Two tests hand an open query straight to the
 * report. The others click the button, and since the click does not return while a preview is up,
 * they queue their check on a zero timer first. The expected row and page counts belong to the
 * demo data, so a change there means changing them here.
 */
#include "database/statement_catalog.h"
#include "devices/device_test_support.h"
#include "dialogs/relatorio.h"
#include "dialogs/tf_preview.h"
#include "linha_de_teste.h"
#include "platform/barcode/simbolo_datamatrix.h"
#include "platform/db/query.h"
#include "support/pdf_tools.h"
#include "support/test_database.h"
#include "ui/station/relatorio_lista_erros.h"

#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::JanelaTest;

// One row of the query, with its cells declared in the order the PDF prints them, so joining the
// members gives the text to look for.
struct LinhaEsperada {
    QString codigo, descricao, label1, label2;
};

class ErrorReport : public JanelaTest {
protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // The display name belongs to the whole process and appears in the report's footer, so the
        // former one is kept and put back in TearDown.
        tituloAnterior = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Estação automática"));
    }
    void TearDown() override {
        QGuiApplication::setApplicationDisplayName(tituloAnterior);
        JanelaTest::TearDown();
    }

    // Presses the window's error-table button; the check runs while the preview is up,
    // then the preview is closed.
    void abrirTabela(const std::function<void(dialogs::TF_Preview&)>& dentro = {}) {
        bool visto = false;
        QObject vigia;
        // Queued before the click because click() returns only after the preview has closed; the
        // timer then fires inside the preview's event loop. A failed ASSERT_NE leaves just the
        // lambda, so visto stays false and the check after the click reports it too.
        QTimer::singleShot(0, &vigia, [&] {
            auto* preview = janela->findChild<dialogs::TF_Preview*>();
            ASSERT_NE(preview, nullptr);
            visto = true;
            if (dentro)
                dentro(*preview);
            preview->close();
        });
        janela->btnTabelaErros->click();
        EXPECT_TRUE(visto);
        // The preview is released when it closes.
        EXPECT_EQ(janela->findChild<dialogs::TF_Preview*>(), nullptr);
    }

    // The image travels as hex because scalar() gives text, which raw image bytes would not
    // survive. Bytes that do not load leave the QImage null, so callers check for that first.
    QImage logotipoDaEmpresa(int codigo) {
        QImage imagem;
        imagem.loadFromData(QByteArray::fromHex(
            scalar(QStringLiteral("SELECT encode(logotipo, 'hex') FROM norva_fis.empresa "
                                  "WHERE codigo_empresa = %1")
                       .arg(codigo))
                .toLatin1()));
        return imagem;
    }

    QString tituloAnterior;
};

TEST_F(ErrorReport, PdfOfTheDemoDatabaseHoldsEveryCodeInOrderOnLetterPaper) {
    db::Query consulta(testing_support::conexaoSuite());
    consulta.setSql(database::statementSql(QStringLiteral("Q_ListError")));
    consulta.open();
    std::vector<LinhaEsperada> esperadas;
    for (consulta.first(); !consulta.eof(); consulta.next())
        esperadas.push_back({consulta.fieldByName("CODIGO").asString(),
                             consulta.fieldByName("DESCRICAO").asString(),
                             consulta.fieldByName("LABEL1").asString(),
                             consulta.fieldByName("LABEL2").asString()});
    // Guards the loop further down, which would pass without checking anything if the query gave
    // no rows.
    ASSERT_GE(esperadas.size(), 27u);

    // The report gets the same query object, already read to its end, and is still expected to
    // print it from the first row.
    ui::RelatorioListaErros relatorio(consulta);
    // A fixed print time makes the footer predictable: 9 March 2026, 14:05:07 must print as
    // "09/03/2026 14:05:07".
    relatorio.setDataHoraImpressao(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("erros.pdf"));
    dialogs::gravarPdf(relatorio, arquivo);

    // At 72 points to the inch, 612 x 792 is 8.5 x 11 inches.
    EXPECT_EQ(testing_support::pdfInfo(arquivo, QStringLiteral("Page size")),
              QStringLiteral("612 x 792 pts (letter)"));
    const QString paginas = testing_support::pdfInfo(arquivo, QStringLiteral("Pages"));
    // The rows that carry a reading's symbol grow to hold it: three pages.
    EXPECT_EQ(paginas, QStringLiteral("3"));

    const QString texto = testing_support::pdfText(arquivo);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Tabela de Erros do PLC / ERP Código DataMatrix "
                                                "Descrição do Erro")))
        << texto.left(200).toStdString();
    // Every row, in the order of the query, with its cells in reading order.
    qsizetype posicao = 0;
    for (const LinhaEsperada& e : esperadas) {
        // Empty cells leave doubled or trailing blanks after the join; simplified() drops them, so
        // a row without labels becomes just "code description".
        const QString linha = QStringList{e.codigo, e.descricao, e.label1, e.label2}
                                  .join(QLatin1Char(' '))
                                  .simplified();
        // The search starts where the previous row ended, so a row printed too early is not found.
        // A missing row leaves posicao alone, and the rows after it are still checked on their
        // own.
        const qsizetype achada = texto.indexOf(linha, posicao);
        EXPECT_GE(achada, posicao) << "missing or out of order: " << linha.toStdString();
        if (achada >= 0)
            posicao = achada + linha.size();
    }
    // The description of 0010 begins with the code itself, as stored.
    EXPECT_TRUE(texto.contains(
        QStringLiteral("ERROR_0010 ERROR_0010: Não leitura de quantidade de peças CB1_Balanza = "
                       "CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g CCCCCCCCCSSSSSSSSSST00%12345g")));
    for (const QString& pagina : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        EXPECT_TRUE(
            texto.contains(QStringLiteral("Estação automática 09/03/2026 14:05:07 Página ") +
                           pagina + QStringLiteral(" de 3")))
            << "footer of page " << pagina.toStdString();
    }
}

// The sheet is for scanning at the line: every reading of the table must come back from
// the printed page exactly, from a symbol whose modules a reader at arm's length resolves.
TEST_F(ErrorReport, EveryReadingScansBackFromThePrintedSheet) {
    db::Query consulta(testing_support::conexaoSuite());
    consulta.setSql(database::statementSql(QStringLiteral("Q_ListError")));
    consulta.open();
    std::vector<QByteArray> esperadas;
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        // Rows with an empty LABEL2 carry no symbol and are left out, so the ten readings are
        // fewer than the rows of the table.
        const QString leitura = consulta.fieldByName("LABEL2").asString();
        if (!leitura.isEmpty())
            esperadas.push_back(leitura.toLatin1());
    }
    ASSERT_EQ(esperadas.size(), 10u);

    ui::RelatorioListaErros relatorio(consulta);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("erros.pdf"));
    dialogs::gravarPdf(relatorio, arquivo);

    // 150 dpi: a coarse camera; only the code column (margin and 25.8 mm) is searched.
    const auto lidos = testing_support::pdfDataMatrix(arquivo, 150, 6.35 + 25.8);
    std::vector<QByteArray> decodificadas;
    for (const auto& lido : lidos) {
        decodificadas.push_back(lido.texto);
        // Encoding the decoded text again gives the modules along one side, and side divided by
        // modules is the printed module size. With 0.7 mm as the least, a 36-module symbol needs
        // 25.2 mm and still fits the 25.8 mm column. At 150 dpi a 0.7 mm module covers about four
        // pixels.
        const int modulos = platform::barcode::codificarDataMatrix(lido.texto).modulos;
        EXPECT_GE(lido.ladoMm / modulos, 0.7) << lido.texto.toStdString();
        EXPECT_LE(lido.ladoMm, 25.8) << lido.texto.toStdString();
    }
    // Sorting both lists makes the comparison independent of the order in which symbols are found,
    // while a symbol missed or read twice still fails it.
    std::sort(esperadas.begin(), esperadas.end());
    std::sort(decodificadas.begin(), decodificadas.end());
    EXPECT_EQ(decodificadas, esperadas);
}

TEST_F(ErrorReport, TheButtonShowsTheReportInThePreviewAndReadsTheLogoOnce) {
    abrir();
    const QImage logotipo = logotipoDaEmpresa(1);
    ASSERT_FALSE(logotipo.isNull());
    // The two logos must differ, or the last check would pass even if the window had read the
    // changed logo.
    ASSERT_NE(logotipo.pixel(0, 0), logotipoDaEmpresa(2).pixel(0, 0));
    EXPECT_TRUE(janela->btnTabelaErros->isEnabled());

    abrirTabela([&](dialogs::TF_Preview& preview) {
        EXPECT_TRUE(preview.isModal());
        EXPECT_EQ(preview.parent(), janela.get());
        EXPECT_EQ(preview.ppViewer1->pageCount(), 3);
    });
    EXPECT_EQ(janela->relatorioListaErros().ppImage2Tag, 1);
    EXPECT_EQ(janela->relatorioListaErros().ppImage2, logotipo);

    // A changed logo is not read again by the same window.
    exec(QStringLiteral("UPDATE norva_fis.empresa SET logotipo = "
                        "(SELECT logotipo FROM norva_fis.empresa WHERE codigo_empresa = 2) "
                        "WHERE codigo_empresa = 1"));
    abrirTabela();
    EXPECT_EQ(janela->relatorioListaErros().ppImage2, logotipo);
}

TEST_F(ErrorReport, ACompanyWithoutALogoOrWithAnUnreadableOnePrintsAnEmptyImage) {
    // Both values are complete SQL literals, quotes included, so they can be put into the
    // statement as they are. The second is four bytes that do not load as an image.
    for (const QString& valor : {QStringLiteral("NULL"), QStringLiteral("'\\x00ff00ff'")}) {
        SCOPED_TRACE(valor.toStdString());
        exec(QStringLiteral("UPDATE norva_fis.empresa SET logotipo = %1 WHERE codigo_empresa = 1")
                 .arg(valor));
        abrir();
        abrirTabela(
            [](dialogs::TF_Preview& preview) { EXPECT_EQ(preview.ppViewer1->pageCount(), 3); });
        // The tag is 1 here as well, with a null image, so it marks that the logo was looked up
        // and not that one was found.
        EXPECT_EQ(janela->relatorioListaErros().ppImage2Tag, 1);
        EXPECT_TRUE(janela->relatorioListaErros().ppImage2.isNull());
        // A window keeps the result of its first lookup, so each value needs a new one.
        janela.reset();
    }
}

} // namespace

namespace {

TEST_F(ErrorReport, AFailureOpeningTheQueryReachesTheOperatorAndShowsNoPreview) {
    abrir();
    // Renamed after the window has opened, so that the failure comes from the button's query and
    // not from building the window.
    exec(QStringLiteral("ALTER TABLE public.dual RENAME TO dual_fora"));
    device_tests::RecordedMessages mensagens{*servicosJanela};
    bool previewAberto = false;
    QObject vigia;
    // Closes a preview that should not be there, since otherwise click() would never return. If no
    // event loop runs, vigia is destroyed first and its pending call goes with it, so the captured
    // locals are not touched late.
    QTimer::singleShot(0, &vigia, [&] {
        if (auto* preview = janela->findChild<dialogs::TF_Preview*>()) {
            previewAberto = true;
            preview->close();
        }
    });
    janela->btnTabelaErros->click();
    EXPECT_FALSE(previewAberto);
    ASSERT_EQ(mensagens.all().size(), 1u);
    EXPECT_EQ(mensagens.all().front().kind, platform::OperatorMessages::Kind::Error);
    EXPECT_TRUE(mensagens.all().front().text.contains(QStringLiteral("dual")))
        << mensagens.all().front().text.toStdString();
}

} // namespace
