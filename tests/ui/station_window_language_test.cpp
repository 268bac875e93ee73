/*
 * Runs the station window and its dialogs in Spanish, English and Portuguese and compares the
 * texts they show. The language is set through a dispatcher that no window is given, so it acts as
 * state shared by the process: it is set before a window is built, and put back to Portuguese
 * after each test. Texts stored in the database must stay as written in each language. Dialogs
 * that block their caller are driven by timers queued before the click that opens them, and what
 * those timers read is copied out and compared once the dialogs have closed.
 */
#include "dialogs/relatorio.h"
#include "dialogs/tf_pesquisa_global5.h"
#include "dialogs/tf_preview.h"
#include "library/language_dispatcher.h"
#include "linha_de_teste.h"
#include "support/pdf_tools.h"
#include "support/test_database.h"
#include "ui/station/campo_data.h"
#include "ui/station/painel_estado.h"
#include "ui/station/producao_grid_model.h"
#include "ui/station/relatorio_estatistica_turno.h"
#include "ui/station/tf_autoteste_linha.h"
#include "ui/station/tf_estatistica_turno.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using testing_support::JanelaTest;

class StationWindowLanguage : public JanelaTest {
protected:
    void TearDown() override {
        // The window goes first, so that it does not have to react to the language change. The
        // language is then set back to 1, because the choice would otherwise carry over into later
        // tests.
        janela.reset();
        idiomas.setActiveLanguage(1);
        JanelaTest::TearDown();
    }

    // Finds a label by its exact text at any depth below the window, for texts such as the
    // legend's that the test does not reach through a named member.
    bool temRotulo(const QString& texto) const {
        for (const QLabel* l : janela->findChildren<QLabel*>())
            if (l->text() == texto)
                return true;
        return false;
    }

    library::LanguageDispatcher idiomas;
};

// The session's "LANGUAGE" (1, 2, 3) chooses the window's texts; what the database holds
// (the rows' error texts) stays as it was written.
TEST_F(StationWindowLanguage, TheSessionsLanguageChoosesTheWindowsTextsButNotTheStoredOnes) {
    struct Caso {
        int idioma;
        const char* codigo;
        QString linha, iniciar, amostra, produto, parado, ultimaCaixa;
    };
    // Portuguese comes last, so the final round also shows that the texts return from another
    // language.
    const Caso casos[] = {
        {2, "es", "Línea de producción", "Iniciar", "Muestra", "Producto", "Detenido",
         "Última caja: --"},
        {3, "en", "Production line", "Start", "Sample", "Product", "Stopped", "Last box: --"},
        {1, "pt", "Linha de Produção", "Iniciar", "Amostra", "Produto", "Parado",
         "Última caixa: --"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Must come before abrir(): the window is built anew in each round and takes its texts
        // from the language active then.
        idiomas.setActiveLanguage(c.idioma);
        ASSERT_NO_FATAL_FAILURE(abrir());
        janela->setWindowState(Qt::WindowNoState);
        janela->resize(1280, 720);
        escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
        janela->btnatualizarClick();
        QCoreApplication::processEvents();

        EXPECT_EQ(janela->Label1->text(), c.linha);
        EXPECT_EQ(janela->btnInicio->text(), c.iniciar);
        EXPECT_TRUE(temRotulo(c.amostra));
        EXPECT_EQ(janela->gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                  c.produto);
        // The progress is handed over in Portuguese in each round, yet the field must show
        // "Detenido" or "Stopped": the translation happens on display, not in the caller.
        janela->contexto().definirProgresso(QStringLiteral("Parado"));
        EXPECT_EQ(janela->edtprogresso->text(), c.parado);
        EXPECT_EQ(janela->pnEstado->lblCaixa->text(), c.ultimaCaixa);
        // The stored texts of the rows are data.
        bool achou = false;
        // The same Portuguese beginning is searched for in each language, since the messages come
        // from the rows and must not be translated.
        const auto* modelo = janela->gridModel();
        for (int l = 0; l < modelo->rowCount(); ++l)
            achou =
                achou || modelo->data(modelo->index(l, ui::kColunaMensagem))
                             .toString()
                             .startsWith(QStringLiteral("ERROR_0008: Peso abaixo do permitido"));
        EXPECT_TRUE(achou);

        // Pictures are saved only when this variable names a folder; without it the test writes
        // none.
        const QString pasta = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (!pasta.isEmpty()) {
            EXPECT_TRUE(janela->grab().toImage().save(
                QDir(pasta).filePath(QStringLiteral("station-window-%1.png").arg(c.codigo))));
        }
        janela.reset();
    }
}

// The search dialogs are made when the library loads, before the session's language is
// known; the shift statistics, the preview and its report are made when opened. Each speaks
// the chosen language, and a comparison still searches as its entry says whatever it reads.
TEST_F(StationWindowLanguage, SearchDialogPreviewAndShiftStatisticsSpeakTheChosenLanguage) {
    // The expected texts of one language, grouped as search dialog, shift statistics, preview, and
    // the name given to failures without a code. The initializers below are positional, so a new
    // member must be added at the same place in each of them.
    struct Caso {
        int idioma;
        const char* codigo;
        QString pesquisa, contendo, localizar, maiusculas;
        QString estatistica, turno, rejeicoes, sair;
        QString visualizacao, sairPreview, larguraPagina, status;
        QString outros;
    };
    const Caso casos[] = {
        {2, "es", "Búsqueda ", "Contiene", "&Localizar", "&Mayúsculas", "Estadística por turno",
         "Turno", "Rechazos por código", "&Salir", "Vista previa", "&Salir", "Ancho de página",
         "Página 1 de 1", "Otros"},
        {3, "en", "Search ", "Contains", "&Find", "&Upper case", "Statistics per shift", "Shift",
         "Rejections by code", "&Close", "Preview", "&Close", "Page width", "Page 1 of 1", "Other"},
        {1, "pt", "Pesquisa ", "Contendo", "&Localizar", "&Maiúsculas", "Estatística por Turno",
         "Turno", "Rejeições por código", "&Sair", "Visualização", "&Sair", "Largura da Página",
         "Página 1 de 1", "Outros"},
    };
    // The line self-test's texts, in the same order of languages.
    struct Autoteste {
        QString titulo, testar, dispositivo, pareEstacao, dica;
    };
    const Autoteste autotestes[] = {
        {"Autoprueba de la línea", "&Probar dispositivos", "Dispositivo",
         "Detenga la estación antes de la autoprueba.",
         "Autoprueba de los dispositivos de la línea"},
        {"Line self-test", "&Test devices", "Device", "Stop the station before the self-test.",
         "Self-test of the line's devices"},
        {"Autoteste da linha", "&Testar dispositivos", "Dispositivo",
         "Pare a estação antes do autoteste.", "Autoteste dos dispositivos da linha"},
    };
    // The two tables are paired by index. This catches a language added to just one of them, but
    // not rows in a different order.
    static_assert(std::size(autotestes) == std::size(casos));
    // A booked box, a rejected one and a failure without a code in the first shift.
    exec(R"(insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, producao)
            values (9001, 1001, 20.5, 1);
            insert into norva_pcp.producao_automatica
                (id_producao_automatica, id_linha_producao, id_lote_entrada, data_criacao, mensagem_erro)
            values (9101, 4, 9001, '2026-01-10 07:00', 'Gerado Lote Entrada'),
                   (9102, 4, null, '2026-01-10 08:00', 'ERROR_0008: Peso abaixo do permitido'),
                   (9103, 4, null, '2026-01-10 09:00', 'Conexão com o banco de dados perdida'))");
    // Built once, before the loop, unlike the windows below: it has to follow each change of
    // language while it already exists.
    dialogs::TF_PesquisaGlobal5 pesquisa(testing_support::servicosSuite());
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const Autoteste& a = autotestes[i];
        SCOPED_TRACE(c.codigo);
        idiomas.setActiveLanguage(c.idioma);
        // The change reaches existing windows as a posted event.
        QCoreApplication::processEvents();

        QString comparacaoVista;
        QTimer::singleShot(0, &pesquisa, [&] {
            comparacaoVista = pesquisa.ComboBox2->currentText();
            pesquisa.Word_Search->setText(QStringLiteral("leitor"));
            pesquisa.B_Localiza->click();
        });
        // A search that finds nothing leaves the dialog open: cancel it rather than hang.
        QTimer guarda;
        // Declared inside the loop, so each round gets its own ten seconds and a finished round's
        // timer is destroyed before it can reject a later search.
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, &pesquisa, &QDialog::reject);
        guarda.start(10000);
        const db::Variant escolhida = pesquisa.Open(
            QStringLiteral("select id_linha_producao, descricao from norva_pcp.linha_producao"), 1,
            2, 3, dialogs::pgWordSearch, QString());
        EXPECT_EQ(pesquisa.windowTitle(), c.pesquisa);
        EXPECT_EQ(pesquisa.B_Localiza->text(), c.localizar);
        EXPECT_EQ(pesquisa.RadioMaiuscula->text(), c.maiusculas);
        EXPECT_EQ(comparacaoVista, c.contendo);
        EXPECT_EQ(escolhida.toInteger(), 4);

        ASSERT_NO_FATAL_FAILURE(abrir());
        escolherLinha(QStringLiteral("Linha 4 - Balança e leitor"));
        // The day of the three rows inserted above; the statistics opened from the window are for
        // the line and date it shows.
        janela->cxDateEdit1->setDate(QDate(2026, 1, 10));
        // The dialog and the preview are closed by the time the click returns, so their texts and
        // figures are copied into these locals for the comparisons afterwards.
        std::vector<station::EstatisticaTurno> lidas;
        QString tituloDialogo, tituloTurno, tituloRejeicoes, sair;
        QStringList codigos;
        QString tituloPreview, sairPreview, zoom, status;
        QObject vigia;
        QTimer::singleShot(0, &vigia, [&] {
            auto* dialogo = janela->findChild<ui::TF_EstatisticaTurno*>();
            ASSERT_NE(dialogo, nullptr);
            tituloDialogo = dialogo->windowTitle();
            tituloTurno = dialogo->gridTurnos->horizontalHeaderItem(0)->text();
            tituloRejeicoes = dialogo->gridRejeicoes->horizontalHeaderItem(0)->text();
            sair = dialogo->btnSair->text();
            lidas = dialogo->estatisticas();
            for (int l = 0; l < dialogo->gridRejeicoes->rowCount(); ++l)
                codigos << dialogo->gridRejeicoes->item(l, 0)->text();
            const QString pasta = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
            if (!pasta.isEmpty() && c.idioma != 1) {
                EXPECT_TRUE(dialogo->grab().toImage().save(QDir(pasta).filePath(
                    QStringLiteral("shift-statistics-dialog-%1.png").arg(c.codigo))));
            }
            // A second timer for the second blocking level: queued before the print button is
            // clicked, it fires inside the preview's loop and closes it. Then btnImprime's click
            // returns, btnSair closes the statistics, and at last the window's own click returns.
            QTimer::singleShot(0, &vigia, [&] {
                auto* preview = dialogo->findChild<dialogs::TF_Preview*>();
                ASSERT_NE(preview, nullptr);
                tituloPreview = preview->windowTitle();
                sairPreview = preview->B_Sair->text();
                zoom = preview->AdrockComboBox1->itemText(0);
                status = preview->L_Status->text();
                preview->close();
            });
            dialogo->btnImprime->click();
            dialogo->btnSair->click();
        });
        janela->btnEstatisticaTurno->click();
        EXPECT_EQ(tituloDialogo, c.estatistica);
        EXPECT_EQ(tituloTurno, c.turno);
        EXPECT_EQ(tituloRejeicoes, c.rejeicoes);
        EXPECT_EQ(sair, c.sair);
        EXPECT_EQ(tituloPreview, c.visualizacao);
        EXPECT_EQ(sairPreview, c.sairPreview);
        EXPECT_EQ(zoom, c.larguraPagina);
        EXPECT_EQ(status, c.status);
        // A code is the production log's; only the name of the failures without one is ours.
        EXPECT_EQ(codigos, (QStringList{QStringLiteral("ERROR_0008"), c.outros}));

        // The report is built from the copied figures, without the dialog. Its line "ERROR_0008 1
        // 0 0 1" reads as one rejection in the first shift, where 08:00 falls, none in the other
        // two, and a total of one.
        ui::RelatorioEstatisticaTurno relatorio(QStringLiteral("Linha 4 - Balança e leitor"),
                                                QDate(2026, 1, 10), lidas);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("turnos.pdf"));
        dialogs::gravarPdf(relatorio, arquivo);
        const QString texto = testing_support::pdfText(arquivo);
        // The printed report carries the same headings and codes.
        for (const QString& esperado :
             {c.estatistica, c.rejeicoes, QStringLiteral("ERROR_0008 1 0 0 1"), c.outros})
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n"
                                                  << texto.toStdString();

        // The line self-test is made when opened; refused while the station runs, it only
        // says so, in the chosen language, and touches no device.
        EXPECT_EQ(janela->btnAutoteste->toolTip(), a.dica);
        // The callback answers that the station is running, so the click below must be refused:
        // the message appears and the result table stays at zero rows.
        ui::TF_AutotesteLinha autoteste(testing_support::servicosSuite(),
                                        QStringLiteral("ESTACAO-DEMO-4"), 4,
                                        QStringLiteral("Balança e leitor"), [] { return true; });
        // show() returns at once, so this dialog needs no timer and can be read directly after the
        // click.
        autoteste.show();
        autoteste.btnExecutar->click();
        EXPECT_EQ(autoteste.windowTitle(), a.titulo);
        EXPECT_EQ(autoteste.btnExecutar->text(), a.testar);
        EXPECT_EQ(autoteste.tblResultado->horizontalHeaderItem(0)->text(), a.dispositivo);
        EXPECT_EQ(autoteste.btnSair->text(), c.sair);
        EXPECT_EQ(autoteste.lblSituacao->text(), a.pareEstacao);
        EXPECT_EQ(autoteste.tblResultado->rowCount(), 0);
        const QString telas = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (!telas.isEmpty() && c.idioma != 1) {
            EXPECT_TRUE(autoteste.grab().toImage().save(QDir(telas).filePath(
                QStringLiteral("line-self-test-dialog-%1.png").arg(c.codigo))));
        }
        // Ends this round's window before the language changes, so the next abrir() builds one in
        // the new language.
        janela.reset();
    }
}

} // namespace
