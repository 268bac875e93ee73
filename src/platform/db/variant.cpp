/*
 * Converts a stored value to the type a caller asks for, choosing the rule by the kind it holds.
 * toFloat() and toDateTime() carry the main rules and use each other through the day count, so
 * dates read as numbers and numbers as dates. toInteger() and toBool() fall back on toFloat(),
 * toDate() on toDateTime(), toBytes() on toString(). Text is parsed with the process's format
 * settings, and an empty parse result becomes a ConversionError here.
 */
#include "platform/db/variant.h"

#include "platform/db/error.h"
#include "platform/os/format_settings.h"

#include <cmath>

namespace db {

Variant::Variant(const QDate& v) {
    // An invalid date leaves value_ in its first alternative, so the Variant is Null and the kind
    // Date implies a valid date.
    if (v.isValid())
        value_ = DateOnly{v};
}

Variant::Variant(const QDateTime& v) {
    if (v.isValid())
        value_ = v;
}

// An empty array still gives the kind Bytes, not Null.
Variant Variant::fromBytes(const QByteArray& bytes) {
    Variant v;
    v.value_ = Bytes{bytes};
    return v;
}

double Variant::toFloat() const {
    switch (kind()) {
    case Kind::Null:
        return 0.0;
    case Kind::Boolean:
        return std::get<bool>(value_) ? 1.0 : 0.0;
    case Kind::Integer:
        return double(std::get<qint64>(value_));
    case Kind::Float:
        return std::get<double>(value_);
    case Kind::Text: {
        const QString& text = std::get<QString>(value_);
        if (const auto v = platform::strToFloat(text))
            return *v;
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
    // 1899-12-31 12:00 gives 1.5. toDateTime() reads these two kinds without calling toFloat(), so
    // the mutual calls end.
    case Kind::Date:
    case Kind::DateTime:
        return platform::toDayCount(toDateTime());
    case Kind::Bytes:
        break;
    }
    throw ConversionError(QStringLiteral("Could not convert binary data to a number"));
}

qint64 Variant::toInteger() const {
    switch (kind()) {
    case Kind::Integer:
        return std::get<qint64>(value_);
    case Kind::Float:
        // Banker's rounding, as the original platform's integer reads of number fields.
        return qint64(std::nearbyint(std::get<double>(value_)));
    // Only whole numbers parse: the text "2,5" raises the error, while the Float 2.5 gives 2.
    case Kind::Text: {
        const QString& text = std::get<QString>(value_);
        if (const auto v = platform::strToInt(text))
            return *v;
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    // Null gives 0, a Boolean 0 or 1, a date the nearest whole day (1.75 gives 2); Bytes raise
    // toFloat()'s error.
    default:
        return qint64(std::nearbyint(toFloat()));
    }
}

bool Variant::toBool() const {
    if (kind() == Kind::Boolean)
        return std::get<bool>(value_);
    if (kind() == Kind::Text) {
        const QString t = std::get<QString>(value_).trimmed().toLower();
        if (t == u"true")
            return true;
        if (t == u"false")
            return false;
    }
    // Other text must be a number: "0" is false, "2" is true, "yes" and the empty text raise
    // ConversionError.
    return toFloat() != 0.0;
}

QString Variant::toString() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer:
        return QString::number(std::get<qint64>(value_));
    case Kind::Float:
        return platform::floatToStr(std::get<double>(value_));
    case Kind::Text:
        return std::get<QString>(value_);
    case Kind::Date:
        return platform::dateToStr(std::get<DateOnly>(value_).date);
    case Kind::DateTime:
        return platform::dateTimeToStr(std::get<QDateTime>(value_));
    case Kind::Bytes:
        return QString::fromLatin1(std::get<Bytes>(value_).data);
    }
    return {};
}

QDateTime Variant::toDateTime() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Date:
        return QDateTime(std::get<DateOnly>(value_).date, QTime(0, 0));
    case Kind::DateTime:
        return std::get<QDateTime>(value_);
    case Kind::Integer:
    case Kind::Float:
        return platform::fromDayCount(toFloat());
    case Kind::Text: {
        const QString& text = std::get<QString>(value_);
        if (const auto v = platform::strToDateTime(text))
            return *v;
        throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    }
    // Boolean and Bytes have no reading as a date and end in the error below.
    default:
        break;
    }
    throw ConversionError(QStringLiteral("Could not convert the value to a date"));
}

QDate Variant::toDate() const {
    return toDateTime().date();
}

QByteArray Variant::toBytes() const {
    // Returned as stored: by way of toString() a byte E9 would come back as the two UTF-8 bytes C3
    // A9.
    if (kind() == Kind::Bytes)
        return std::get<Bytes>(value_).data;
    return toString().toUtf8();
}

} // namespace db
