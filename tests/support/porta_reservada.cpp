#include "support/porta_reservada.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support {
namespace {

// The first port the kernel hands out on its own; ours stay below it.
int inicioDaFaixaEfemera() {
    QFile faixa(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (faixa.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int inicio =
            QString::fromLatin1(faixa.readAll()).simplified().section(u' ', 0, 0).toInt(&ok);
        if (ok && inicio > 12000)
            return inicio;
    }
    return 32768;
}

bool livreAgora(quint16 porta) {
    QTcpServer sonda;
    return sonda.listen(QHostAddress::Any, porta);
}

} // namespace

quint16 portaReservada() {
    static std::mutex mutex;
    const std::lock_guard trava(mutex);
    const QString pasta =
        QDir::temp().filePath(QStringLiteral("station-test-ports-%1").arg(getuid()));
    if (!QDir().mkpath(pasta))
        throw std::runtime_error("cannot create " + pasta.toStdString());

    const int fim = inicioDaFaixaEfemera();
    const int tamanho = 10000;
    // Processes start at different places, so that they seldom try the same files.
    const int deslocamento = int(getpid() % tamanho);
    for (int i = 0; i < tamanho; ++i) {
        const auto porta = quint16(fim - tamanho + (deslocamento + i) % tamanho);
        const QByteArray caminho = QFile::encodeName(pasta + QStringLiteral("/%1").arg(porta));
        const int fd = ::open(caminho.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot open " + caminho.toStdString() + ": " +
                                     std::to_string(errno));
        // A lock is held by the open file, not by the process: a second reservation in this
        // process fails on it too. The file stays open (and locked) until the process exits.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && livreAgora(porta))
            return porta;
        ::close(fd);
    }
    throw std::runtime_error("no local TCP port left to reserve");
}

} // namespace testing_support
