#include "devices/reconexao_dispositivo.h"

#include "devices/log_categories.h"
#include "devices/port_setup.h"
#include "devices/serial_port.h"
#include "platform/os/thread_handoff.h"

#include <QAbstractSocket>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QThread>
#include <utility>

namespace devices {

ReconexaoDispositivo::ReconexaoDispositivo(QObject* dispositivo)
    : QObject(dispositivo)
    , socket_(qobject_cast<QAbstractSocket*>(dispositivo))
    , serial_(qobject_cast<QSerialPort*>(dispositivo)) {
    proximaTentativa_.setSingleShot(true);
    limiteConexao_.setSingleShot(true);
    exame_.setSingleShot(true);
    exame_.setInterval(0);
    connect(&proximaTentativa_, &QTimer::timeout, this, &ReconexaoDispositivo::tentar);
    connect(&limiteConexao_, &QTimer::timeout, this, &ReconexaoDispositivo::esgotarConexao);
    connect(&exame_, &QTimer::timeout, this, &ReconexaoDispositivo::examinar);
    if (socket_) {
        connect(socket_, &QAbstractSocket::errorOccurred, this, &ReconexaoDispositivo::erroSocket);
        connect(socket_, &QAbstractSocket::stateChanged, this, [this](auto estado) {
            if (estado == QAbstractSocket::ConnectedState ||
                estado == QAbstractSocket::UnconnectedState)
                exame_.start();
        });
    } else if (serial_) {
        connect(serial_, &QSerialPort::errorOccurred, this, &ReconexaoDispositivo::erroSerial);
    }
}

ReconexaoDispositivo::~ReconexaoDispositivo() = default;

QString ReconexaoDispositivo::descricao() const {
    QString onde;
    QString host;
    quint16 porta = 0;
    if (socket_ && alvoDoSocket(*socket_, host, porta))
        onde = host + u':' + QString::number(porta);
    else if (serial_)
        onde = portNameOf(*serial_);
    const QString nome = parent() ? parent()->objectName() : QString();
    if (nome.isEmpty())
        return onde;
    return onde.isEmpty() ? nome : nome + QStringLiteral(" (") + onde + u')';
}

void ReconexaoDispositivo::iniciar() {
    if (parado_)
        return;
    if (socket_) {
        QString host;
        quint16 porta = 0;
        // Without a target there is nothing to connect to again.
        if (!alvoDoSocket(*socket_, host, porta))
            return;
        switch (socket_->state()) {
        case QAbstractSocket::ConnectedState:
            estado_ = Estado::Aberto;
            informar(true, QString());
            break;
        case QAbstractSocket::UnconnectedState:
            falhou(socket_->error() == QAbstractSocket::UnknownSocketError
                       ? QStringLiteral("sem conexão")
                       : socket_->errorString());
            break;
        default:
            limiteConexao_.start(kLimiteConexaoMs);
            break;
        }
    } else if (serial_) {
        if (portNameOf(*serial_).isEmpty())
            return;
        if (serial_->isOpen()) {
            estado_ = Estado::Aberto;
            informar(true, QString());
        } else
            falhou(mensagemPortaIndisponivel(portNameOf(*serial_)));
    }
}

void ReconexaoDispositivo::parar() {
    parado_ = true;
    if (thread() == QThread::currentThread())
        pararTimers();
    else
        platform::callInThreadOf(
            this, [this] { pararTimers(); }, Qt::QueuedConnection);
}

void ReconexaoDispositivo::pararTimers() {
    proximaTentativa_.stop();
    limiteConexao_.stop();
    exame_.stop();
}

void ReconexaoDispositivo::erroSocket() {
    if (parado_)
        return;
    falhaPendente_ = true;
    motivo_ = socket_->errorString();
    exame_.start();
}

void ReconexaoDispositivo::erroSerial() {
    // A device that went away: removed (resource error) or hung up, which the serial
    // library reports as a read error on every readiness of the dead descriptor, so that
    // the port spins until it is closed. A read error also comes once, harmlessly, when
    // the buffers are emptied between a readiness and its read: only a hung-up line
    // counts. Other errors leave the line as it is; a port being closed after the failure
    // may complain again, which is the same failure.
    const auto erro = serial_->error();
    if (parado_ || estado_ == Estado::Fechado || !serial_->isOpen())
        return;
    if (erro != QSerialPort::ResourceError &&
        !(erro == QSerialPort::ReadError && linhaDesligada(*serial_)))
        return;
    falhaPendente_ = true;
    motivo_ = serial_->errorString();
    exame_.start();
}

void ReconexaoDispositivo::examinar() {
    if (parado_)
        return;
    if (socket_) {
        const auto estado = socket_->state();
        if (estado == QAbstractSocket::ConnectedState) {
            // An error that left the connection standing is no failure of the line.
            falhaPendente_ = false;
            limiteConexao_.stop();
            abriu();
        } else if (estado == QAbstractSocket::UnconnectedState) {
            limiteConexao_.stop();
            // Closed by the station itself when no failure came first.
            if (std::exchange(falhaPendente_, false))
                falhou(motivo_);
        }
    } else if (serial_ && std::exchange(falhaPendente_, false)) {
        // The descriptor of a vanished device is dead; closing frees the name for the
        // device that comes back.
        serial_->close();
        falhou(motivo_);
    }
}

void ReconexaoDispositivo::tentar() {
    if (parado_)
        return;
    if (socket_) {
        QString host;
        quint16 porta = 0;
        if (socket_->state() != QAbstractSocket::UnconnectedState ||
            !alvoDoSocket(*socket_, host, porta))
            return;
        falhaPendente_ = false;
        limiteConexao_.start(kLimiteConexaoMs);
        ConectarSocket(socket_, host, porta);
    } else if (serial_) {
        if (ReabrirPortaSerial(*serial_))
            abriu();
        else
            agendar();
    }
}

void ReconexaoDispositivo::esgotarConexao() {
    if (parado_ || !socket_ || socket_->state() == QAbstractSocket::ConnectedState)
        return;
    falhaPendente_ = true;
    motivo_ = QStringLiteral("sem resposta em %1 s").arg(kLimiteConexaoMs / 1000);
    socket_->abort();
    exame_.start();
}

void ReconexaoDispositivo::abriu() {
    espera_.reiniciar();
    proximaTentativa_.stop();
    const bool voltando = estado_ == Estado::Fechado;
    estado_ = Estado::Aberto;
    if (!voltando) {
        // A connection still pending when the device was taken is its first state.
        if (!informado_)
            informar(true, QString());
        return;
    }
    qCInfo(lcDeviceReconnect).noquote() << "device up again:" << descricao();
    emit voltou(QStringLiteral("Dispositivo ") + descricao() + QStringLiteral(" reconectado."));
    informar(true, QString());
}

void ReconexaoDispositivo::informar(bool aberto, const QString& motivo) {
    EstadoDispositivo estado;
    estado.descricao = descricao();
    estado.aberto = aberto;
    estado.motivo = motivo;
    estado.quando = QDateTime::currentDateTime();
    estado.primeiro = !std::exchange(informado_, true);
    emit estadoAlterado(estado);
}

void ReconexaoDispositivo::falhou(const QString& motivo) {
    if (estado_ != Estado::Fechado) {
        estado_ = Estado::Fechado;
        qCWarning(lcDeviceReconnect).noquote() << "device down:" << descricao() << "-" << motivo;
        emit caiu(QStringLiteral("Dispositivo ") + descricao() + QStringLiteral(" desconectado: ") +
                  motivo);
        informar(false, motivo);
    }
    agendar();
}

void ReconexaoDispositivo::agendar() {
    if (parado_ || proximaTentativa_.isActive())
        return;
    proximaTentativa_.start(espera_.proxima());
}

} // namespace devices
