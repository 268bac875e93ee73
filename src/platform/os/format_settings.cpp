/*
 * Converts numbers and dates to text and back by one shared settings object, and date-times to day
 * counts and back. The settings are read anew in each call, so a change applies from the next
 * conversion on. Nothing locks them: change them before other threads convert. Parsers return an
 * empty optional on bad input instead of throwing.
 */
#include "platform/os/format_settings.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace platform {

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsPerDay = 86'400'000;

// "dd/mm/yyyy" in the settings' own notation becomes Qt's "dd/MM/yyyy".
QString qtDateFormat() {
    // In Qt's formats "mm" means minutes, so the month must become "MM". Callers append the time
    // part afterwards, which keeps its "mm" as minutes.
    QString f = formatSettings().shortDateFormat;
    f.replace(QLatin1String("mm"), QLatin1String("MM"));
    f.replace(u'/', formatSettings().dateSeparator);
    return f;
}
} // namespace

FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

QString floatToStr(double value) {
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3".
    QString text = QString::number(value, 'g', 15);
    // Very small or large values come out with an exponent and are written again in plain digits:
    // 0.00001 gives "1e-05", then "0.000010000000000", then "0.00001". The test for a point stops
    // the trimming before it eats zeros of the whole part.
    if (text.contains(u'e')) {
        text = QString::number(value, 'f', 15);
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
    }
    text.replace(u'.', formatSettings().decimalSeparator);
    return text;
}

std::optional<double> strToFloat(const QString& text) {
    const QChar sep = formatSettings().decimalSeparator;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // With a decimal comma a point could only be a thousand separator, so "1.234" is refused
    // rather than read as 1.234.
    if (sep != u'.' && t.contains(u'.'))
        return std::nullopt;
    t.replace(sep, u'.');
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // A number beyond the range of a double, such as "1e999", fits the pattern but ends here.
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<qint64> strToInt(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString dateToStr(const QDate& date) {
    return date.isValid() ? date.toString(qtDateFormat()) : QString();
}

QString dateTimeToStr(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    QString text = dateToStr(dateTime.date());
    if (dateTime.time() != QTime(0, 0))
        text += u' ' + dateTime.time().toString(QStringLiteral("hh:mm:ss"));
    return text;
}

std::optional<QDate> strToDate(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed(), qtDateFormat());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDateTime> strToDateTime(const QString& text) {
    const QString t = text.trimmed();
    // A format must match the whole text, so each is tried in turn; a date alone matches the last
    // and gets midnight.
    for (const QString& timeFormat :
         {QStringLiteral(" hh:mm:ss"), QStringLiteral(" hh:mm"), QString()}) {
        const QDateTime dt = QDateTime::fromString(t, qtDateFormat() + timeFormat);
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

double toDayCount(const QDateTime& dateTime) {
    const double days = double(kDayZero.daysTo(dateTime.date()));
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    return days + fraction;
}

QDateTime fromDayCount(double days) {
    // Rounding down keeps the time part positive for negative counts: -0.25 is day -1 plus 0.75,
    // that is 1899-12-29 18:00, which toDayCount() turns back into -0.25.
    const double whole = std::floor(days);
    const qint64 ms = std::llround((days - whole) * double(kMsPerDay));
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

} // namespace platform
