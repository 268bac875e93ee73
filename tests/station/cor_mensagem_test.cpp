#include "station/cor_mensagem.h"

#include <gtest/gtest.h>

namespace {

using station::CorMensagem;

struct Caso {
    db::Variant mensagem;
    int codigo;
    CorMensagem cor;
};

TEST(CorMensagem, ColoursARowByTheCodeInCharactersSevenToTen) {
    const Caso casos[] = {
        {"ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)", 5,
         CorMensagem::CaixaJaUtilizada},
        {"  ERROR_0005: Caixa já utilizada  ", 5, CorMensagem::CaixaJaUtilizada},
        {"ERROR_0001: Não leitura de pré-etiqueta na balança", 1, CorMensagem::ErroGeral},
        {"ERROR_0014: Linha de produção não está ativa", 14, CorMensagem::ErroGeral},
        {"ERROR_0010: ERROR_0010: Não leitura de quantidade de peças", 10, CorMensagem::ErroGeral},
        {"ERROR_9999: Erro geral", 9999, CorMensagem::ErroGeral},
        {"ERROR_0020: Caixa selecionada para amostra.", 20, CorMensagem::Amostra},
        {"ERROR_0000: nada", 0, CorMensagem::Padrao},
        {"Gerado Lote Entrada", 0, CorMensagem::Padrao},
        {"ERROR_AB12: código ilegível", 0, CorMensagem::Padrao},
        // "ERROR" elsewhere than at the start: characters 7-10 are not a code.
        {"Falha: ERROR_0005", 0, CorMensagem::Padrao},
        {"error_0005: minúsculas", 0, CorMensagem::Padrao},
        {"ERROR_", 0, CorMensagem::Padrao},
        // A row without a message is a failure that lost its text, never a good box.
        {"", 0, CorMensagem::ErroGeral},
        {" \r\n", 0, CorMensagem::ErroGeral},
        {db::Variant(), 0, CorMensagem::ErroGeral},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mensagem.toString().toStdString());
        EXPECT_EQ(station::codigoErroDaMensagem(caso.mensagem), caso.codigo);
        EXPECT_EQ(station::corDaMensagem(caso.mensagem), caso.cor);
    }
}

TEST(CorMensagem, LegendSwatchesAreTheStoredColours) {
    // 8454143 and 7697919 as the suite stores them (blue in the high byte).
    EXPECT_EQ(station::corERROR_0005,
              QColor(0x80FFFF & 0xFF, (0x80FFFF >> 8) & 0xFF, 0x80FFFF >> 16));
    EXPECT_EQ(station::corERROR_9999, QColor(7697919 & 0xFF, (7697919 >> 8) & 0xFF, 7697919 >> 16));
}

} // namespace
