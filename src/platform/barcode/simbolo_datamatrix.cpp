#include "platform/barcode/simbolo_datamatrix.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <zint.h>

namespace platform::barcode {

namespace {
struct ApagaSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
} // namespace

bool SimboloDataMatrix::escuro(int linha, int coluna) const {
    const QPointF centro(coluna + 0.5, linha + 0.5);
    for (const QRectF& r : escuros) {
        if (r.contains(centro))
            return true;
    }
    return false;
}

SimboloDataMatrix codificarDataMatrix(const QByteArray& dados) {
    std::unique_ptr<zint_symbol, ApagaSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        throw std::bad_alloc();
    simbolo->symbology = BARCODE_DATAMATRIX;
    simbolo->input_mode = DATA_MODE;
    // Square symbols only: a hand-held reader finds them at any angle, and the report's
    // code column is square enough to hold them.
    simbolo->option_3 = DM_SQUARE;
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 0;
    simbolo->whitespace_height = 0;
    simbolo->border_width = 0;
    const int resultado = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
        static_cast<int>(dados.size()), 0);
    if (resultado >= ZINT_ERROR || !simbolo->vector || simbolo->width <= 0)
        throw std::runtime_error(std::string("DataMatrix: ") + simbolo->errtxt);

    // The vector output is in the encoder's own scale; its width over the symbol's module
    // count gives the size of one module.
    SimboloDataMatrix saida;
    saida.modulos = simbolo->width;
    const double porModulo = simbolo->vector->width / simbolo->width;
    for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next) {
        saida.escuros.emplace_back(r->x / porModulo, r->y / porModulo, r->width / porModulo,
                                   r->height / porModulo);
    }
    return saida;
}

} // namespace platform::barcode
