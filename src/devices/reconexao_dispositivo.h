#pragma once

#include "devices/estado_dispositivo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <atomic>

class QAbstractSocket;
class QSerialPort;

namespace devices {

// The waits between reopenings of a device: 1 s, doubling up to 30 s, and 1 s again once
// the device opened.
class EsperaReconexao {
public:
    static constexpr int kInicialMs = 1000;
    static constexpr int kMaximaMs = 30000;

    // The wait to use now; the one after it is twice as long (up to the maximum).
    int proxima() {
        const int agora = espera_;
        espera_ = std::min(espera_ * 2, kMaximaMs);
        return agora;
    }
    void reiniciar() { espera_ = kInicialMs; }

private:
    int espera_ = kInicialMs;
};

// Keeps one device of a run open while the run goes on. A client socket (connected
// through ConectarSocket) that its peer drops or that cannot connect, and a serial port
// whose device went away or was missing, are reopened with the device's own settings:
// first after 1 s, the wait doubling up to 30 s, and back to 1 s once it opened. Each
// change from up to down and back is reported once: a line of the developer log and a
// signal with the line of the station's monitor log. A device the station closed itself
// (no failure came before) is left closed, and after parar() nothing is reopened.
//
// It is the device's child and lives in the device's thread; every wait is a timer or the
// socket's asynchronous connection, so that thread never blocks, and a device that is up
// costs nothing.
class ReconexaoDispositivo final : public QObject {
    Q_OBJECT
public:
    // A connection still pending after this counts as failed (a peer that never answers
    // would otherwise hold the socket in the kernel's own retries for minutes).
    static constexpr int kLimiteConexaoMs = 10000;

    // Device's thread. A client socket or a serial port; anything else is not watched.
    explicit ReconexaoDispositivo(QObject* dispositivo);
    ~ReconexaoDispositivo() override;

    // Device's thread: takes the device as it is now. Open, or still connecting: watched.
    // Closed (missing at the start): reported down and reopened after the first wait.
    void iniciar();
    // Any thread, never waits: nothing is reopened from now on.
    void parar();

    // Whether the device was last seen open.
    bool aberto() const { return estado_ == Estado::Aberto; }
    // The wait before the reopening that is due; 0 when none is.
    int esperaAgendadaMs() const {
        return proximaTentativa_.isActive() ? proximaTentativa_.interval() : 0;
    }
    // The device's object name and its address or port name.
    QString descricao() const;

signals:
    void caiu(const QString& linhaMonitor);
    void voltou(const QString& linhaMonitor);
    // The device's state when it is first taken (iniciar) and at every change from up to
    // down and back, with the same timing as caiu and voltou.
    void estadoAlterado(const devices::EstadoDispositivo& estado);

private:
    enum class Estado { Desconhecido, Aberto, Fechado };

    void erroSocket();
    void erroSerial();
    void examinar();
    void tentar();
    void esgotarConexao();
    void abriu();
    void falhou(const QString& motivo);
    void agendar();
    void pararTimers();
    void informar(bool aberto, const QString& motivo);

    QPointer<QAbstractSocket> socket_;
    QPointer<QSerialPort> serial_;
    QTimer proximaTentativa_;
    QTimer limiteConexao_;
    // Socket signals come in an order that depends on the failure; they are looked at
    // together once the socket is done emitting them.
    QTimer exame_;
    Estado estado_ = Estado::Desconhecido;
    EsperaReconexao espera_;
    bool falhaPendente_ = false;
    bool informado_ = false;
    QString motivo_;
    std::atomic<bool> parado_{false};
};

} // namespace devices
