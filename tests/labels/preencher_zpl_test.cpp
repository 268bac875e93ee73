/*
 * Checks how preencherModelo replaces <<COLUMN>> marks in a label template with the values of one
 * row. Every case pairs a template and a row with the exact text expected, and a single
 * parameterised test runs them all.
 */
#include "labels/preencher_zpl.h"

#include <gtest/gtest.h>

namespace {

using labels::LinhaEtiqueta;
using labels::preencherModelo;

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique.
struct Caso {
    const char* nome;
    QString modelo;
    LinhaEtiqueta linha;
    QString esperado;
};

class PreencherModelo : public ::testing::TestWithParam<Caso> {};

TEST_P(PreencherModelo, FillsAsTheRulesSay) {
    const Caso& c = GetParam();
    EXPECT_EQ(preencherModelo(c.modelo, c.linha), c.esperado);
}

// The UNICODE form reads four hex digits per character, low byte first: 4100 is U+0041, "A", and
// E700 is U+00E7, "ç". In 410042 the final 42 is an incomplete group and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Casos, PreencherModelo,
    ::testing::Values(
        Caso{"Simple", "^FD<<PRODUTO>>^FS", {{"PRODUTO", "Picanha"}}, "^FDPicanha^FS"},
        // The exact-case form must be present; then every form is replaced.
        Caso{"OnlyOtherCaseIsNotFilled",
             "^FD<<produto>>^FS",
             {{"PRODUTO", "Picanha"}},
             "^FD<<produto>>^FS"},
        Caso{"BothCasesWhenTheExactOneIsThere",
             "<<produto>>|<<PRODUTO>>|<<Produto>>",
             {{"PRODUTO", "X"}},
             "X|X|X"},
        Caso{"EveryOccurrence", "<<A>><<A>>-<<A>>", {{"A", "1"}}, "11-1"},
        Caso{"UnknownPlaceholdersStay", "<<A>> <<B>> <<>>", {{"A", "a"}}, "a <<B>> <<>>"},
        // Column by column on the text filled so far, without escaping.
        Caso{"ValueFilledByALaterColumn", "<<A>>", {{"A", "<<B>>"}, {"B", "b"}}, "b"},
        Caso{"Unicode", "^FD<<UNICODE NOME>>^FS", {{"NOME", "4100E700"}}, u"^FDAç^FS"_qs},
        Caso{"UnicodeOddDigitsAreDropped", "<<UNICODE N>>", {{"N", "410042"}}, "A"},
        Caso{"UnicodeAndPlainOfOneColumn", "<<N>>/<<UNICODE N>>", {{"N", "4100"}}, "4100/A"},
        Caso{"EmptyValue", "[<<A>>]", {{"A", ""}}, "[]"},
        Caso{"NoRowColumns", "<<A>>", {}, "<<A>>"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
