/*
 * Parses a sectioned text file into one table per language and answers Qt's lookups from the
 * section chosen at load, ignoring context and plural count.
 */
#include "library/localizer.h"

#include <QFile>
#include <QTextStream>

namespace library {

bool Localizer::load(const QString& path, int languageIndex) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QList<QHash<QString, QString>> tables;
    sections_.clear();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections_ << line.mid(1, line.size() - 2);
            tables.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Only the first '=' splits, so "a=b=c" maps "a" to "b=c"; pairs before the first section
        // are dropped.
        if (eq > 0 && !tables.isEmpty())
            tables.last().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    if (sections_.isEmpty()) {
        active_ = false;
        return true;
    }
    // With three sections, index 5 becomes 2 and -1 becomes 0.
    const int index = qBound(0, languageIndex, int(sections_.size()) - 1);
    activeSection_ = sections_.at(index);
    texts_ = tables.at(index);
    active_ = true;
    return true;
}

QString Localizer::translate(const char*, const char* sourceText, const char*, int) const {
    if (!active_ || !sourceText)
        return {};
    // An unknown text yields a null string, which Qt takes as not translated here.
    return texts_.value(QString::fromUtf8(sourceText));
}

} // namespace library
