// The station window open on a host's session while the database server is stopped for
// ten seconds and started again: the window keeps working without a restart of the host.

#include "library/settings.h"
#include "platform/db/connection.h"
#include "platform/messages/operator_messages.h"
#include "support/restart_server.h"
#include "support/test_database.h"
#include "ui/station/producao_grid_model.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <mutex>
#include <thread>

namespace {

using testing_support::RestartServer;

// Collects the operator's messages instead of showing them, so a failing refresh cannot hold the
// test in a dialog. The mutex lets show() and taken() be called from different threads.
class RecordedMessages final : public platform::OperatorMessages {
public:
    void show(Kind, const QString&, const QString& text) override {
        std::lock_guard lock(mutex);
        texts << text;
    }
    QStringList taken() {
        std::lock_guard lock(mutex);
        // Empties the list while returning it, so each call gives only the messages since the one
        // before.
        return std::exchange(texts, {});
    }

private:
    std::mutex mutex;
    QStringList texts;
};

TEST(StationWindowAcrossAServerRestart, KeepsWorkingOnTheHostsSessionAfterTenSecondsDown) {
    if (!RestartServer::available())
        GTEST_SKIP() << "run under ./run test, which starts the renewal tests' server";
    RecordedMessages messages;
    platform::OperatorMessages* anteriores =
        testing_support::servicosSuite().definirMensagens(&messages);
    PGconn* host = RestartServer::connectAsStation();
    db::Connection& database = db::connection(QStringLiteral("Data_Base"));
    // The test keeps the host's handle: it checks the handle after the restart and finishes it
    // itself at the end.
    database.attach(host);

    auto janela = std::make_unique<ui::TF_ProducaoAutomatizada>(testing_support::servicosSuite());
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    const int indice = janela->DBLookupComboBox1->findText(QStringLiteral("TODAS"));
    ASSERT_GE(indice, 0);
    janela->DBLookupComboBox1->setCurrentIndex(indice);
    janela->btnatualizar->click();
    const int linhas = janela->gridModel()->rowCount();
    // With no rows at all, the later comparisons with this count would prove nothing.
    ASSERT_GT(linhas, 0);
    ASSERT_TRUE(messages.taken().isEmpty());

    RestartServer::stop();
    janela->btnatualizar->click();
    const QStringList down = messages.taken();
    ASSERT_EQ(down.size(), 1);
    EXPECT_TRUE(down[0].startsWith(QStringLiteral("Conexão com o banco de dados perdida")))
        << down[0].toStdString();
    // The grid keeps the rows it showed; the window stays usable.
    EXPECT_EQ(janela->gridModel()->rowCount(), linhas);
    QTest::qWait(10'000);
    RestartServer::start();

    janela->btnatualizar->click();
    EXPECT_TRUE(messages.taken().isEmpty());
    EXPECT_EQ(janela->gridModel()->rowCount(), linhas);
    // This is the same handle the host opened, so the session was restored in place and the host
    // can go on using its pointer.
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    EXPECT_EQ(testing_support::scalar(host, QStringLiteral("select current_user")), "norva_user");

    // The order matters: the window goes before the connection it uses, and the connection lets go
    // of the handle before PQfinish frees it. The former messages return before the local recorder
    // is destroyed.
    janela.reset();
    database.close();
    database.attach(nullptr);
    PQfinish(host);
    testing_support::servicosSuite().definirMensagens(anteriores);
}

} // namespace
