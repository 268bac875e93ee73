/*
 * Checks the text formatarPeso gives for a weight in the grid, including rounding, sign and a null
 * value.
 */
#include "station/formato_grade.h"

#include <gtest/gtest.h>

namespace {

// Rounding comes before grouping: 999.9996 becomes 1000.000 and only then gains its dot. A value
// that rounds to zero loses its minus, and null gives an empty text.
TEST(FormatoGrade, WeightsHaveGroupedThousandsThreeDecimalsAndADecimalComma) {
    const std::pair<db::Variant, QString> casos[] = {
        {db::Variant(21.35), QStringLiteral("21,350")},
        {db::Variant(0.0), QStringLiteral("0,000")},
        {db::Variant(1234.5), QStringLiteral("1.234,500")},
        {db::Variant(1234567.8916), QStringLiteral("1.234.567,892")},
        {db::Variant(999.9996), QStringLiteral("1.000,000")},
        {db::Variant(-1.25), QStringLiteral("-1,250")},
        {db::Variant(-1234.5), QStringLiteral("-1.234,500")},
        {db::Variant(-0.0001), QStringLiteral("0,000")},
        {db::Variant(qint64(20)), QStringLiteral("20,000")},
        {db::Variant(), QString()},
    };
    for (const auto& [peso, esperado] : casos) {
        SCOPED_TRACE(peso.toString().toStdString());
        EXPECT_EQ(station::formatarPeso(peso), esperado);
    }
}

} // namespace
