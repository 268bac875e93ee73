/*
 * Probes a TCP port with a blocking connect, first refusing numbers that the cast to quint16 would
 * wrap, such as 65537 to 1.
 */
#include "station/port_is_open.h"

#include <QTcpSocket>

namespace station {

bool PortIsOpen(int porta, const QString& endereco, int tempoLimiteMs) {
    if (porta <= 0 || porta > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(endereco, quint16(porta));
    const bool aberta = socket.waitForConnected(tempoLimiteMs);
    socket.abort();
    return aberta;
}

} // namespace station
