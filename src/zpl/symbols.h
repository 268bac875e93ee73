#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace zpl {

// The modules of an encoded symbol, row by row (true: dark), or why it could not be
// encoded.
struct EncodedSymbol {
    std::vector<std::vector<bool>> modules;
    QString error;
    bool ok() const { return error.isEmpty() && !modules.empty(); }
};

// Code 128 of the field's bytes. `fromSubsetB` keeps the encoder out of subset C, as a
// printer does in its normal mode unless the data starts subset C itself.
EncodedSymbol encodeCode128(const QByteArray& data, bool fromSubsetB);
// EAN-13 of twelve digits; the check digit is computed.
EncodedSymbol encodeEan13(const QByteArray& twelveDigits);
// ECC 200 DataMatrix of the field's bytes; columns and rows 0 choose the smallest square.
EncodedSymbol encodeDataMatrix(const QByteArray& data, int columns, int rows);

} // namespace zpl
