#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace platform::print {

// A port, device or file written without ever waiting past a deadline: opened
// non-blocking (a FIFO without a reader or a serial line without carrier must not hold the
// station), written as far as the device takes bytes, and, for a terminal, drained before
// it is closed. Every failure raises std::runtime_error with the reason.
class SaidaDispositivo {
public:
    using Relogio = std::chrono::steady_clock;

    explicit SaidaDispositivo(Relogio::time_point prazo);
    ~SaidaDispositivo();
    SaidaDispositivo(const SaidaDispositivo&) = delete;
    SaidaDispositivo& operator=(const SaidaDispositivo&) = delete;

    // Opens the destination for writing, creating or truncating a plain file.
    void abrir(const QString& caminho);
    void escrever(const QByteArray& dados);
    // Waits for a terminal's output to leave, then closes.
    void fechar();

private:
    // False when the deadline passed before the descriptor became writable.
    bool aguardarEscrita();

    Relogio::time_point prazo_;
    QString caminho_;
    int fd_ = -1;
};

} // namespace platform::print
