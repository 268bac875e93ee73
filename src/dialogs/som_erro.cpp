#include "dialogs/som_erro.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace dialogs {

SomTocado tocarSomErro(const QString& arquivo) noexcept {
    try {
        if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) {
            // Owned by the application and gone once played, so that the message window
            // may close while the sound still plays.
            auto* efeito = new QSoundEffect(QCoreApplication::instance());
            QObject::connect(efeito, &QSoundEffect::playingChanged, efeito, [efeito] {
                if (!efeito->isPlaying())
                    efeito->deleteLater();
            });
            efeito->setSource(QUrl::fromLocalFile(arquivo));
            efeito->play();
            return SomTocado::Arquivo;
        }
        QApplication::beep();
    } catch (...) {
    }
    return SomTocado::Bipe;
}

} // namespace dialogs
