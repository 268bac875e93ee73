/*
 * Accepts TCP clients on loopback and relays each to a local socket, delaying the bytes both ways.
 * The constructor moves the relay to its own thread and waits while listen() runs there. Each
 * client then gets an upstream socket and two pipes as its children, so deleting the client frees
 * the whole connection. Bytes pass from readyRead to push(), wait in a queue, and leave in flush()
 * when the timer fires.
 */
#include "support/delay_proxy.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <deque>
#include <stdexcept>

namespace testing_support {

namespace {
using Clock = std::chrono::steady_clock;

// One direction of one connection: chunks wait in arrival order until they are due.
class DelayedPipe : public QObject {
public:
    DelayedPipe(std::chrono::milliseconds delay, QIODevice* to, QObject* parent)
        : QObject(parent)
        , delay_(delay)
        , to_(to) {
        timer_.setSingleShot(true);
        // Qt's default coarse timer may stray by about 5% of the interval, which would distort the
        // delay.
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
    }

    void push(QByteArray bytes) {
        pending_.push_back({Clock::now() + delay_, std::move(bytes)});
        // A running timer is already set for the front chunk. The delay is constant and the clock
        // never goes back, so a new chunk is never due before it.
        if (!timer_.isActive())
            arm();
    }

private:
    void flush() {
        const auto now = Clock::now();
        while (!pending_.empty() && pending_.front().due <= now) {
            // A side that closed meanwhile takes nothing more.
            if (to_ && to_->isOpen())
                to_->write(pending_.front().bytes);
            pending_.pop_front();
        }
        if (!pending_.empty())
            arm();
    }
    void arm() {
        // Rounded up so the timer does not fire before the chunk is due: 2.3 ms left becomes 3,
        // where 2 would wake flush() with nothing to send.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(pending_.front().due -
                                                                        Clock::now());
        // The count is negative when the chunk came due after flush() read the clock; zero sends
        // it on the next turn of the event loop.
        timer_.start(std::max<int>(0, int(left.count())));
    }

    struct Chunk {
        Clock::time_point due;
        QByteArray bytes;
    };
    std::chrono::milliseconds delay_;
    QPointer<QIODevice> to_;
    std::deque<Chunk> pending_;
    QTimer timer_;
};
} // namespace

class DelayRelay : public QObject {
public:
    DelayRelay(QString socketPath, int delayMs)
        : socketPath_(std::move(socketPath))
        , delay_(delayMs) {}

    quint16 listen() {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost))
            return 0;
        connect(server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* client = server_->nextPendingConnection())
                relay(client);
        });
        return server_->serverPort();
    }

private:
    void relay(QTcpSocket* client) {
        client->setParent(this);
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* upstream = new QLocalSocket(client);
        auto* toServer = new DelayedPipe(delay_, upstream, client);
        auto* toClient = new DelayedPipe(delay_, client, client);
        // What the client sends before the server's socket is open waits in the client's
        // buffer.
        connect(upstream, &QLocalSocket::connected, toServer, [client, toServer] {
            connect(client, &QTcpSocket::readyRead, toServer,
                    [client, toServer] { toServer->push(client->readAll()); });
            // The readyRead for these bytes was emitted before the connection above existed, so
            // they would otherwise sit until the client sent more.
            if (client->bytesAvailable() > 0)
                toServer->push(client->readAll());
        });
        connect(upstream, &QLocalSocket::readyRead, toClient,
                [upstream, toClient] { toClient->push(upstream->readAll()); });
        connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
            upstream->abort();
            // Deferred because this runs inside a signal of the client itself.
            client->deleteLater();
        });
        connect(upstream, &QLocalSocket::disconnected, client,
                [client] { client->disconnectFromHost(); });
        upstream->connectToServer(socketPath_);
    }

    QString socketPath_;
    std::chrono::milliseconds delay_;
    QTcpServer* server_ = nullptr;
};

DelayProxy::DelayProxy(QString unixSocketPath, int delayMs) {
    relay_ = new DelayRelay(std::move(unixSocketPath), delayMs);
    relay_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, relay_, &QObject::deleteLater);
    thread_.start();
    // Blocks until listen() has returned on the other thread, so port_ is set before anyone can
    // read it.
    QMetaObject::invokeMethod(relay_, [this] { port_ = relay_->listen(); },
                              Qt::BlockingQueuedConnection);
    if (port_ == 0) {
        // A throwing constructor does not run the destructor, and a QThread must not be destroyed
        // while running, so the thread is ended here.
        thread_.quit();
        thread_.wait();
        throw std::runtime_error("the delay proxy could not listen on loopback");
    }
}

DelayProxy::~DelayProxy() {
    thread_.quit();
    thread_.wait();
}

} // namespace testing_support
