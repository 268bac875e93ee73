// The headless station as a systemd service with `Type=notify` and a watchdog: the real
// host program, a notification socket of the test's own in NOTIFY_SOCKET, and the demo's
// "Torfresma" line. READY comes once the line runs, WATCHDOG keeps coming while the
// reading thread waits for boxes, stops while that thread is stuck in the database, and
// STOPPING comes with SIGTERM.

#include "headless_fixture.h"

#include <QTemporaryDir>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using headless_tests::caixaBoa;
using headless_tests::HeadlessLinha;

// The service manager's end: a datagram socket at a path, as systemd offers it.
class SocketDeNotificacao {
public:
    explicit SocketDeNotificacao(const QString& caminho)
        : caminho_(caminho.toLocal8Bit()) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        std::strncpy(endereco.sun_path, caminho_.constData(), sizeof(endereco.sun_path) - 1);
        ok_ =
            fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)) == 0;
    }
    ~SocketDeNotificacao() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }

    // Every notification received so far, in order.
    const QStringList& mensagens() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            mensagens_ << QString::fromUtf8(buffer, int(n));
        }
        return mensagens_;
    }
    int contar(const QString& campo) {
        int n = 0;
        for (const QString& m : mensagens())
            n += m.split(u'\n').contains(campo) ? 1 : 0;
        return n;
    }

private:
    QByteArray caminho_;
    int fd_ = -1;
    bool ok_ = false;
    QStringList mensagens_;
};

// A headless station started under a service manager's notification socket, with labels to
// a file; `extra` adds to its environment (the watchdog's interval).
class Vigia : public HeadlessLinha {
protected:
    void iniciarNotificando(QProcessEnvironment extra = {}) {
        ASSERT_NO_FATAL_FAILURE(etiquetasEmArquivo());
        ASSERT_TRUE(pastaSocket.isValid());
        servico = std::make_unique<SocketDeNotificacao>(caminhoSocket());
        ASSERT_TRUE(servico->ok());
        extra.insert("NOTIFY_SOCKET", caminhoSocket());
        ASSERT_NO_FATAL_FAILURE(iniciarLinha({}, extra));
    }
    QString caminhoSocket() const { return pastaSocket.filePath(QStringLiteral("notify")); }

    QTemporaryDir pastaSocket;
    std::unique_ptr<SocketDeNotificacao> servico;
};

TEST_F(Vigia, ReadyThenWatchdogWhileWaitingSilentWhileStuckStoppingOnSigterm) {
    QProcessEnvironment env;
    // A ping at least every 150 ms.
    env.insert("WATCHDOG_USEC", "300000");
    ASSERT_NO_FATAL_FAILURE(iniciarNotificando(env));

    ASSERT_TRUE(QTest::qWaitFor([&] { return servico->contar("READY=1") == 1; }, 30000))
        << saida().toStdString();
    // While it waits for a box, without any box arriving.
    const int antes = servico->contar("WATCHDOG=1");
    QTest::qWait(1500);
    EXPECT_GE(servico->contar("WATCHDOG=1") - antes, 4) << "no pings while waiting for a box";

    // A booking stuck behind a lock: the reading thread waits in the database.
    PGconn* bloqueio = database().connect();
    testing_support::exec(bloqueio, "BEGIN");
    testing_support::exec(bloqueio,
                          "LOCK TABLE norva_pcp.producao_automatica IN ACCESS EXCLUSIVE MODE");
    controlador.present(caixaBoa(3000000041));
    QTest::qWait(800); // the box reaches the thread, which blocks
    const int presa = servico->contar("WATCHDOG=1");
    QTest::qWait(1500);
    EXPECT_LE(servico->contar("WATCHDOG=1") - presa, 1)
        << "pings went on while the thread was stuck";

    // Released, the box is answered and the pings come back.
    const int respostas = int(controlador.answers().size());
    testing_support::exec(bloqueio, "ROLLBACK");
    PQfinish(bloqueio);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.answers().size() > respostas; }, 30000))
        << saida().toStdString();
    const int solta = servico->contar("WATCHDOG=1");
    QTest::qWait(1000);
    EXPECT_GE(servico->contar("WATCHDOG=1") - solta, 3);

    host.terminate();
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0) << saida().toStdString();
    EXPECT_EQ(servico->contar("STOPPING=1"), 1);
}

// Without NOTIFY_SOCKET nothing is sent and the station runs as before (the host tests);
// with a socket but no watchdog, READY still comes and no ping is sent.
TEST_F(Vigia, WithoutAWatchdogOnlyReadyAndStopping) {
    ASSERT_NO_FATAL_FAILURE(iniciarNotificando());
    ASSERT_TRUE(QTest::qWaitFor([&] { return servico->contar("READY=1") == 1; }, 30000));
    QTest::qWait(500);
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(servico->contar("WATCHDOG=1"), 0);
    EXPECT_EQ(servico->contar("STOPPING=1"), 1);
}

} // namespace
