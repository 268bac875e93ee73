/*
 * Encodes barcodes with zint and copies the result into plain rows of booleans, so callers never
 * handle the library's own structure. The public functions only choose the symbology and its
 * options; the shared encode function creates the symbol, runs the library and turns a failure
 * into an error text.
 */
#include "zpl/symbols.h"

#include <array>
#include <functional>
#include <memory>
#include <zint.h>

namespace zpl {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The encoder keeps each row's modules as bits, eight to a byte, lowest bit first.
bool moduleIsSet(const zint_symbol& s, int row, int column) {
    // Column 10, for example, is bit 2 (10 & 7) of byte 1 (10 >> 3).
    return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

EncodedSymbol encode(int symbology, const QByteArray& data,
                     const std::function<void(zint_symbol&)>& configure = {}) {
    EncodedSymbol result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("campo sem dados");
        return result;
    }
    SymbolPtr symbol(ZBarcode_Create());
    if (!symbol) {
        result.error = QStringLiteral("sem memória para o código de barras");
        return result;
    }
    symbol->symbology = symbology;
    symbol->input_mode = DATA_MODE;
    // Runs after the common settings, so it may override them, and before encoding, which reads
    // the options.
    if (configure)
        configure(*symbol);
    const int code = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Lower nonzero codes are warnings, with which zint still delivers a symbol; only real errors
    // end here, leaving no modules.
    if (code >= ZINT_ERROR) {
        result.error = QString::fromLatin1(symbol->errtxt);
        return result;
    }
    for (int r = 0; r < symbol->rows; ++r) {
        std::vector<bool> row(size_t(symbol->width));
        for (int c = 0; c < symbol->width; ++c)
            row[size_t(c)] = moduleIsSet(*symbol, r, c);
        result.modules.push_back(std::move(row));
    }
    return result;
}

// The encoder's size numbers of the ECC 200 symbols, by rows x columns.
struct MatrixSize {
    int rows, columns, option;
};
constexpr std::array<MatrixSize, 30> kMatrixSizes{{
    {10, 10, 1},  {12, 12, 2},  {14, 14, 3},    {16, 16, 4},    {18, 18, 5},    {20, 20, 6},
    {22, 22, 7},  {24, 24, 8},  {26, 26, 9},    {32, 32, 10},   {36, 36, 11},   {40, 40, 12},
    {44, 44, 13}, {48, 48, 14}, {52, 52, 15},   {64, 64, 16},   {72, 72, 17},   {80, 80, 18},
    {88, 88, 19}, {96, 96, 20}, {104, 104, 21}, {120, 120, 22}, {132, 132, 23}, {144, 144, 24},
    {8, 18, 25},  {8, 32, 26},  {12, 26, 27},   {12, 36, 28},   {16, 36, 29},   {16, 48, 30},
}};

} // namespace

EncodedSymbol encodeCode128(const QByteArray& data, bool fromSubsetB) {
    return encode(fromSubsetB ? BARCODE_CODE128B : BARCODE_CODE128, data);
}

EncodedSymbol encodeEan13(const QByteArray& twelveDigits) {
    return encode(BARCODE_EANX, twelveDigits);
}

EncodedSymbol encodeDataMatrix(const QByteArray& data, int columns, int rows) {
    // Stays 0 when the pair is not in the table, 0 x 0 included; zint then picks the size from the
    // data. 12 rows by 26 columns gives 27.
    int option = 0;
    for (const MatrixSize& size : kMatrixSizes) {
        if (size.rows == rows && size.columns == columns)
            option = size.option;
    }
    return encode(BARCODE_DATAMATRIX, data, [option](zint_symbol& s) {
        s.option_2 = option;
        // A printer chooses square symbols unless told a rectangular size.
        s.option_3 = DM_SQUARE;
    });
}

} // namespace zpl
