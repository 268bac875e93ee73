#include "platform/db/param_scanner.h"

namespace db {

namespace {
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Index just past a quoted run that starts at `i` with `quote`; a doubled quote stays inside.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote) {
    ++i;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Index just past an escape string (E'...') whose quote is at `i`: a backslash escapes
// the next character, so \' does not end it.
qsizetype skipEscapeString(const QString& s, qsizetype i) {
    ++i;
    while (i < s.size()) {
        if (s[i] == u'\\') {
            i += 2;
            continue;
        }
        if (s[i] == u'\'') {
            if (i + 1 < s.size() && s[i + 1] == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return qMin(i, s.size());
}

bool opensEscapeString(const QString& s, qsizetype quote) {
    return quote >= 1 && (s[quote - 1] == u'E' || s[quote - 1] == u'e') &&
           (quote == 1 || !isNameChar(s[quote - 2]));
}

// Index past a dollar-quoted body ($tag$ ... $tag$) starting at `i`, or -1 when `i` does
// not open one.
qsizetype skipDollarQuoted(const QString& s, qsizetype i) {
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
    if (j >= s.size() || s[j] != u'$' || (j > i + 1 && s[i + 1].isDigit()))
        return -1;
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype end = s.indexOf(tag, j + 1);
    return end < 0 ? s.size() : end + tag.size();
}
} // namespace

ScannedStatement scanParameters(const QString& sql) {
    ScannedStatement out;
    out.text.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    auto copyTo = [&](qsizetype end) {
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    };
    // Inside square brackets a colon separates the bounds of an array slice (a[1:2]).
    int bracketDepth = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' && opensEscapeString(sql, i)) {
            copyTo(skipEscapeString(sql, i));
        } else if (c == u'\'' || c == u'"') {
            copyTo(skipQuoted(sql, i, c));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            copyTo(eol < 0 ? n : eol);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyTo(end < 0 ? n : end + 2);
        } else if (c == u'$' && (i == 0 || !isNameChar(sql[i - 1]))) {
            const qsizetype end = skipDollarQuoted(sql, i);
            copyTo(end < 0 ? i + 1 : end);
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            copyTo(i + 2);
        } else if (c == u'[' || c == u']') {
            bracketDepth = qMax(0, bracketDepth + (c == u'[' ? 1 : -1));
            copyTo(i + 1);
        } else if (c == u':' && bracketDepth == 0 && i + 1 < n && isNameChar(sql[i + 1]) &&
                   sql[i + 1] != u'$') {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype index = -1;
            for (qsizetype k = 0; k < out.names.size(); ++k) {
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                    index = k;
                    break;
                }
            }
            if (index < 0) {
                out.names.append(name);
                index = out.names.size() - 1;
            }
            out.text += u'$' + QString::number(index + 1);
            i = j;
        } else {
            copyTo(i + 1);
        }
    }
    return out;
}

} // namespace db
