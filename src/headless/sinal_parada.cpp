/*
 * Carries SIGINT and SIGTERM from the handler into the Qt event loop through a pipe. The handler
 * writes the signal number as one byte, and a socket notifier in the constructing thread reads it
 * and emits recebido. A handler receives no object pointer, so the pipe ends and the previous
 * handlers are file-wide, and just one SinalParada may exist at a time.
 */
#include "headless/sinal_parada.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace headless {

namespace {
// Written only by the handler; the pipe exists while a SinalParada does.
volatile int pipeEscrita = -1;
int pipeLeitura = -1;
struct sigaction anteriorInt {};
struct sigaction anteriorTerm {};

void aoReceber(int sinal) {
    const int fd = pipeEscrita;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(sinal);
        [[maybe_unused]] const ssize_t escrito = ::write(fd, &byte, 1);
    }
}
} // namespace

SinalParada::SinalParada(QObject* parent)
    : QObject(parent) {
    std::array<int, 2> fds{};
    // Non-blocking on both ends: the handler cannot hang on a full pipe, and the read loop below
    // stops once the pipe is empty.
    if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Não foi possível preparar a espera pelos sinais de parada.");
    // Both ends are stored before the handlers are installed, so the first signal already finds
    // the pipe.
    pipeLeitura = fds[0];
    pipeEscrita = fds[1];
    struct sigaction acao {};
    acao.sa_handler = aoReceber;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &acao, &anteriorInt);
    ::sigaction(SIGTERM, &acao, &anteriorTerm);
    notificador_ = new QSocketNotifier(pipeLeitura, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Drains all waiting bytes in one activation: SIGINT followed by SIGTERM emits 2 and then
        // 15.
        while (::read(pipeLeitura, &byte, 1) == 1)
            emit recebido(int(byte));
    });
}

SinalParada::~SinalParada() {
    ::sigaction(SIGINT, &anteriorInt, nullptr);
    ::sigaction(SIGTERM, &anteriorTerm, nullptr);
    // The notifier goes before the descriptor it watches is closed, and pipeEscrita becomes -1
    // before its close, so aoReceber does not write to a closed descriptor.
    delete notificador_;
    const int escrita = pipeEscrita;
    pipeEscrita = -1;
    ::close(escrita);
    ::close(pipeLeitura);
    pipeLeitura = -1;
}

} // namespace headless
