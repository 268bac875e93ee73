#pragma once

#include <QString>
#include <QUrl>
#include <chrono>

namespace platform::print {

// Follows print job `trabalho` of queue `impressora` to its end state. Empty when it was
// completed; otherwise why it was not, after cancelling a job that stopped or has not
// ended within `prazo` (it must not print later for a box that was already rejected).
QString aguardarFimDoTrabalho(const QString& impressora, int trabalho,
                              std::chrono::milliseconds prazo);

// The device behind a print queue (socket://host:port for a raw network printer); empty
// when the print system does not tell.
QUrl dispositivoDaFila(const QString& impressora);

} // namespace platform::print
