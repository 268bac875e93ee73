/*
 * Reports the station's state to systemd through sd_notify. The constructor reads the watchdog
 * time-out once, and vivo() sends its ping only when that gave an interval.
 */
#include "headless/notificador_servico.h"

#include <algorithm>
#include <systemd/sd-daemon.h>

namespace headless {

namespace {

// STATUS= is one line of the notification protocol.
QByteArray umaLinha(const QString& texto) {
    QByteArray linha = texto.toUtf8();
    linha.replace('\n', ' ');
    return linha;
}

} // namespace

NotificadorServico::NotificadorServico() {
    uint64_t usec = 0;
    // Dividing by 2000 halves the time-out and turns microseconds into milliseconds: 30000000
    // gives 15000. Below 2000 it would give 0, which means no watchdog here, so 1 is the floor.
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0)
        intervalo_ = std::chrono::milliseconds(std::max<uint64_t>(usec / 2000, 1));
}

void NotificadorServico::pronto(const QString& situacao) const {
    sd_notify(0, ("READY=1\nSTATUS=" + umaLinha(situacao)).constData());
}

void NotificadorServico::vivo() const {
    if (intervalo_.count() > 0)
        sd_notify(0, "WATCHDOG=1");
}

void NotificadorServico::parando(const QString& situacao) const {
    sd_notify(0, ("STOPPING=1\nSTATUS=" + umaLinha(situacao)).constData());
}

} // namespace headless
