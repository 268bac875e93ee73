#pragma once

#include "platform/db/variant.h"

#include <QColor>

namespace station {

// How a production-log row is painted in the station's grid, by the error code that its
// message carries ("ERROR_" and four digits).
enum class CorMensagem { Padrao, CaixaJaUtilizada, ErroGeral, Amostra };

// The legend's swatches: "Caixa já utilizada" (code 0005), "Erros gerais" and "Amostra"
// (code 0020: a sound box the cycle set aside on purpose, no fault of the line).
inline const QColor corERROR_0005{255, 255, 128};
inline const QColor corERROR_9999{255, 117, 117};
inline const QColor corERROR_0020{150, 200, 255};

// The code in characters 7 to 10 of the trimmed message when it contains "ERROR"; 0 for
// a null message, a message without "ERROR" or characters that are not a number.
int codigoErroDaMensagem(const db::Variant& mensagem);
// A row without a message is a failure whose text was lost: painted as one.
CorMensagem corDaMensagem(const db::Variant& mensagem);

} // namespace station
