#include "rules/leitura_caixa.h"

#include <gtest/gtest.h>

namespace {

using rules::LeituraCaixa;

// The station text is cut by position once; what the cycle checks afterwards are these
// fields, so each of its rejections hangs on them.
TEST(LeituraCaixa, TheStationTextIsCutIntoItsFieldsByPosition) {
    const struct {
        const char* texto;
        std::optional<double> produto;
        const char* preEtiqueta;
        const char* temperatura;
        const char* tipoLinha;
        const char* pecas;
        const char* peso;
        std::optional<double> gramas;
        std::optional<qsizetype> ruido;
    } casos[] = {
        {"000100101000000012311 05%12500g", 100101, "0000000123", "1", "1", "05", "12500", 12500,
         std::nullopt},
        // Blank number fields read as 0; a blank product is no product.
        {"         0000000123R1   %     g", std::nullopt, "0000000123", "R", "1", "  ", "     ", 0,
         std::nullopt},
        {"00010A101000000012311 05%12500g", std::nullopt, "0000000123", "1", "1", "05", "12500",
         12500, std::nullopt},
        {"000100101000000012311 05%12x00g", 100101, "0000000123", "1", "1", "05", "12x00",
         std::nullopt, std::nullopt},
        // Only the first "g" is the unit's.
        {"000100101000000012311 05%125g0g", 100101, "0000000123", "1", "1", "05", "1250g",
         std::nullopt, std::nullopt},
        // A short text gives empty fields past its end.
        {"0001001", 1001, "", "", "", "", "", 0, std::nullopt},
        {"", std::nullopt, "", "", "", "", "", 0, std::nullopt},
        // Noise: its position tells the pre-label part from the weight.
        {"0001\x01"
         "0101000000012311 05%12500g",
         std::nullopt, "0000000123", "1", "1", "05", "12500", 12500, 4},
        {"000100101000000012311 05%125\x7f"
         "0g",
         100101, "0000000123", "1", "1", "05",
         "125\x7f"
         "0",
         std::nullopt, 28},
    };
    for (const auto& caso : casos) {
        const LeituraCaixa l = rules::lerTextoEstacao(QString::fromLatin1(caso.texto));
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(l.texto, QString::fromLatin1(caso.texto));
        EXPECT_EQ(l.produto, caso.produto);
        EXPECT_EQ(l.preEtiqueta, QString::fromLatin1(caso.preEtiqueta));
        EXPECT_EQ(l.temperatura, QString::fromLatin1(caso.temperatura));
        EXPECT_EQ(l.tipoLinha, QString::fromLatin1(caso.tipoLinha));
        EXPECT_EQ(l.pecas, QString::fromLatin1(caso.pecas));
        EXPECT_EQ(l.peso, QString::fromLatin1(caso.peso));
        EXPECT_EQ(l.gramas, caso.gramas);
        EXPECT_EQ(l.ruido, caso.ruido);
    }
}

// Equipment that gives its values apart gets the same fields, and the text the production
// log keeps is the station text written from them, byte for byte what the controllers'
// own texts look like.
TEST(LeituraCaixa, ValuesGivenApartMakeTheSameFieldsAndTheStationText) {
    const LeituraCaixa composta =
        rules::comporLeitura({100101, QStringLiteral("123"), QStringLiteral("R"),
                              QStringLiteral("1"), QStringLiteral("005"), 12500});
    EXPECT_EQ(composta.texto, QStringLiteral("000100101"
                                             "0000000123"
                                             "R1005%12500g"));
    const LeituraCaixa lida = rules::lerTextoEstacao(composta.texto);
    EXPECT_EQ(composta.produto, lida.produto);
    EXPECT_EQ(composta.preEtiqueta, lida.preEtiqueta);
    EXPECT_EQ(composta.temperatura, lida.temperatura);
    EXPECT_EQ(composta.tipoLinha, lida.tipoLinha);
    EXPECT_EQ(composta.pecas, lida.pecas);
    EXPECT_EQ(composta.peso, lida.peso);
    EXPECT_EQ(composta.gramas, lida.gramas);
    EXPECT_FALSE(composta.ruido);

    // A negative code is no product, as its text never read as one.
    EXPECT_FALSE(
        rules::comporLeitura({-5, QStringLiteral("1"), {}, {}, QStringLiteral("001"), 1}).produto);

    const LeituraCaixa pesada =
        rules::lerPacoteComPeso(QStringLiteral("000100101000000012311 05%"), 12345);
    EXPECT_EQ(pesada.texto, QStringLiteral("000100101000000012311 05%12345g"));
    EXPECT_EQ(pesada.gramas, 12345);
    EXPECT_EQ(pesada.pecas, QStringLiteral("05"));
    EXPECT_EQ(pesada.preEtiqueta, QStringLiteral("0000000123"));
}

} // namespace
