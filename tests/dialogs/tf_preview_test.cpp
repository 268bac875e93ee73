/*
 * Drives the print preview TF_Preview, and the PDF writer gravarPdf, with a small three-page
 * report. Execute shows the preview modally and blocks, so the fixture's executar plants the check
 * on a timer, runs it inside the preview's event loop and then closes the window. Keys go to the
 * page editor, and the tests read back the page, the scroll bars and the status text. The report
 * counts its own runs, which lets the tests tell a fresh print from the drawing made for the
 * screen.
 */
#include "dialogs/relatorio.h"
#include "dialogs/tf_preview.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using dialogs::TF_Preview;

// Three letter pages, each with its number in large type.
class TresPaginas final : public dialogs::Relatorio {
public:
    QPageLayout layoutPagina() const override {
        return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                           QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    }
    // Goes up by one for each run of the report, not for each page.
    int impressoes = 0;

protected:
    void BeforePrint() override { ++impressoes; }
    void desenhar(QPainter& painter, QPrinter& printer) override {
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPointSize(40);
        painter.setFont(fonte);
        for (int p = 1; p <= 3; ++p) {
            // A printer starts out on its first page, so a new one is asked for only between
            // pages; asking before page 1 as well would put a blank page in front and make four.
            if (p > 1)
                printer.newPage();
            painter.drawText(QRectF(0, 0, printer.width(), printer.height()), Qt::AlignCenter,
                             QStringLiteral("Página de teste %1").arg(p));
        }
    }
};

// Each test gets its own preview and report, so zoom, page and run count do not carry over.
class Preview : public ::testing::Test {
protected:
    // Runs the preview modally; the check runs inside its event loop, then it closes.
    void executar(const std::function<void()>& dentro) {
        bool rodou = false;
        // With the preview as context object, the timer is dropped if the preview is destroyed
        // first.
        QTimer::singleShot(0, preview.get(), [&] {
            preview->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(preview.get()));
            dentro();
            // Set after the check returns, even when an ASSERT cut it short; it tells only that
            // the modal loop reached the check.
            rodou = true;
            // Ends the modal loop; without it Execute would not return.
            preview->B_SairClick();
        });
        preview->Execute(relatorio);
        EXPECT_TRUE(rodou);
        EXPECT_FALSE(preview->isVisible());
    }
    // Sends the key straight to the page editor, whatever has the focus, so the scrolling tests
    // also show that the editor hands such keys on to the page.
    void tecla(int codigo, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
        QTest::keyClick(preview->NumEdit1, Qt::Key(codigo), modificadores);
    }
    void escolherZoom(const QString& item) {
        const int indice = preview->AdrockComboBox1->findText(item);
        // A missing entry leaves only this helper: the failure is recorded and the test carries on
        // with the old zoom.
        ASSERT_GE(indice, 0);
        preview->AdrockComboBox1->setCurrentIndex(indice);
    }
    QScrollBar* vertical() const { return preview->vista()->verticalScrollBar(); }

    // The order of these members matters: mensagens must exist before the preview that is built
    // with it, and the preview, declared last, is destroyed first.
    TresPaginas relatorio;
    platform::LoggingOperatorMessages mensagens;
    std::unique_ptr<TF_Preview> preview = std::make_unique<TF_Preview>(mensagens);
};

TEST_F(Preview, OpensMaximisedAtPageWidthOnTheFirstPageWithItsControls) {
    executar([&] {
        EXPECT_TRUE(preview->isModal());
        EXPECT_TRUE(preview->isMaximized());
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Visualização"));
        EXPECT_EQ(preview->ppViewer1->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_EQ(preview->paginas(), 3);
        EXPECT_EQ(preview->paginaAtual(), 1);
        EXPECT_EQ(preview->NumEdit1->value(), 1);
        EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 1 de 3"));

        QStringList zoom;
        for (int i = 0; i < preview->AdrockComboBox1->count(); ++i)
            zoom << preview->AdrockComboBox1->itemText(i);
        EXPECT_EQ(zoom, (QStringList{"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                                     "25%", "50%", "75%", "100%", "150%"}));
        EXPECT_EQ(preview->AdrockComboBox1->currentIndex(), 0);

        QStringList menu;
        // Turns each entry into "text|shortcut" and each separator into "-", so one comparison
        // covers texts, shortcuts and order. The portable form keeps the key names the same on
        // every platform.
        for (QAction* a : preview->PopupMenu1->actions())
            menu << (a->isSeparator() ? QStringLiteral("-")
                                      : a->text() + QLatin1Char('|') +
                                            a->shortcut().toString(QKeySequence::PortableText));
        EXPECT_EQ(menu, (QStringList{"Imprime|Ctrl+P", "-", "Ir para página ...|Ctrl+G",
                                     "Zoom|Ctrl+Z", "-", "Sair|Esc"}));
    });
}

TEST_F(Preview, MenuShortcutsMoveTheFocusEvenFromThePageEditor) {
    executar([&] {
        preview->NumEdit1->setFocus();
        // Focus can arrive a little later than it is asked for, and the next key is sent to
        // whichever widget holds it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->NumEdit1->hasFocus(); }));
        // Ctrl+Z is usually undo in an editing field; here the window's Zoom shortcut has to win
        // over it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(preview->AdrockComboBox1->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(preview->NumEdit1->hasFocus());
    });
}

TEST_F(Preview, WholePageThenNormalSizeShowsOneHundredPercent) {
    executar([&] {
        escolherZoom(QStringLiteral("Página Inteira"));
        EXPECT_EQ(preview->ppViewer1->zoomMode(), QPrintPreviewWidget::FitInView);
        // A whole letter page has to shrink to fit the view, so the factor must fall clearly below
        // full size.
        EXPECT_LT(preview->ppViewer1->zoomFactor(), 0.9);
        escolherZoom(QStringLiteral("Tamanho Normal"));
        EXPECT_EQ(preview->ppViewer1->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_DOUBLE_EQ(preview->ppViewer1->zoomFactor(), 1.0);
        // 100 %: a page on screen is as wide as the paper at the screen's resolution.
        const double largura = preview->vista()->transform().m11() *
                               preview->printer().paperRect(QPrinter::DevicePixel).width();
        // Letter paper is 8.5 inches wide, so a screen of 96 dots per inch gives 8.5 × 96 = 816
        // pixels. The margin of 2 allows for rounding.
        EXPECT_NEAR(largura, 8.5 * preview->ppViewer1->logicalDpiX(), 2);
        // The focus moves on to the page editor.
        EXPECT_TRUE(preview->NumEdit1->hasFocus());

        escolherZoom(QStringLiteral("50%"));
        EXPECT_DOUBLE_EQ(preview->ppViewer1->zoomFactor(), 0.5);
    });
}

TEST_F(Preview, PageDownOnTheLastPageScrolledToItsBottomStaysOnTheLastPage) {
    executar([&] {
        escolherZoom(QStringLiteral("Tamanho Normal"));
        // Ctrl+End goes to the last page and End alone to the bottom of the current one; both are
        // needed to reach the very end.
        tecla(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(preview->paginaAtual(), 3);
        tecla(Qt::Key_End);
        ASSERT_TRUE(preview->noFimDaPagina());
        const int fundo = vertical()->value();
        tecla(Qt::Key_PageDown);
        EXPECT_EQ(preview->paginaAtual(), 3);
        // Comparing the scroll position as well catches a jump back to the top of the same page,
        // which the page number would not show.
        EXPECT_EQ(vertical()->value(), fundo);
        EXPECT_EQ(preview->NumEdit1->value(), 3);
    });
}

TEST_F(Preview, PageKeysScrollThroughAPageBeforeTurningIt) {
    executar([&] {
        escolherZoom(QStringLiteral("Tamanho Normal"));
        // The page at 100 % is taller than the view, so it takes more than one Page Down.
        ASSERT_GT(preview->printer().paperRect(QPrinter::Inch).height() *
                      preview->ppViewer1->logicalDpiY(),
                  preview->vista()->viewport()->height());
        // Starts from the top of page 1, so the steps below have room to scroll down.
        tecla(Qt::Key_Home, Qt::ControlModifier);
        ASSERT_EQ(preview->paginaAtual(), 1);
        ASSERT_TRUE(preview->noTopoDaPagina());

        int antes = vertical()->value();
        tecla(Qt::Key_Down);
        // An arrow key moves the view by 20 and Page Down by 200, as long as the page has that
        // much left.
        EXPECT_EQ(vertical()->value(), antes + 20);
        tecla(Qt::Key_Up);
        EXPECT_EQ(vertical()->value(), antes);

        tecla(Qt::Key_PageDown);
        EXPECT_EQ(vertical()->value(), antes + 200);
        EXPECT_EQ(preview->paginaAtual(), 1);
        int voltas = 0;
        // The limit of 100 rounds ends the loop if the bottom is never reported. A letter page at
        // 96 dots per inch is 11 × 96 = 1056 pixels high, so a few steps of 200 are enough.
        while (!preview->noFimDaPagina() && ++voltas < 100)
            tecla(Qt::Key_PageDown);
        // Arriving at the bottom does not turn the page; it takes one more Page Down, which then
        // shows the next page from its top.
        EXPECT_EQ(preview->paginaAtual(), 1);
        tecla(Qt::Key_PageDown);
        EXPECT_EQ(preview->paginaAtual(), 2);
        EXPECT_TRUE(preview->noTopoDaPagina());
        EXPECT_EQ(preview->NumEdit1->value(), 2);

        // Page Up at the top of a page: the previous page, shown from its bottom.
        tecla(Qt::Key_PageUp);
        EXPECT_EQ(preview->paginaAtual(), 1);
        EXPECT_TRUE(preview->noFimDaPagina());
        // Both ends cannot be in view at once, because the page is taller than the view at this
        // zoom.
        EXPECT_FALSE(preview->noTopoDaPagina());
        tecla(Qt::Key_Home);
        EXPECT_TRUE(preview->noTopoDaPagina());
        EXPECT_EQ(preview->paginaAtual(), 1);

        const int horizontal = preview->vista()->horizontalScrollBar()->value();
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Left);
        // Right and Left must cancel out; the size of the step is not checked.
        EXPECT_EQ(preview->vista()->horizontalScrollBar()->value(), horizontal);

        // A page typed into the editor and confirmed with Enter.
        preview->NumEdit1->selectAll();
        // The old number is selected, so the 3 replaces the 1 instead of being added to it.
        QTest::keyClicks(preview->NumEdit1, QStringLiteral("3"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(preview->paginaAtual(), 3);
        EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página 3 de 3"));
    });
}

TEST_F(Preview, ButtonsPageThroughTheReport) {
    executar([&] {
        // Each step starts from the page the one before left: next to 2, last to 3, next stays on
        // 3, previous to 2, first to 1, previous stays on 1. The order therefore cannot be changed
        // without changing the pages expected.
        const std::vector<std::pair<QToolButton*, int>> passos = {
            {preview->SpeedButton5, 2}, {preview->SpeedButton6, 3}, {preview->SpeedButton5, 3},
            {preview->SpeedButton4, 2}, {preview->SpeedButton3, 1}, {preview->SpeedButton4, 1}};
        for (const auto& [botao, pagina] : passos) {
            botao->click();
            EXPECT_EQ(preview->paginaAtual(), pagina) << botao->toolTip().toStdString();
            EXPECT_EQ(preview->NumEdit1->value(), pagina);
            EXPECT_EQ(preview->L_Status->text(), QStringLiteral("Página %1 de 3").arg(pagina));
        }
    });
}

TEST_F(Preview, PrintsThroughThePlatformsPrintDialog) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("impresso.pdf"));
    executar([&] {
        // Showing the preview has already run the report, so the count is compared with its value
        // just before printing.
        const int antes = relatorio.impressoes;
        // Giving the printer a file name turns its output into a file, which can be examined after
        // the window has closed.
        preview->printer().setOutputFileName(arquivo);
        bool dialogoVisto = false;
        // Planted before the shortcut is sent, because the print dialog runs a nested modal loop
        // and keyClick returns only when that has ended.
        QTimer::singleShot(0, preview.get(), [&] {
            auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            dialogoVisto = true;
            // Where print queues exist the dialog proposes the default one; the operator
            // chooses the PDF file, as here.
            for (QComboBox* lista : dialogo->findChildren<QComboBox*>()) {
                for (int i = 0; i < lista->count(); ++i) {
                    // Takes the first entry that mentions PDF in each list; a list without one
                    // keeps its choice.
                    if (lista->itemText(i).contains(QStringLiteral("PDF"))) {
                        lista->setCurrentIndex(i);
                        break;
                    }
                }
            }
            dialogo->accept();
        });
        QTest::keyClick(preview.get(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(dialogoVisto);
        // One more run exactly: printing draws the report anew, and only once.
        EXPECT_EQ(relatorio.impressoes, antes + 1);
    });
    EXPECT_EQ(testing_support::pdfInfo(arquivo, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_TRUE(testing_support::pdfText(arquivo).contains(QStringLiteral("Página de teste 3")));
}

// Does without executar, which closes the window itself and would hide an Escape that did nothing.
TEST_F(Preview, EscapeClosesTheWindow) {
    bool fechou = false;
    QTimer::singleShot(0, preview.get(), [&] {
        preview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        QTest::keyClick(preview.get(), Qt::Key_Escape);
        fechou = !preview->isVisible();
        // Closes the window if Escape did not, so that Execute returns and the expectation below
        // can fail.
        if (!fechou)
            preview->close();
    });
    preview->Execute(relatorio);
    EXPECT_TRUE(fechou);
}

} // namespace

namespace {

TEST(ReportPdf, WritesEveryPageAndRaisesWhenTheFileCannotBeWritten) {
    TresPaginas relatorio;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    dialogs::gravarPdf(relatorio, arquivo);
    EXPECT_EQ(testing_support::pdfInfo(arquivo, QStringLiteral("Pages")), QStringLiteral("3"));
    // Letter size in points, 72 to the inch: 8.5 × 72 = 612 by 11 × 72 = 792.
    EXPECT_EQ(testing_support::pdfInfo(arquivo, QStringLiteral("Page size")),
              QStringLiteral("612 x 792 pts (letter)"));
    // One run of the report yields the three pages.
    EXPECT_EQ(relatorio.impressoes, 1);

    // The folder "falta" does not exist inside the new temporary directory, so the file cannot be
    // created and the failure has to reach the caller as an exception.
    EXPECT_THROW(dialogs::gravarPdf(relatorio, pasta.filePath(QStringLiteral("falta/x.pdf"))),
                 std::runtime_error);
}

} // namespace
