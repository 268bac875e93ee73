#pragma once

#include <QByteArray>
#include <QRectF>
#include <vector>

namespace platform::barcode {

// A square ECC 200 DataMatrix symbol as dark rectangles in module units (the symbol spans
// 0..modulos on both axes, without its quiet zone), so that a caller scales it to whatever
// module size its medium needs and the edges stay sharp in vector output.
struct SimboloDataMatrix {
    int modulos = 0;
    std::vector<QRectF> escuros;

    bool escuro(int linha, int coluna) const;
};

// Encodes the bytes as they are (no character set conversion); raises std::runtime_error
// with the encoder's reason when they do not fit a symbol or cannot be encoded.
SimboloDataMatrix codificarDataMatrix(const QByteArray& dados);

} // namespace platform::barcode
