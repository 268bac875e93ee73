#pragma once

#include "devices/serial_port.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace devices {
class PacketSplitter;
}

namespace station {

class StationContext;

// The station window's device templates, from which every run copies its ports, packet
// splitters and sockets: the settings of a port that has no database parameters, the
// object names (each port keeps its own section of "PORT.INI") and the handlers that fill
// the station's reception fields. Copies are made in the main thread as children of their
// template, so they live as long as the station and die with it; a run only forgets them.
class ModelosDispositivos final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelosDispositivos)
public:
    // The handlers of the copies write into `contexto`, which outlives this object.
    explicit ModelosDispositivos(StationContext& contexto, QObject* parent = nullptr);
    ~ModelosDispositivos() override;

    // "COM2", 9600 baud, 8 data bits, no parity, 1 stop bit, RTS/CTS handshake; DTR stays
    // off on the open line.
    static devices::SerialSettings configuracaoComPortLeitor();
    // "COM3", 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
    static devices::SerialSettings configuracaoComPortBalanca();

    devices::SerialPort* ComPortLeitor() const { return ComPortLeitor_; }
    devices::PacketSplitter* DataPacketLeitor() const { return DataPacketLeitor_; }
    devices::SerialPort* ComPortBalanca() const { return ComPortBalanca_; }
    devices::PacketSplitter* DataPacketBalanca() const { return DataPacketBalanca_; }
    QTcpSocket* ssClientBalanca() const { return ssClientBalanca_; }
    QTcpSocket* ssClientAutomatizacao() const { return ssClientAutomatizacao_; }
    QTcpServer* ssServerAutomatizacao() const { return ssServerAutomatizacao_; }

    // Copies for one run (main thread). Packet splitters and sockets come with their
    // handlers wired to the station context.
    devices::SerialPort* copiarComPortLeitor();
    devices::PacketSplitter* copiarDataPacketLeitor();
    devices::SerialPort* copiarComPortBalanca();
    devices::PacketSplitter* copiarDataPacketBalanca();
    QTcpSocket* copiarSsClientBalanca();
    QTcpSocket* copiarSsClientAutomatizacao();
    // The controller's server: only peers in `permitidos` (every peer when it is empty)
    // are read; each accepted connection is numbered (property PropriedadeConexao) and its
    // messages reach the context with that number.
    QTcpServer* copiarSsServerAutomatizacao(const QList<QHostAddress>& permitidos = {});
    static const char* const PropriedadeConexao;
    // A run restarts: the controller connections `servidor` accepted and that are still
    // open wait here, reading on, for the next run's server (retomar...) or for the stop
    // transition (desconectarSsClientAutomatizacao), which closes them.
    void guardarConexoesControlador(QTcpServer& servidor);
    void retomarConexoesControlador(QTcpServer& servidor);

    // The stop transition's part: the automation client and every copy of it are
    // disconnected, so the line controller sees the station go.
    void desconectarSsClientAutomatizacao();

private:
    devices::SerialPort* copiarPorta(devices::SerialPort& modelo);
    devices::PacketSplitter* copiarPacote(devices::PacketSplitter& modelo);
    QTcpSocket* copiarSocket(QTcpSocket& modelo);

    StationContext& contexto_;
    devices::SerialPort* ComPortLeitor_;
    devices::PacketSplitter* DataPacketLeitor_;
    devices::SerialPort* ComPortBalanca_;
    devices::PacketSplitter* DataPacketBalanca_;
    QTcpSocket* ssClientBalanca_;
    QTcpSocket* ssClientAutomatizacao_;
    QTcpServer* ssServerAutomatizacao_;
    // Controller connections between two runs.
    QObject* conexoesGuardadas_;
    // Numbers the controller connections of every run, so that no two are ever alike.
    quint64 ultimaConexao_ = 0;
};

} // namespace station
