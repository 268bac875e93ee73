#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace library {

// The languages of the library's texts, in the order the host's "LANGUAGE" parameter
// counts them: 1 Portuguese, 2 Spanish, 3 English. The active one's catalog
// (":/i18n/estacao_pt.qm", "_es", "_en", built from i18n/*.ts with the windows) is
// installed in the application, so that windows made from then on speak it. Stored texts
// (error codes, production-log messages) and what goes to line equipment are data and
// stay as they are.
class LanguageDispatcher {
public:
    LanguageDispatcher();
    ~LanguageDispatcher();
    LanguageDispatcher(const LanguageDispatcher&) = delete;
    LanguageDispatcher& operator=(const LanguageDispatcher&) = delete;

    static const QStringList& languages();
    // "pt", "es", "en" for 1, 2, 3.
    static QString codigo(int index);

    int activeLanguage() const { return active_; }
    // An index outside 1..3 selects Portuguese.
    void setActiveLanguage(int index);

private:
    int active_ = 1;
    std::unique_ptr<QTranslator> catalogo_;
};

} // namespace library
