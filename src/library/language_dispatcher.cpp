/*
 * Tracks the chosen language index and keeps the matching Qt catalog installed in the application.
 * Each change removes the old translator before loading the next, and the index is kept even when
 * no catalog can be installed.
 */
#include "library/language_dispatcher.h"

#include "library/log_categories.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace library {

LanguageDispatcher::LanguageDispatcher() = default;

LanguageDispatcher::~LanguageDispatcher() {
    if (catalogo_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(catalogo_.get());
}

const QStringList& LanguageDispatcher::languages() {
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                   QStringLiteral("English")};
    return names;
}

// Indexes count from 1, so 2 gives "es"; anything unlisted falls back to "pt".
QString LanguageDispatcher::codigo(int index) {
    switch (index) {
    case 2:
        return QStringLiteral("es");
    case 3:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt");
    }
}

void LanguageDispatcher::setActiveLanguage(int index) {
    active_ = (index >= 1 && index <= int(languages().size())) ? index : 1;
    if (catalogo_) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(catalogo_.get());
        catalogo_.reset();
    }
    // Without an application object there is nowhere to install a translator; the index alone is
    // remembered.
    if (!QCoreApplication::instance())
        return;
    auto catalogo = std::make_unique<QTranslator>();
    const QString arquivo = QStringLiteral(":/i18n/estacao_%1.qm").arg(codigo(active_));
    // A program without the windows (the headless station) carries no catalogs: its
    // texts stay the Portuguese ones.
    if (!catalogo->load(arquivo)) {
        qCInfo(lcLanguage).noquote() << "no catalog" << arquivo << "- texts stay Portuguese";
        return;
    }
    // Qt does not take ownership of an installed translator, so the member must keep it alive
    // until it is removed.
    QCoreApplication::installTranslator(catalogo.get());
    catalogo_ = std::move(catalogo);
}

} // namespace library
