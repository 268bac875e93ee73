#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace sim {

// A label printer that takes raw ZPL on a TCP port, as a print queue's socket:// device
// or a port destination delivers it: every connection is one job, kept in memory and,
// with a folder, written to it as job-NNNN.zpl when the connection ends. A host status
// request (~HS) is answered on its connection as a ZPL printer does (three STX ... ETX
// strings) and is not part of the job; a connection that only asked for status is no job.
class PrinterSimulator final : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        // Connections are closed at once; nothing is stored.
        Refuse,
        // The printer hangs up after the first bytes of a job; the part is stored.
        CloseMidJob,
        // Every read waits a while, as a busy printer does.
        Slow,
        // Out of paper, paused, head open: the printer takes the bytes, prints nothing
        // (stores no job) and says why in its host status.
        PaperOut,
        Pause,
        HeadOpen,
    };

    explicit PrinterSimulator(QObject* parent = nullptr);

    // Port 0 lets the system choose; port() tells which one it chose.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    void setFault(Fault fault) { fault_ = fault; }
    void setFolder(const QString& folder) { folder_ = folder; }

    const QList<QByteArray>& jobs() const { return jobs_; }
    void clear() { jobs_.clear(); }
    // The ~HS answer for the current fault.
    QByteArray hostStatus() const;

signals:
    void jobReceived(const QByteArray& job);

private:
    void accept();
    // What one connection brought so far, without its status requests.
    struct Connection {
        QByteArray data;
        bool statusAsked = false;
    };
    void take(QTcpSocket& socket, Connection& job);
    bool printsNothing() const;
    void store(const QByteArray& job);

    QTcpServer server_;
    Fault fault_ = Fault::None;
    QString folder_;
    QList<QByteArray> jobs_;
    int stored_ = 0;
};

// "none", "refuse", "close", "slow", "paper-out", "pause", "head-open"; false for another
// text.
bool parsePrinterFault(const QString& text, PrinterSimulator::Fault& fault);

} // namespace sim
