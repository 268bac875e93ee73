#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// The process's format settings: how numbers and dates become text and back. The
// library sets the short date format to "dd/mm/yyyy" at load; the decimal separator is
// the comma of the plant's locale. Every conversion of the station goes through here.
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar dateSeparator = u'/';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

FormatSettings& formatSettings();

// Shortest text that reads back as the same number, with the decimal separator.
QString floatToStr(double value);
// Text to number with the decimal separator; blanks around it are allowed, thousand
// separators are not. Empty on anything else.
std::optional<double> strToFloat(const QString& text);
std::optional<qint64> strToInt(const QString& text);

QString dateToStr(const QDate& date);
// The date, and the time after a blank unless it is midnight.
QString dateTimeToStr(const QDateTime& dateTime);
std::optional<QDate> strToDate(const QString& text);
std::optional<QDateTime> strToDateTime(const QString& text);

// Date-times as day counts from 1899-12-30 with the time as a fraction of a day: the
// unit in which the station's rules compare clocks and add days.
double toDayCount(const QDateTime& dateTime);
QDateTime fromDayCount(double days);

} // namespace platform
