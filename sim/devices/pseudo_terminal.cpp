/*
 * Opens a pseudo-terminal pair and presents its master end as an unbuffered QIODevice. A notifier
 * on the master raises readyRead, after which readData fetches the bytes; writeData hands bytes
 * straight to the descriptor. Neither blocks. close() may run twice, since it resets the notifier
 * and both descriptors.
 */
#include "pseudo_terminal.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

PseudoTerminal::PseudoTerminal(QObject* parent)
    : QIODevice(parent) {
    char name[256] = {};
    termios raw{};
    // Raw mode stops the terminal from echoing the scale's bytes back or translating CR and LF.
    cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        master_ = slave_ = -1;
        return;
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    path_ = QString::fromLocal8Bit(name);
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QIODevice::readyRead);
}

PseudoTerminal::~PseudoTerminal() {
    close();
}

void PseudoTerminal::close() {
    if (notifier_) {
        // The notifier must go before its descriptor is closed.
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
    QIODevice::close();
}

qint64 PseudoTerminal::bytesAvailable() const {
    int pending = 0;
    if (master_ >= 0)
        ::ioctl(master_, FIONREAD, &pending);
    return pending + QIODevice::bytesAvailable();
}

qint64 PseudoTerminal::readData(char* data, qint64 maxSize) {
    if (master_ < 0)
        return -1;
    const ssize_t n = ::read(master_, data, size_t(maxSize));
    // On Linux the master reports EIO while nobody holds the terminal end; like an empty line,
    // that counts as no data, not as an error.
    if (n < 0)
        return errno == EAGAIN || errno == EINTR || errno == EIO ? 0 : -1;
    return n;
}

qint64 PseudoTerminal::writeData(const char* data, qint64 size) {
    if (master_ < 0)
        return -1;
    const ssize_t n = ::write(master_, data, size_t(size));
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return n;
}

} // namespace sim
