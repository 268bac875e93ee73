/*
 * Turns the bytes arriving on a device into whole messages and hands them to entrega_ as text. ler
 * feeds the framer on readyRead, and a timer covers a message whose end does not come. The device
 * is the QObject parent, so this object is destroyed with it at the latest.
 */
#include "station/recepcao_enquadrada.h"

#include "station/log_categories.h"

#include <QIODevice>
#include <QLoggingCategory>
#include <QTimer>

namespace station {

RecepcaoEnquadrada::RecepcaoEnquadrada(QIODevice& dispositivo,
                                       devices::MessageFramer::Terminador terminador,
                                       qsizetype tamanhoMaximo, Entrega entrega)
    : QObject(&dispositivo)
    , dispositivo_(dispositivo)
    , enquadrador_(terminador, tamanhoMaximo)
    , entrega_(std::move(entrega))
    , espera_(new QTimer(this)) {
    espera_->setSingleShot(true);
    espera_->setInterval(EsperaParcialMs);
    connect(espera_, &QTimer::timeout, this, &RecepcaoEnquadrada::expirar);
    connect(&dispositivo_, &QIODevice::readyRead, this, &RecepcaoEnquadrada::ler);
}

void RecepcaoEnquadrada::ler() {
    // One signal may bring several messages or only part of one; the framer keeps the unfinished
    // rest between calls.
    const devices::MessageFramer::Resultado r = enquadrador_.receber(dispositivo_.readAll());
    if (r.descartados > 0)
        qCWarning(lcFraming).noquote() << dispositivo_.objectName() << "sent" << r.descartados
                                       << "bytes without an end of message; they were dropped";
    // Each byte one character of the system code page (Latin-1), as the controller means.
    for (const QByteArray& m : r.mensagens)
        entrega_(QString::fromLatin1(m));
    // start also restarts a running timer, so the wait is counted from the latest bytes and not
    // from the start of the message.
    if (enquadrador_.temParcial())
        espera_->start();
    else
        espera_->stop();
}

void RecepcaoEnquadrada::expirar() {
    // Takes the unfinished text out of the framer; when nothing is pending, nothing is delivered.
    const QByteArray parcial = enquadrador_.expirar();
    if (parcial.isEmpty())
        return;
    qCWarning(lcFraming).noquote()
        << dispositivo_.objectName() << "left a message unfinished; it is handled as it came";
    entrega_(QString::fromLatin1(parcial));
}

} // namespace station
