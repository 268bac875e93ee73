/*
 * Turns the data of a graphic field into a black and white image. The start of the data selects
 * Base64, optionally compressed, or hexadecimal text with run lengths; both yield packed bytes,
 * which are then laid out row by row at the declared size.
 */
#include "zpl/graphic_field.h"

#include <QByteArray>
#include <QtEndian>

namespace zpl {

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The repeat count a compression letter adds: G-Y are 1-19, g-z are 20-400 by twenties.
int repeatCount(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'G' && u <= u'Y')
        return u - u'G' + 1;
    if (u >= u'g' && u <= u'z')
        return (u - u'g' + 1) * 20;
    return 0;
}

// Both markers are five characters long, so the payload starts at the same place. Data that cannot
// be decompressed gives an empty array, which the caller turns into a null image.
QByteArray decodeBase64Form(const QString& data) {
    const bool compressed = data.startsWith(QLatin1String(":Z64:"));
    QString payload = data.mid(5);
    // The CRC after the last colon is a transport check; the bytes are read without it.
    const qsizetype colon = payload.indexOf(u':');
    if (colon >= 0)
        payload.truncate(colon);
    QByteArray bytes = QByteArray::fromBase64(payload.toLatin1());
    if (!compressed)
        return bytes;
    // qUncompress wants the expected size in front; it grows its buffer when the guess
    // is short.
    QByteArray framed(4, '\0');
    // qUncompress reads this size as four big-endian bytes.
    qToBigEndian<quint32>(quint32(bytes.size() * 4), framed.data());
    return qUncompress(framed + bytes);
}

// Hexadecimal nibbles, row by row, with the compression expanded.
QByteArray decodeHexForm(const QString& data, int totalBytes, int bytesPerRow) {
    const int nibblesPerRow = bytesPerRow * 2;
    QByteArray nibbles;
    QByteArray row;
    QByteArray previousRow(nibblesPerRow, 0);
    // Pads the row with white and remembers it for a later colon. A row is ended as soon as it is
    // full, so the padding length is never negative.
    auto endRow = [&] {
        row.append(QByteArray(nibblesPerRow - row.size(), 0));
        nibbles.append(row);
        previousRow = row;
        row.clear();
    };
    int repeat = 0;
    for (QChar c : data) {
        // Only finished rows count here, and a long run can pass the limit; the caller ignores the
        // surplus.
        if (nibbles.size() >= totalBytes * 2)
            break;
        if (const int n = repeatCount(c)) {
            // Letters add up until a digit uses them: "hK" is 40 + 5 = 45.
            repeat += n;
            continue;
        }
        if (c == u',') {
            endRow();
        } else if (c == u'!') {
            row.append(QByteArray(nibblesPerRow - row.size(), 0xF));
            endRow();
        } else if (c == u':') {
            // An unfinished row is padded first and becomes the one repeated. Before any row has
            // ended, the repeated row is white.
            if (!row.isEmpty())
                endRow();
            nibbles.append(previousRow);
        } else if (const int v = hexValue(c); v >= 0) {
            // A digit without a count stands once; a run may continue across several rows.
            for (int k = 0; k < std::max(1, repeat); ++k) {
                row.append(char(v));
                if (row.size() == nibblesPerRow)
                    endRow();
            }
        }
        // Any character other than a count letter clears the count, even one that is otherwise
        // ignored.
        repeat = 0;
    }
    if (!row.isEmpty())
        endRow();
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < nibbles.size(); i += 2)
        bytes.append(char((nibbles.at(i) << 4) | nibbles.at(i + 1)));
    return bytes;
}

} // namespace

// Returns a null image for sizes that are not positive or data that yields no bytes.
QImage decodeGraphicField(int totalBytes, int bytesPerRow, const QString& data) {
    if (totalBytes <= 0 || bytesPerRow <= 0)
        return {};
    const QString trimmed = data.trimmed();
    const QByteArray bytes =
        trimmed.startsWith(QLatin1String(":B64:")) || trimmed.startsWith(QLatin1String(":Z64:"))
            ? decodeBase64Form(trimmed)
            : decodeHexForm(trimmed, totalBytes, bytesPerRow);
    if (bytes.isEmpty())
        return {};
    // Rounds up, so 10 bytes at 4 per row make 3 rows.
    const int rows = (totalBytes + bytesPerRow - 1) / bytesPerRow;
    QImage image(bytesPerRow * 8, rows, QImage::Format_Mono);
    // A set bit is black, a clear one white.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int r = 0; r < rows; ++r) {
        // Each row is addressed through scanLine because QImage pads its lines to 32 bits, so rows
        // are not contiguous at bytesPerRow.
        uchar* line = image.scanLine(r);
        for (int b = 0; b < bytesPerRow; ++b) {
            const qsizetype at = qsizetype(r) * bytesPerRow + b;
            // Data shorter than declared leaves the remainder white.
            line[b] = at < bytes.size() ? uchar(bytes.at(at)) : 0;
        }
    }
    return image;
}

} // namespace zpl
