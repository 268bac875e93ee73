#include "library/language_dispatcher.h"

namespace library {

const QStringList& LanguageDispatcher::languages() {
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                   QStringLiteral("English")};
    return names;
}

void LanguageDispatcher::setActiveLanguage(int index) {
    active_ = (index >= 1 && index <= int(languages().size())) ? index : 1;
}

} // namespace library
