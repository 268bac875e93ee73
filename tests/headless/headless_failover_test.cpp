// The database server fails over under a running headless station: a primary and its
// synchronous streaming standby of this test's own, the station given both hosts. The
// primary stops at once in the middle of the stream of boxes and the standby is promoted;
// the station renews its session on the new primary by itself and goes on, and every box
// the controller sent ends booked once or rejected once, with its row.

#include "support/porta_reservada.h"
#include "torfresma_simulator.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <libpq-fe.h>

namespace {

const QString kOk = QStringLiteral("200: Transação OK");
const QString kScript = QStringLiteral(STATION_SOURCE_DIR "/tests/support/failover_clusters.sh");

// Runs the clusters' script; false (with its output) when it fails or overruns.
bool clusters(const QString& comando, const QString& pasta, QString* saida = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kScript, {comando, pasta});
    const bool terminou = p.waitForFinished(600000);
    if (!terminou)
        p.kill();
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString valor(PGconn* c, const QString& sql) {
    PGresult* r = PQexec(c, sql.toUtf8());
    QString texto;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        texto = QString::fromUtf8(PQgetvalue(r, 0, 0));
    else if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        ADD_FAILURE() << sql.toStdString() << ": " << PQerrorMessage(c);
    PQclear(r);
    return texto;
}

class HeadlessFailover : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(QStringLiteral("/usr/lib/postgresql/15/bin/pg_basebackup")))
            GTEST_SKIP() << "PostgreSQL 15 server binaries are not installed";
        // Socket paths are short: a folder right under /tmp.
        pasta_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/station-failover-XXXXXX"));
        ASSERT_TRUE(pasta_->isValid());
        QString saida;
        ASSERT_TRUE(clusters(QStringLiteral("start"), pasta_->path(), &saida))
            << saida.toStdString();
        hosts_ =
            pasta_->filePath(QStringLiteral("a")) + u',' + pasta_->filePath(QStringLiteral("b"));
        admin_ = PQconnectdb(QStringLiteral("host=%1 dbname=station_failover user=postgres")
                                 .arg(pasta_->filePath(QStringLiteral("a")))
                                 .toUtf8());
        ASSERT_EQ(PQstatus(admin_), CONNECTION_OK) << PQerrorMessage(admin_);
        porta_ = testing_support::portaReservada();
        valor(admin_, QStringLiteral("update norva_pcp.linha_producao set port_automatizacao = %1 "
                                     "where id_linha_producao = 3; "
                                     "update norva_pcp.item_tabela_pcp set quantidade_produzir = "
                                     "1e12 where id_item_tabela_pcp = 10031; "
                                     "update norva_pcp.parametro_balanca set porta_impressora_1 = "
                                     "'%2' where estacao = 'ESTACAO-DEMO'")
                          .arg(porta_)
                          .arg(pasta_->filePath(QStringLiteral("etiquetas.zpl"))));
    }

    void TearDown() override {
        if (host_.state() != QProcess::NotRunning) {
            host_.terminate();
            if (!host_.waitForFinished(15000))
                host_.kill();
            host_.waitForFinished(5000);
        }
        if (admin_)
            PQfinish(admin_);
        if (pasta_)
            clusters(QStringLiteral("stop"), pasta_->path());
    }

    QString saida() {
        texto_ += QString::fromUtf8(host_.readAllStandardOutput());
        return texto_;
    }

    std::unique_ptr<QTemporaryDir> pasta_;
    QString hosts_;
    PGconn* admin_ = nullptr;
    quint16 porta_ = 0;
    QProcess host_;
    sim::TorfresmaSimulator controlador_;
    QString texto_;
};

TEST_F(HeadlessFailover, EveryBoxIsBookedOrRejectedOnceAcrossThePromotionOfTheStandby) {
    // Both the host's session and the library's own login know both servers and take the
    // one that accepts writes.
    const QString conexao =
        QStringLiteral("host=%1 dbname=station_failover target_session_attrs=read-write")
            .arg(hosts_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    env.insert("STATION_DB_SERVER", conexao);
    env.insert("STATION_DB_USER", QStringLiteral("operador"));
    env.insert("STATION_DB_CONNECT_TIMEOUT_S", QStringLiteral("5"));
    env.insert("STATION_ROLE_PASSWORD",
               qEnvironmentVariable("STATION_ROLE_PASSWORD", QStringLiteral("demo-role")));
    host_.setProcessEnvironment(env);
    host_.setProcessChannelMode(QProcess::MergedChannels);
    host_.start(STATION_HOST_PATH,
                {"--library", STATION_LIBRARY_PATH, "--conninfo", conexao + " user=operador",
                 "--headless", "--line", "3", "--station", "ESTACAO-DEMO", "--restart"});
    ASSERT_TRUE(host_.waitForStarted(10000));
    controlador_.connectTo(QStringLiteral("127.0.0.1"), porta_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador_.isConnected(); }, 60000))
        << saida().toStdString();

    // Boxes one after the other, each as soon as the last is answered; the primary goes
    // away after the fifth answer. The stream goes on until five boxes in a row were booked
    // on the new primary (or the demo's fifty pre-labels of the line run out).
    QHash<qint64, QString> respostas;
    bool promovido = false;
    int seguidas = 0;
    for (qint64 n = 1; n <= 50 && seguidas < 5; ++n) {
        if (n == 6) {
            QString s;
            ASSERT_TRUE(clusters(QStringLiteral("crash-primary"), pasta_->path(), &s))
                << s.toStdString();
        }
        // A run that ended waits before the next: the controller's connection stays, or
        // is made again, within that wait (at most a minute).
        ASSERT_TRUE(QTest::qWaitFor([&] { return controlador_.isConnected(); }, 90000))
            << saida().toStdString();
        const qint64 preEtiqueta = 3000000000 + n;
        const int antes = int(controlador_.answers().size());
        controlador_.present(
            sim::TorfresmaSimulator::stationReading(100102, preEtiqueta, 2, 25000));
        if (n == 6) {
            // The standby takes over while the box that met the dead primary is in flight.
            QString s;
            ASSERT_TRUE(clusters(QStringLiteral("promote"), pasta_->path(), &s)) << s.toStdString();
            promovido = true;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return controlador_.answers().size() > antes; }, 120000))
            << "box " << n << " not answered\n"
            << saida().toStdString();
        ASSERT_EQ(controlador_.answers().size(), antes + 1) << saida().toStdString();
        respostas.insert(preEtiqueta, controlador_.answers().last());
        seguidas = promovido && respostas.value(preEtiqueta) == kOk ? seguidas + 1 : 0;
    }
    EXPECT_EQ(seguidas, 5) << saida().toStdString();
    EXPECT_EQ(host_.state(), QProcess::Running);

    // What the new primary holds, box by box.
    PQfinish(admin_);
    admin_ = PQconnectdb(QStringLiteral("host=%1 dbname=station_failover user=postgres "
                                        "target_session_attrs=read-write")
                             .arg(hosts_)
                             .toUtf8());
    ASSERT_EQ(PQstatus(admin_), CONNECTION_OK) << PQerrorMessage(admin_);
    int rejeitadas = 0;
    for (auto it = respostas.cbegin(); it != respostas.cend(); ++it) {
        const QString linhas = valor(
            admin_, QStringLiteral("select concat_ws('|', count(*), count(id_lote_entrada), "
                                   "(select count(*) from norva_pcp.lote_entrada e where "
                                   "e.id_lote_entrada in (select id_lote_entrada from "
                                   "norva_pcp.producao_automatica where id_pre_etiqueta = %1))) "
                                   "from norva_pcp.producao_automatica where id_pre_etiqueta = %1")
                        .arg(it.key()));
        // rows | booked rows | entry lots
        if (it.value() == kOk) {
            EXPECT_EQ(linhas, QStringLiteral("1|1|1"))
                << it.key() << " " << it.value().toStdString();
        } else {
            ++rejeitadas;
            EXPECT_TRUE(it.value().startsWith(QStringLiteral("400: "))) << it.value().toStdString();
            EXPECT_EQ(linhas, QStringLiteral("1|0|0"))
                << it.key() << " " << it.value().toStdString();
        }
    }
    std::cout << respostas.size() << " boxes sent, " << rejeitadas
              << " rejected across the failover\n";
    EXPECT_LE(rejeitadas, 3) << saida().toStdString();
    EXPECT_EQ(valor(admin_, QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                           "where id_pre_etiqueta between 3000000001 and "
                                           "3000000050")),
              QString::number(respostas.size()));
}

} // namespace
