#pragma once

#include <QString>

namespace station {

// Whether a TCP connection to address:port opens within the time-out (200 ms unless
// told); the connection is dropped at once. Any failure is false.
bool PortIsOpen(int porta, const QString& endereco, int tempoLimiteMs = 200);

} // namespace station
