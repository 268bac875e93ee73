#include "platform/os/format_float.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FormatFloatGrouped, GroupsThousandsAndRoundsAsThePlantsProgramsDo) {
    struct Caso {
        double valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {1234.5, "1.234,50"},
        {0, "0,00"},
        {0.004, "0,00"},
        {-0.004, "0,00"},
        // Exact binary halves round away from zero.
        {0.125, "0,13"},
        {-0.125, "-0,13"},
        {2.5, "2,50"},
        // Stored just below the half: the 18-digit text decides, not the written value.
        {2.675, "2,67"},
        {1.005, "1,00"},
        // Stored just above the half.
        {0.005, "0,01"},
        {999.995, "1.000,00"},
        {999999.999, "1.000.000,00"},
        {-1234567.891, "-1.234.567,89"},
        {100, "100,00"},
        {1e15, "1.000.000.000.000.000,00"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        EXPECT_EQ(platform::formatFloatGrouped(caso.valor, 2), QString::fromUtf8(caso.esperado));
    }
    EXPECT_EQ(platform::formatFloatGrouped(1234.5, 0), "1.235");
    EXPECT_EQ(platform::formatFloatGrouped(0.5, 0), "1");
    EXPECT_EQ(platform::formatFloatGrouped(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
    EXPECT_EQ(platform::formatFloatGrouped(-INFINITY, 2), "-INF");
}

} // namespace
