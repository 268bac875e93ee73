#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <optional>

namespace rules {

// A whole number written with a number mask of the plant's programs: "0" is a digit
// that is always written (zero when the number has no digit there), "#" a digit written
// only when the number has one, text in quotes and any other character is written as it
// stands. A number longer than the mask keeps all its digits. Fractions are rounded half
// away from zero.
QString formatarComMascara(double valor, const QString& mascara);

// The next box number of a production line: the next value of NORVA_PCP.SQ_NUMERO_CAIXA
// written with the company's mask (eight mandatory digits when it has none), followed by
// the line's factory code in three digits when the company prints it. Empty when it
// cannot be built (no settings row, a factory code that is not a number, a missing
// sequence); never raises. Inside a transaction its failures are confined to a savepoint.
QString GeraNumeroCaixa(db::Connection& base, double idLinhaProducao);

// What the rule reads of a line and its company besides the sequence: the line's factory
// code and the company's number settings, the plant's configuration.
struct ConfiguracaoNumeroCaixa {
    double idLinhaProducao = 0;
    QString codigoFabrica;
    bool temParametros = false;
    QString formatoNumeroCaixa;
    qint64 imprimeEmpresa = 0;
};

// Where the box-number rule reads the line and its settings, and what it makes of a
// company that has no number settings: the cycle gives such a box no number, the label
// run numbers it with the default mask and no factory code.
struct RegraNumeroCaixa {
    // The line and its settings are read on `conexao`; the company and the sequence on
    // the main database, `conexaoPrincipal` (the same connection when null).
    db::Connection* conexao = nullptr;
    db::Connection* conexaoPrincipal = nullptr;
    bool semParametrosUsaMascaraPadrao = false;
    // Where a caller keeps the configuration for its run (the production cycle reads it on
    // a run's first box only); null reads it every time.
    std::optional<ConfiguracaoNumeroCaixa>* configuracaoDaExecucao = nullptr;
};

struct NumeroCaixaGerado {
    QString numero;
    // The line's factory code as read (empty when the line has none); absent when it
    // could not be read.
    std::optional<QString> codigoFabrica;
};

// The rule behind GeraNumeroCaixa, shared with the label run. Never raises.
NumeroCaixaGerado gerarNumeroCaixa(double idLinhaProducao, const RegraNumeroCaixa& regra);

} // namespace rules
