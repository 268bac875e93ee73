#include "dialogs/som_erro.h"
#include "dialogs/tf_mensagem_padrao.h"
#include "library/settings.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Visto {
    QString texto;
    int fonte = 0;
    bool sim = true;
    bool nao = true;
    bool ok = false;
    bool noTopo = false;
    bool modal = false;
};

// Shows the message as a label run does, and looks at the window while it waits for "Ok".
Visto mostrar(const QString& texto, int fonte, bool som) {
    Visto v;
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
        QTest::mouseClick(janela->btnOk, Qt::LeftButton);
    });
    dialogs::MostrarMensagemPadrao(texto, fonte, som);
    return v;
}

TEST(MensagemPadrao, ShowsTheTrimmedTextInItsSizeWithOkOnly) {
    const Visto v = mostrar(QStringLiteral("\r\n  Etiqueta não impressa!\t\x01 "), 20, false);
    EXPECT_EQ(v.texto, QStringLiteral("Etiqueta não impressa!"));
    EXPECT_EQ(v.fonte, 20);
    EXPECT_TRUE(v.ok);
    EXPECT_FALSE(v.sim);
    EXPECT_FALSE(v.nao);
    EXPECT_TRUE(v.noTopo);
    EXPECT_TRUE(v.modal);
}

TEST(MensagemPadrao, TheErrorSoundIsTheFileWhenItExistsElseTheBeepAndNeverFails) {
    EXPECT_EQ(dialogs::tocarSomErro(QString()), dialogs::SomTocado::Bipe);
    EXPECT_EQ(dialogs::tocarSomErro(QStringLiteral("/nao/existe/Erro.wav")),
              dialogs::SomTocado::Bipe);

    // A short silent WAV file.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Erro.wav"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint32 amostras = 800;
    f.write("RIFF");
    s << quint32(36 + amostras * 2);
    f.write("WAVEfmt ");
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
    f.write("data");
    s << quint32(amostras * 2);
    f.write(QByteArray(int(amostras * 2), '\0'));
    f.close();
    EXPECT_EQ(dialogs::tocarSomErro(caminho), dialogs::SomTocado::Arquivo);

    // A message with the sound on still just shows and closes, sound device or not.
    library::StationSettings s2;
    s2.errorSoundFile = caminho;
    library::setSettingsForTesting(s2);
    EXPECT_EQ(mostrar(QStringLiteral("Com som"), 12, true).texto, QStringLiteral("Com som"));
    library::setSettingsForTesting(library::StationSettings{});
}

} // namespace
