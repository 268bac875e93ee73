/*
 * Announces a line's self-test, runs it to its end and prints the result table, returning the exit
 * status that the result itself gives.
 */
#include "headless/autoteste.h"

#include "library/servicos.h"

#include <QString>

namespace headless {

namespace {
void escrever(std::FILE* saida, const QString& texto) {
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), saida);
    // Flushed at once, so that the notice is visible while executarAutoteste blocks.
    std::fflush(saida);
}
} // namespace

int autotesteLinha(library::Servicos& servicos, const station::OpcoesAutoteste& opcoes,
                   std::FILE* saida) {
    // The time limit's count is divided by 1000 for display: 30000 shows as 30 s.
    escrever(saida, QStringLiteral("Autoteste da linha %1: aguardando um sinal de cada "
                                   "dispositivo por até %2 s ...\n")
                        .arg(opcoes.idLinhaProducao, 0, 'f', 0)
                        .arg(opcoes.prazo.count() / 1000));
    const station::ResultadoAutoteste resultado = station::executarAutoteste(servicos, opcoes);
    escrever(saida, station::tabelaAutoteste(resultado));
    return resultado.codigoSaida();
}

} // namespace headless
