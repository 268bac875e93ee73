/*
 * Encodes short, mixed and long data as Data Matrix symbols and checks the border modules, that
 * each dark rectangle lies inside the symbol, and that too much data throws.
 */
#include "platform/barcode/simbolo_datamatrix.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using platform::barcode::codificarDataMatrix;

TEST(DataMatrixSymbol, IsSquareWithItsFinderPatternInModuleUnits) {
    for (const QByteArray& dados :
         {QByteArray("A"), QByteArray("CCCCCCCCCSSSSSSSSSSTPP%12345g"), QByteArray(300, 'x')}) {
        SCOPED_TRACE(dados.left(30).toStdString());
        const auto simbolo = codificarDataMatrix(dados);
        ASSERT_GE(simbolo.modulos, 10);
        const int n = simbolo.modulos;
        // Solid left column and bottom row; alternating top row and right column.
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(simbolo.escuro(i, 0)) << "left " << i;
            EXPECT_TRUE(simbolo.escuro(n - 1, i)) << "bottom " << i;
            // The side must be even for the two alternating edges to agree on their shared corner:
            // with n = 10, top column 9 and right row 0 are the same module, and both checks
            // expect it light.
            EXPECT_EQ(simbolo.escuro(0, i), i % 2 == 0) << "top " << i;
            EXPECT_EQ(simbolo.escuro(i, n - 1), i % 2 == 1) << "right " << i;
        }
        for (const QRectF& r : simbolo.escuros)
            EXPECT_TRUE(QRectF(0, 0, n, n).contains(r)) << r.x() << "," << r.y();
    }
    EXPECT_EQ(codificarDataMatrix("A").modulos, 10);
}

TEST(DataMatrixSymbol, DataBeyondTheLargestSymbolIsRefused) {
    EXPECT_THROW(codificarDataMatrix(QByteArray(4000, 'x')), std::runtime_error);
}

} // namespace
