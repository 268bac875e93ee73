#include "printer_simulator.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace sim {

PrinterSimulator::PrinterSimulator(QObject* parent)
    : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &PrinterSimulator::accept);
}

bool PrinterSimulator::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void PrinterSimulator::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        if (fault_ == Fault::Refuse) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto job = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, job] {
            if (fault_ == Fault::Slow) {
                // Read late, without holding up the event loop of a test that links it.
                QTimer::singleShot(200, socket, [socket, job] { job->append(socket->readAll()); });
                return;
            }
            job->append(socket->readAll());
            if (fault_ == Fault::CloseMidJob && !job->isEmpty())
                socket->abort();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
            job->append(socket->readAll());
            store(*job);
            socket->deleteLater();
        });
    }
}

void PrinterSimulator::store(const QByteArray& job) {
    jobs_.append(job);
    if (!folder_.isEmpty()) {
        QDir().mkpath(folder_);
        QFile file(QStringLiteral("%1/job-%2.zpl").arg(folder_).arg(++stored_, 4, 10, QChar(u'0')));
        if (file.open(QIODevice::WriteOnly))
            file.write(job);
    }
    emit jobReceived(job);
}

bool parsePrinterFault(const QString& text, PrinterSimulator::Fault& fault) {
    if (text == u"none")
        fault = PrinterSimulator::Fault::None;
    else if (text == u"refuse")
        fault = PrinterSimulator::Fault::Refuse;
    else if (text == u"close")
        fault = PrinterSimulator::Fault::CloseMidJob;
    else if (text == u"slow")
        fault = PrinterSimulator::Fault::Slow;
    else
        return false;
    return true;
}

} // namespace sim
