/*
 * Writes bytes to a port, device or file against one deadline fixed at construction. The calls go
 * in order: open, write as often as needed, close. The descriptor is non-blocking, so a full
 * device is waited for in poll, and a missing FIFO reader or a draining terminal in short sleeps,
 * each measured against that deadline. The explicit close drains a terminal and reports errors;
 * the destructor just closes a descriptor left open.
 */
#include "platform/print/saida_dispositivo.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform::print {

namespace {

using namespace std::chrono_literals;

// While a FIFO has no reader its open fails at once; the reader may still come.
constexpr auto kPassoEspera = 20ms;

[[noreturn]] void falhar(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

QString erroSistema(int codigo) {
    return QString::fromLocal8Bit(std::strerror(codigo));
}

// Rounded up, so 0.4 ms left becomes 1 and not an early timeout. A passed deadline gives 0,
// because poll takes a negative time as no limit.
int milissegundosAte(SaidaDispositivo::Relogio::time_point prazo) {
    const auto resta =
        std::chrono::ceil<std::chrono::milliseconds>(prazo - SaidaDispositivo::Relogio::now());
    return resta.count() > 0 ? int(resta.count()) : 0;
}

} // namespace

SaidaDispositivo::SaidaDispositivo(Relogio::time_point prazo)
    : prazo_(prazo) {}

SaidaDispositivo::~SaidaDispositivo() {
    if (fd_ >= 0)
        ::close(fd_);
}

void SaidaDispositivo::abrir(const QString& caminho) {
    caminho_ = caminho;
    const QByteArray nome = QFile::encodeName(caminho);
    for (;;) {
        fd_ = ::open(nome.constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        // Saved at once, since later calls may change errno before the message is built.
        const int codigo = errno;
        if (codigo == EINTR)
            continue;
        // ENXIO: a FIFO nobody reads (or a device that is not there yet).
        if (codigo != ENXIO || Relogio::now() >= prazo_)
            falhar(codigo == ENXIO
                       ? QStringLiteral("a porta %1 não respondeu no prazo (ninguém lê os dados)")
                             .arg(caminho)
                       : QStringLiteral("a porta %1 não pôde ser aberta: %2")
                             .arg(caminho, erroSistema(codigo)));
        // The last pause is cut to the time left, and one more open follows it before the deadline
        // ends the attempts.
        std::this_thread::sleep_for(
            std::min<Relogio::duration>(kPassoEspera, prazo_ - Relogio::now()));
    }
}

bool SaidaDispositivo::aguardarEscrita() {
    for (;;) {
        pollfd p{fd_, POLLOUT, 0};
        const int n = ::poll(&p, 1, milissegundosAte(prazo_));
        // An error or hang-up on the descriptor also ends the wait; the next write then meets it.
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            falhar(QStringLiteral("a porta %1 falhou: %2").arg(caminho_, erroSistema(errno)));
    }
}

void SaidaDispositivo::escrever(const QByteArray& dados) {
    qsizetype feito = 0;
    while (feito < dados.size()) {
        // A device may take just a part: after 4096 of 10000 bytes the next write starts at 4096
        // with 5904 to go.
        const ssize_t n = ::write(fd_, dados.constData() + feito, size_t(dados.size() - feito));
        if (n > 0) {
            feito += n;
            continue;
        }
        // A write that takes nothing without an error is handled like a full device.
        const int codigo = n < 0 ? errno : EAGAIN;
        if (codigo == EINTR)
            continue;
        if (codigo != EAGAIN && codigo != EWOULDBLOCK)
            falhar(QStringLiteral("a porta %1 recusou os dados: %2")
                       .arg(caminho_, erroSistema(codigo)));
        if (!aguardarEscrita())
            falhar(QStringLiteral("a porta %1 não recebeu a etiqueta no prazo (%2 de %3 bytes)")
                       .arg(caminho_)
                       .arg(feito)
                       .arg(dados.size()));
    }
}

void SaidaDispositivo::fechar() {
    if (fd_ < 0)
        return;
    // Closing a terminal waits for its output to leave, with no limit of ours: wait here,
    // within the deadline, and drop what is left after it.
    if (::isatty(fd_)) {
        int pendente = 0;
        while (::ioctl(fd_, TIOCOUTQ, &pendente) == 0 && pendente > 0 && Relogio::now() < prazo_)
            std::this_thread::sleep_for(kPassoEspera);
        // The descriptor is closed and set to -1 before the error is raised, so the destructor
        // does not close it again.
        if (pendente > 0) {
            ::tcflush(fd_, TCOFLUSH);
            ::close(std::exchange(fd_, -1));
            falhar(QStringLiteral("a porta %1 não enviou a etiqueta no prazo").arg(caminho_));
        }
    }
    // An interrupted close is not repeated, since Linux has already released the descriptor and
    // its number may be in use again.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR)
        falhar(QStringLiteral("a porta %1 não fechou: %2").arg(caminho_, erroSistema(errno)));
}

} // namespace platform::print
