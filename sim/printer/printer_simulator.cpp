/*
 * Turns TCP connections into stored print jobs. Each accepted socket gets handlers that share one
 * buffer: arriving bytes are drained into it, status requests are cut out and answered, and what
 * remains at disconnect is kept, optionally written to a file, and announced by signal. The
 * current fault is looked up at each event, so changing it also affects connections already open.
 * Everything runs on the object's event loop, without locks.
 */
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
    // One newConnection signal can stand for several waiting sockets, so the queue is drained
    // until it is empty.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        if (fault_ == Fault::Refuse) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Shared by both handlers and any pending timer, so the buffer lives as long as one of
        // them may still run.
        auto job = std::make_shared<Connection>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, job] {
            if (fault_ == Fault::Slow) {
                // Read late, without holding up the event loop of a test that links it.
                QTimer::singleShot(200, socket, [this, socket, job] { take(*socket, *job); });
                return;
            }
            take(*socket, *job);
            // Tested after take(), so a lone status request does not trigger the hang-up. abort()
            // emits disconnected, whose handler stores the part.
            if (fault_ == Fault::CloseMidJob && !job->data.isEmpty())
                socket->abort();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
            // Collects bytes not read yet, such as those a slow read was still waiting for.
            take(*socket, *job);
            // "~HS" alone leaves no data and stores nothing; "~HS^XA^XZ" stores "^XA^XZ".
            if (!(job->statusAsked && job->data.isEmpty()) && !printsNothing())
                store(job->data);
            socket->deleteLater();
        });
    }
}

void PrinterSimulator::take(QTcpSocket& socket, Connection& job) {
    job.data.append(socket.readAll());
    static const QByteArray kStatus("~HS");
    // Searches the whole buffer, so a request split as "~H" and "S" over two reads is still found.
    for (qsizetype at; (at = job.data.indexOf(kStatus)) >= 0;) {
        job.data.remove(at, kStatus.size());
        job.statusAsked = true;
        if (socket.state() == QAbstractSocket::ConnectedState)
            socket.write(hostStatus());
    }
}

bool PrinterSimulator::printsNothing() const {
    return fault_ == Fault::PaperOut || fault_ == Fault::Pause || fault_ == Fault::HeadOpen;
}

QByteArray PrinterSimulator::hostStatus() const {
    // First string: communication settings, paper out, pause, label length, formats in
    // the buffer, buffer full, diagnostic mode, partial format, unused, corrupt RAM, under
    // and over temperature. Second: function settings, unused, head up, ribbon out,
    // thermal transfer, print mode, print width, label waiting, labels remaining, format
    // while printing, graphics stored. Third: password, static RAM.
    const char* paper = fault_ == Fault::PaperOut ? "1" : "0";
    const char* pause = fault_ == Fault::Pause ? "1" : "0";
    const char* head = fault_ == Fault::HeadOpen ? "1" : "0";
    // The literal is split after \x02 because a hex escape would swallow the digits that follow.
    return QByteArray("\x02"
                      "030,") +
           paper + "," + pause + ",1218,000,0,0,0,000,0,0,0\x03\r\n" +
           "\x02"
           "001,0," +
           head + ",0,0,2,6,0,00000000,1,000\x03\r\n" +
           "\x02"
           "1234,0\x03\r\n";
}

void PrinterSimulator::store(const QByteArray& job) {
    jobs_.append(job);
    if (!folder_.isEmpty()) {
        QDir().mkpath(folder_);
        // Numbers are padded to four digits, starting at job-0001.zpl; clear() does not reset the
        // counter.
        QFile file(QStringLiteral("%1/job-%2.zpl").arg(folder_).arg(++stored_, 4, 10, QChar(u'0')));
        if (file.open(QIODevice::WriteOnly))
            file.write(job);
    }
    emit jobReceived(job);
}

// Matches exact lower-case names and leaves fault untouched when it returns false.
bool parsePrinterFault(const QString& text, PrinterSimulator::Fault& fault) {
    if (text == u"none")
        fault = PrinterSimulator::Fault::None;
    else if (text == u"refuse")
        fault = PrinterSimulator::Fault::Refuse;
    else if (text == u"close")
        fault = PrinterSimulator::Fault::CloseMidJob;
    else if (text == u"slow")
        fault = PrinterSimulator::Fault::Slow;
    else if (text == u"paper-out")
        fault = PrinterSimulator::Fault::PaperOut;
    else if (text == u"pause")
        fault = PrinterSimulator::Fault::Pause;
    else if (text == u"head-open")
        fault = PrinterSimulator::Fault::HeadOpen;
    else
        return false;
    return true;
}

} // namespace sim
