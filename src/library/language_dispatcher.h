#pragma once

#include <QString>
#include <QStringList>

namespace library {

// The languages of the library's texts, in the order the host's "LANGUAGE" parameter
// counts them: 1 Portuguese, 2 Spanish, 3 English.
class LanguageDispatcher {
public:
    static const QStringList& languages();

    int activeLanguage() const { return active_; }
    // An index outside 1..3 selects Portuguese.
    void setActiveLanguage(int index);

private:
    int active_ = 1;
};

} // namespace library
