#pragma once

#include "devices/message_framer.h"

#include <QObject>
#include <QString>
#include <functional>

class QIODevice;
class QTimer;

namespace station {

// Reads a controller's socket, cuts what arrives into whole messages and hands each one
// on, in the socket's thread. A partial message waits for its rest for a short time and is
// then handed on as it is (the cycle rejects it as a malformed reading); over-long input
// is dropped up to the next message with one log line. Child of the socket it reads.
class RecepcaoEnquadrada final : public QObject {
    Q_OBJECT
public:
    using Entrega = std::function<void(const QString& mensagem)>;

    // A controller writes a message in one go; what is still missing after this long is
    // not coming.
    static constexpr int EsperaParcialMs = 500;

    RecepcaoEnquadrada(QIODevice& dispositivo, devices::MessageFramer::Terminador terminador,
                       qsizetype tamanhoMaximo, Entrega entrega);

private:
    void ler();
    void expirar();

    QIODevice& dispositivo_;
    devices::MessageFramer enquadrador_;
    Entrega entrega_;
    QTimer* espera_;
};

} // namespace station
