#pragma once

#include <QString>
#include <QThread>
#include <memory>

namespace testing_support {

class DelayRelay;

// A database server across a network, on one machine: a TCP port on loopback that relays
// to the server's Unix socket and holds every chunk of bytes `delayMs` before passing it
// on, in each direction, in order. A statement's round trip then costs twice the delay, as
// it does to a server one network hop away. The relay runs on a thread of its own, so that
// whoever measures through it does not also carry its work.
class DelayProxy {
public:
    DelayProxy(QString unixSocketPath, int delayMs);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // The loopback port it listens on.
    quint16 port() const { return port_; }

private:
    QThread thread_;
    DelayRelay* relay_ = nullptr;
    quint16 port_ = 0;
};

} // namespace testing_support
