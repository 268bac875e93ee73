#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace library {

// Translations of the built-in texts of the grid and editor controls, read from an INI
// file whose sections are languages ("[Português]", "[English]" ...) and whose lines are
// "built-in text=translation". Sections count in file order.
class Localizer final : public QTranslator {
public:
    // Reads the file and activates the section at `languageIndex` (clamped to the
    // sections present). False when the file cannot be read.
    bool load(const QString& path, int languageIndex);

    bool isActive() const { return active_; }
    const QStringList& sections() const { return sections_; }
    QString activeSection() const { return activeSection_; }

    bool isEmpty() const override { return texts_.isEmpty(); }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;

private:
    QStringList sections_;
    QString activeSection_;
    QHash<QString, QString> texts_;
    bool active_ = false;
};

} // namespace library
