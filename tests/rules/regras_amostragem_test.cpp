#include "rules/regras_amostragem.h"

#include <gtest/gtest.h>

namespace {

using rules::arredondarBancario;
using rules::ColetaDestino;
using rules::pesoAmostraEspalhada;

TEST(RegrasAmostragem, HalvesRoundToEven) {
    const double casos[][2] = {{0.5, 0},     {1.5, 2},   {2.5, 2},   {3.5, 4},       {-2.5, -2},
                               {33.333, 33}, {49.5, 50}, {50.5, 50}, {50.500001, 51}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso[0]);
        EXPECT_EQ(arredondarBancario(caso[0]), caso[1]);
    }
}

TEST(RegrasAmostragem, SpreadSamplesFallAtWholeStepsOfTheLotLimit) {
    // 100 kg, 3 spread samples, neither first nor last: n = 2, steps of 50 kg.
    const ColetaDestino tres{0, 0, 1, 3};
    EXPECT_EQ(pesoAmostraEspalhada(tres, 100, 0), 50);
    EXPECT_EQ(pesoAmostraEspalhada(tres, 100, 1), 100);
    EXPECT_EQ(pesoAmostraEspalhada(tres, 100, 2), 150);
    // First and last box as well: n = 3, the first box's sample does not count as a step.
    const ColetaDestino comPrimeira{1, 1, 1, 2};
    EXPECT_EQ(pesoAmostraEspalhada(comPrimeira, 500, 1), 167);
    EXPECT_EQ(pesoAmostraEspalhada(comPrimeira, 500, 2), 334);
    // 125 / 2 = 62.5 goes to 62.
    EXPECT_EQ(pesoAmostraEspalhada(ColetaDestino{0, 0, 1, 3}, 125, 0), 62);
}

TEST(RegrasAmostragem, NoSpreadSampleWhenThereIsNoIntervalToSpreadOver) {
    for (const ColetaDestino& coleta : {ColetaDestino{0, 0, 1, 0}, ColetaDestino{0, 0, 1, 1},
                                        ColetaDestino{1, 0, 1, 0}, ColetaDestino{0, 1, 1, 0}}) {
        EXPECT_FALSE(pesoAmostraEspalhada(coleta, 100, 0));
        EXPECT_FALSE(pesoAmostraEspalhada(coleta, 100, 3));
    }
}

} // namespace
