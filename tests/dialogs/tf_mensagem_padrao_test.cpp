/*
 * Checks the standard message window and the choice of error sound. MostrarMensagemPadrao blocks
 * until the window is answered, so mostrar plants a timer first, copies the window's state into a
 * Visto from inside the modal loop and clicks "Ok". The tests then compare that copy after the
 * window has gone. The sound test calls tocarSomErro directly and looks at which source it
 * reports.
 */
#include "dialogs/som_erro.h"
#include "dialogs/tf_mensagem_padrao.h"
#include "library/settings.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A snapshot of the window. The button flags start as the opposite of what is expected (sim and
// nao true, ok false), so a window that was never found fails the checks instead of passing them.
struct Visto {
    QString texto;
    int fonte = 0;
    bool sim = true;
    bool nao = true;
    bool ok = false;
    bool noTopo = false;
    bool modal = false;
    bool textoSimples = false;
    // The label's lines at the window's width, and the width of its widest line.
    int linhas = 0;
    int largura = 0;
};

// Shows the message as a label run does, and looks at the window while it waits for "Ok".
Visto mostrar(const QString& texto, int fonte, bool som, const QString& arquivoSom = {}) {
    Visto v;
    // The closure holds v by reference, so it has to run before mostrar returns; the modal loop
    // below gives it that chance.
    QTimer::singleShot(0, [&v] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        auto* janela = qobject_cast<dialogs::TF_MensagemPadrao*>(QApplication::activeModalWidget());
        if (!janela)
            return;
        v.texto = janela->lblMsg->text();
        v.fonte = janela->lblMsg->font().pointSize();
        v.sim = janela->btnSim->isVisible();
        v.nao = janela->btnNao->isVisible();
        v.ok = janela->btnOk->isVisible();
        v.noTopo = janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        v.modal = janela->isModal();
        v.textoSimples = janela->lblMsg->textFormat() == Qt::PlainText;
        const QFontMetrics medidas(janela->lblMsg->font());
        // At 4000 pixels the short test texts do not wrap, so only their own breaks add height.
        // The whole-number division drops any remainder: a height of 66 at a spacing of 22 gives
        // 3, and so does 70.
        v.linhas = janela->lblMsg->heightForWidth(4000) / medidas.lineSpacing();
        v.largura = janela->lblMsg->sizeHint().width();
        // Comes after all the readings, because the click ends the modal loop and lets
        // MostrarMensagemPadrao return.
        QTest::mouseClick(janela->btnOk, Qt::LeftButton);
    });
    dialogs::MostrarMensagemPadrao(texto, fonte, som, arquivoSom);
    return v;
}

TEST(MensagemPadrao, ShowsTheTrimmedTextInItsSizeWithOkOnly) {
    // The control character \x01 is trimmed along with the blanks and breaks around the text,
    // while the spaces between the words stay.
    const Visto v = mostrar(QStringLiteral("\r\n  Etiqueta não impressa!\t\x01 "), 20, false);
    EXPECT_EQ(v.texto, QStringLiteral("Etiqueta não impressa!"));
    EXPECT_EQ(v.fonte, 20);
    EXPECT_TRUE(v.ok);
    EXPECT_FALSE(v.sim);
    EXPECT_FALSE(v.nao);
    EXPECT_TRUE(v.noTopo);
    EXPECT_TRUE(v.modal);
}

// Line breaks of every kind break the text, and markup shows as the characters it is.
TEST(MensagemPadrao, BreaksAtCrLfAndCrLfAndShowsPlainText) {
    // Only CR followed by LF counts as a single break. In "A\n\rB" the order is reversed, so each
    // character breaks the line and an empty one lies between A and B, which makes 3.
    const struct {
        const char* nome;
        QString texto;
        QString mostrado;
        int linhas;
    } casos[] = {
        {"CR", QStringLiteral("Linha 1\rLinha 2\rLinha 3"),
         QStringLiteral("Linha 1\nLinha 2\nLinha 3"), 3},
        {"LF", QStringLiteral("Linha 1\nLinha 2"), QStringLiteral("Linha 1\nLinha 2"), 2},
        {"CR LF", QStringLiteral("Linha 1\r\nLinha 2\r\nLinha 3"),
         QStringLiteral("Linha 1\nLinha 2\nLinha 3"), 3},
        {"LF CR", QStringLiteral("A\n\rB"), QStringLiteral("A\n\nB"), 3},
        {"angle brackets", QStringLiteral("<b>Caixa</b> <br> 3000000046 & <i>"),
         QStringLiteral("<b>Caixa</b> <br> 3000000046 & <i>"), 1},
    };
    for (const auto& c : casos) {
        const Visto v = mostrar(c.texto, 14, false);
        EXPECT_EQ(v.texto, c.mostrado) << c.nome;
        EXPECT_TRUE(v.textoSimples) << c.nome;
        EXPECT_EQ(v.linhas, c.linhas) << c.nome;
    }
    // Shown as markup, "<b>Caixa</b>" would be as wide as "Caixa".
    QFont fonte = QApplication::font();
    // The same size as the message below asks for, so that the two widths can be compared.
    fonte.setPointSize(14);
    const Visto marcado = mostrar(QStringLiteral("<b>Caixa</b>"), 14, false);
    // At least as wide, not equal, since the label's size hint may include some margin.
    EXPECT_GE(marcado.largura,
              QFontMetrics(fonte).horizontalAdvance(QStringLiteral("<b>Caixa</b>")));
}

TEST(MensagemPadrao, TheErrorSoundIsTheFileWhenItExistsElseTheBeepAndNeverFails) {
    // No path and a path without a file both fall back to the beep instead of raising an error.
    EXPECT_EQ(dialogs::tocarSomErro(QString()), dialogs::SomTocado::Bipe);
    EXPECT_EQ(dialogs::tocarSomErro(QStringLiteral("/nao/existe/Erro.wav")),
              dialogs::SomTocado::Bipe);

    // A short silent WAV file.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Erro.wav"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream s(&f);
    // WAV numbers are little-endian, whereas QDataStream writes big-endian by default.
    s.setByteOrder(QDataStream::LittleEndian);
    const quint32 amostras = 800;
    // The four-letter tags go straight to the file because the stream operator would put a length
    // before them. The stream keeps no buffer of its own, so both kinds of write land in the order
    // given here.
    f.write("RIFF");
    // The size counts what follows this field: 36 bytes of headers plus 800 × 2 = 1600 bytes of
    // samples, so 1636.
    s << quint32(36 + amostras * 2);
    f.write("WAVEfmt ");
    // Plain PCM, one channel, 8000 samples a second and 16 bits each, so 8000 × 2 = 16000 bytes a
    // second. The 800 samples last a tenth of a second.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
    f.write("data");
    s << quint32(amostras * 2);
    f.write(QByteArray(int(amostras * 2), '\0'));
    // Closing writes out what QFile still buffers, so the file is complete before it is played.
    f.close();
    EXPECT_EQ(dialogs::tocarSomErro(caminho), dialogs::SomTocado::Arquivo);

    // A message with the sound on still just shows and closes, sound device or not.
    EXPECT_EQ(mostrar(QStringLiteral("Com som"), 12, true, caminho).texto,
              QStringLiteral("Com som"));
}

} // namespace
