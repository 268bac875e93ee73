/*
 * Translates values between Variant and the forms exchanged with PostgreSQL. On the way out, a
 * parameter's type picks the OID announced to the server and the encoding of its data, so
 * serverTypeOf() and encodeParam() must agree for each type. On the way back, the column's OID
 * picks how the server's text is parsed, and an OID without a case of its own is handed over as
 * text. The column kinds offered for formatting come from the same OIDs.
 */
#include "platform/db/value_codec.h"

#include "platform/db/error.h"

#include <QLocale>

namespace db {

namespace {
// Type OIDs of the PostgreSQL catalog (pg_type.h), fixed across server versions.
enum : unsigned int {
    kUnknownOid = 0,
    kBoolOid = 16,
    kByteaOid = 17,
    kCharOid = 18,
    kNameOid = 19,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kTextOid = 25,
    kOidOid = 26,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kUnknownTextOid = 705,
    kBpcharOid = 1042,
    kVarcharOid = 1043,
    kDateOid = 1082,
    kTimestampOid = 1114,
    kTimestampTzOid = 1184,
    kNumericOid = 1700,
};

// The C locale keeps the decimal point whatever the user's language, and the shortest form that
// reads back to the same double sends 0.1 as "0.1", not as a long tail of digits.
QByteArray floatText(double v) {
    return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

// The suite's columns hold whole seconds and the server would round a fraction into them
// (23:59:59.6 becoming the next day): the fraction is cut here, as the original did.
QByteArray wholeSecondsText(const QDateTime& v) {
    return v.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
}
} // namespace

unsigned int serverTypeOf(ParamType type) {
    switch (type) {
    case ParamType::Unknown:
    case ParamType::String:
        // Text is left for the server to type from its context, as the original database
        // converted text to the column's type.
        return kUnknownOid;
    case ParamType::Integer:
        return kInt8Oid;
    case ParamType::Float:
        // Sent as numeric, 0.1 compares exactly with a numeric column; as a double it would make
        // the server convert the column to floating point for the comparison.
        return kNumericOid;
    case ParamType::Date:
        return kDateOid;
    case ParamType::DateTime:
        // A timestamp without time zone: wholeSecondsText() sends the clock reading with no
        // offset, and the server stores it unshifted.
        return kTimestampOid;
    case ParamType::Boolean:
        return kBoolOid;
    case ParamType::Blob:
        return kByteaOid;
    }
    return kUnknownOid;
}

EncodedParam encodeParam(const BoundParam& param) {
    EncodedParam out;
    const Variant& v = param.value;
    // Null is carried by the flag alone, with data left empty, so an empty text or blob stays
    // distinct from null.
    if (v.isNull()) {
        out.isNull = true;
        return out;
    }
    switch (param.type) {
    case ParamType::Integer:
        out.data = QByteArray::number(v.toInteger());
        break;
    case ParamType::Float:
        out.data = floatText(v.toFloat());
        break;
    case ParamType::Date:
        out.data = v.toDate().toString(Qt::ISODate).toLatin1();
        break;
    case ParamType::DateTime:
        out.data = wholeSecondsText(v.toDateTime());
        break;
    case ParamType::Boolean:
        out.data = v.toBool() ? "true" : "false";
        break;
    case ParamType::Blob:
        out.data = v.toBytes();
        // Bytes go unescaped in binary format; the other types are sent as text.
        out.binary = true;
        break;
    case ParamType::Unknown:
    case ParamType::String:
        // The value's own kind decides here, so a number or date under a text type gets the same
        // locale-independent spelling as under its own type.
        if (v.kind() == Variant::Kind::Float)
            out.data = floatText(v.toFloat());
        else if (v.kind() == Variant::Kind::Date)
            out.data = v.toDate().toString(Qt::ISODate).toLatin1();
        else if (v.kind() == Variant::Kind::DateTime)
            out.data = wholeSecondsText(v.toDateTime());
        else
            out.data = v.toString().toUtf8();
        break;
    }
    return out;
}

Variant decodeValue(unsigned int serverType, const char* text, int length) {
    // A view over the result's memory, not a copy: it is valid only while the result lives.
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (serverType) {
    case kBoolOid:
        // The server writes booleans as "t" and "f" in text format.
        return Variant(raw == "t");
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        return Variant(raw.toLongLong());
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        // A numeric passes through a double, so digits beyond roughly the first 15 to 17 are
        // rounded.
        return Variant(QLocale::c().toDouble(QString::fromLatin1(raw)));
    case kDateOid:
        return Variant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case kTimestampOid:
    case kTimestampTzOid: {
        QString t = QString::fromLatin1(raw);
        if (serverType == kTimestampTzOid) {
            const QDateTime withZone =
                QDateTime::fromString(t.replace(u' ', u'T'), Qt::ISODateWithMs);
            // A value with a zone names an instant, which is returned on this machine's local
            // clock; the plain timestamp below keeps the reading it was stored with.
            return Variant(withZone.toLocalTime());
        }
        // "2024-03-05 14:07:09.123456" has its dot at 19 and 26 characters, so it is cut to 23 and
        // ends in ".123". A shorter fraction such as ".5" is left as it is.
        t.replace(u' ', u'T');
        // Microseconds do not fit Qt's parser: keep milliseconds.
        if (const qsizetype dot = t.indexOf(u'.'); dot >= 0 && t.size() > dot + 4)
            t.truncate(dot + 4);
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODate);
        return Variant(dt);
    }
    case kByteaOid:
        // Hex output: the text \x4142 becomes the two bytes 0x41 and 0x42.
        if (raw.startsWith("\\x"))
            return Variant::fromBytes(QByteArray::fromHex(raw.mid(2)));
        return Variant::fromBytes(QByteArray(raw));
    default:
        return Variant(QString::fromUtf8(raw));
    }
}

// Narrower than decodeValue(): an oid column decodes to an integer yet counts as Other here, as do
// booleans and bytea.
ColumnType columnTypeOf(unsigned int serverType) {
    switch (serverType) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        return ColumnType::Number;
    case kCharOid:
    case kNameOid:
    case kTextOid:
    case kUnknownTextOid:
    case kBpcharOid:
    case kVarcharOid:
        return ColumnType::Text;
    case kDateOid:
        return ColumnType::Date;
    case kTimestampOid:
    case kTimestampTzOid:
        return ColumnType::DateTime;
    default:
        return ColumnType::Other;
    }
}

} // namespace db
