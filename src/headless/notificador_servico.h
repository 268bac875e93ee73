#pragma once

#include <QString>
#include <chrono>

namespace headless {

// Tells a service manager (systemd, `Type=notify`) how the station is: ready once the
// line's devices are open, alive while its reading thread turns, stopping on a signal.
// Without NOTIFY_SOCKET in the environment every call does nothing; without a watchdog
// (WATCHDOG_USEC) there is no interval and nobody needs to ping.
class NotificadorServico {
public:
    NotificadorServico();

    // Half the watchdog's time-out, the most the reading thread may go without a ping;
    // zero when the service has no watchdog.
    std::chrono::milliseconds intervaloVigia() const { return intervalo_; }

    void pronto(const QString& situacao) const;
    // Any thread.
    void vivo() const;
    void parando(const QString& situacao) const;

private:
    std::chrono::milliseconds intervalo_{0};
};

} // namespace headless
