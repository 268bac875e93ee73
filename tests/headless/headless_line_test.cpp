#include "aplipack_simulator.h"
#include "headless_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <algorithm>
#include <fcntl.h>
#include <iostream>
#include <libpq-fe.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using headless_tests::caixaBoa;
using headless_tests::HeadlessLinha;

const QString kOk = QStringLiteral("200: Transação OK");

class LinhaSemAtendente : public HeadlessLinha {
protected:
    void SetUp() override {
        HeadlessLinha::SetUp();
        ASSERT_NO_FATAL_FAILURE(etiquetasEmArquivo());
    }

    int linhas() {
        return contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica"));
    }
    int reservas(qint64 preEtiqueta) {
        return contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                     "id_pre_etiqueta = %1 and id_lote_entrada is not null")
                          .arg(preEtiqueta));
    }
    // Ends the station's own database sessions, as a server that drops them does.
    void derrubarSessoesDaEstacao() {
        exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where "
                            "datname = current_database() and usename = '%1' and pid <> %2")
                 .arg(testing_support::stationLogin())
                 .arg(PQbackendPID(session())));
    }
};

// Whatever a controller's connection carries, each reading is one box with one row and one
// answer, and the next good box on the same connection is booked: nothing ends the run.
TEST_F(LinhaSemAtendente, BadInputIsRejectedAndTheLineGoesOn) {
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    struct Caso {
        const char* nome;
        QByteArray leitura;
        QString codigo;
    };
    const Caso casos[] = {
        {"noise without an end", "#@!xyz", QStringLiteral("ERROR_0001")},
        {"a weight that is not a number", "0001001023000000031R1 03%25x00g",
         QStringLiteral("ERROR_0002")},
        {"SQL in a field", "00'; drop table norva_pcp.lote_entrada; --g",
         QStringLiteral("ERROR_0001")},
        {"a quote trick", "' or '1'='1g", QStringLiteral("ERROR_0001")},
        {"a Latin-1 byte",
         "0001001023000000032R1 03%25\xe9"
         "00g",
         QStringLiteral("ERROR_0002")},
        {"a UTF-8 character",
         "0001001023000000033R1 03%25\xc3\xa9"
         "00g",
         QStringLiteral("ERROR_0002")},
        // Read as no number at all: only the byte check stops this box from being booked.
        {"a Latin-1 byte where no number is read",
         "0001001023000000030R\xe9"
         " 03%25900g",
         QStringLiteral("ERROR_0001")},
        {"NUL bytes",
         QByteArray("000100102\0\0"
                    "00000034R1 03%25900g",
                    31),
         QStringLiteral("ERROR_0001")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int antes = linhas();
        EXPECT_TRUE(caixa(caso.leitura).startsWith(QStringLiteral("400: ") + caso.codigo))
            << controlador.answers().join(u'|').toStdString();
        EXPECT_EQ(linhas(), antes + 1);
    }
    EXPECT_EQ(caixa(caixaBoa(3000000035)), kOk) << saida().toStdString();

    // A megabyte without an end is dropped with one log line; the box after it is booked.
    const int antes = linhas();
    controlador.present(QByteArray(1 << 20, 'x'));
    QTest::qWait(1500);
    EXPECT_EQ(caixa(caixaBoa(3000000036)), kOk) << saida().toStdString();
    EXPECT_EQ(linhas(), antes + 1);

    // Two readings in one write are two boxes; so are boxes sent a few ms apart; the same
    // reading twice in a row is one box.
    const int respostas = int(controlador.answers().size());
    controlador.present(caixaBoa(3000000037) + caixaBoa(3000000038));
    for (qint64 n = 39; n <= 43; ++n) {
        QTest::qWait(5);
        controlador.present(caixaBoa(3000000000 + n));
    }
    controlador.present(caixaBoa(3000000044) + caixaBoa(3000000044));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controlador.answers().size() >= respostas + 8; }, 60000))
        << controlador.answers().join(u'|').toStdString();
    QTest::qWait(500);
    EXPECT_EQ(controlador.answers().mid(respostas), QStringList(8, kOk));
    for (qint64 n = 37; n <= 44; ++n)
        EXPECT_EQ(reservas(3000000000 + n), 1) << n;
    EXPECT_TRUE(controlador.isConnected());
    EXPECT_EQ(host.state(), QProcess::Running);
}

// With the restart option, a database session the server dropped ends the run, which is
// followed by a new run at once (not at the next periodic restart), and the next box is
// booked. The box in progress got its row and its answer.
TEST_F(LinhaSemAtendente, ALostSessionRestartsTheStationAtOnce) {
    ASSERT_NO_FATAL_FAILURE(iniciarLinha({"--restart"}));
    ASSERT_EQ(caixa(caixaBoa(3000000040)), kOk) << saida().toStdString();
    derrubarSessoesDaEstacao();
    const QString resposta = caixa(caixaBoa(3000000041));
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("400: ERROR_9999: Erro geral: ")))
        << resposta.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return saida().contains(QStringLiteral("Reiniciando em 2 s: ")); }, 30000))
        << saida().toStdString();

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 30000));
    EXPECT_EQ(caixa(caixaBoa(3000000042)), kOk) << saida().toStdString();
    std::cout << "next box booked " << relogio.elapsed() << " ms after the restart was shown\n";
    EXPECT_EQ(reservas(3000000042), 1);
    // The failure's row says what happened, never an empty message.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                    "coalesce(mensagem_erro, '') = ''")),
              0);
    // And the box whose turn was cut is free: sent again, it is booked.
    EXPECT_EQ(caixa(caixaBoa(3000000041)), kOk) << saida().toStdString();
}

// Without the restart option the service ends with its reason, for systemd to restart it.
TEST_F(LinhaSemAtendente, ALostSessionWithoutRestartEndsTheServiceWithItsReason) {
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    derrubarSessoesDaEstacao();
    EXPECT_TRUE(caixa(caixaBoa(3000000045)).startsWith(QStringLiteral("400: ERROR_9999")));
    // The wait for the answer runs the event loop: the host may have ended already.
    ASSERT_TRUE(host.state() == QProcess::NotRunning || host.waitForFinished(30000))
        << saida().toStdString();
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(saida().contains(QStringLiteral("[erro] A estação parou: ")))
        << saida().toStdString();
}

// A booking the database refuses is rolled back whole; the box's row carries no key of it,
// so once the cause is gone the same box is booked.
TEST_F(LinhaSemAtendente, ATurnTheDatabaseRefusesLeavesItsBoxFree) {
    exec(QStringLiteral(
        "create function norva_pcp.recusa_teste() returns trigger language plpgsql as $$ "
        "begin raise exception 'caixa recusada pelo banco'; end $$; "
        "create trigger recusa_teste before insert on norva_pcp.lote_entrada "
        "for each row execute function norva_pcp.recusa_teste()"));
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    const QString resposta = caixa(caixaBoa(3000000046));
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("400: ERROR_9999: Erro geral: ")) &&
                resposta.contains(QStringLiteral("caixa recusada pelo banco")))
        << resposta.toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                    "id_pre_etiqueta = 3000000046 and id_lote_entrada is null")),
              1);
    exec(QStringLiteral("drop trigger recusa_teste on norva_pcp.lote_entrada"));
    EXPECT_EQ(caixa(caixaBoa(3000000047)), kOk);
    EXPECT_EQ(caixa(caixaBoa(3000000046)), kOk);
    EXPECT_EQ(reservas(3000000046), 1);
}

// The periodic restart (here every 1.5 s) waits for the turn in progress and hands the
// controller's connection to the next run: a steady stream of boxes, sent as a line sends
// them (without waiting for anything but the last answer), gets one answer and one row
// each across many restarts on the one connection.
TEST_F(LinhaSemAtendente, ThePeriodicRestartNeverDropsABox) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("STATION_RESTART_INTERVAL_MS"), QStringLiteral("1500"));
    ASSERT_NO_FATAL_FAILURE(iniciarLinha({}, env));
    const int antes = linhas();
    const auto execucoes = [&] {
        return int(saida().count(QStringLiteral("Inicio Processo - Execute")));
    };
    int enviadas = 0;
    // At least 20 boxes, and on until two restarts have come, however fast the boxes go
    // (the line's 50 pre-labels leave 5 for the hold below).
    qint64 n = 1;
    for (; n <= 45 && (n <= 20 || execucoes() < 3); ++n) {
        ASSERT_TRUE(controlador.isConnected()) << "box " << n << ": the connection was dropped";
        controlador.present(caixaBoa(3000000000 + n));
        ++enviadas;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return controlador.answers().size() >= enviadas; }, 30000))
            << "box " << n << ": " << saida().toStdString();
        QTest::qWait(150);
    }
    EXPECT_EQ(controlador.answers(), QStringList(enviadas, kOk));
    EXPECT_EQ(linhas(), antes + enviadas);
    EXPECT_GE(execucoes(), 3) << saida().toStdString();

    // A restart that falls due while a turn is held up, with more boxes already received
    // behind it: the turn ends, and every box that was waiting is still answered and booked.
    // The test's own lock on the production log holds the first box's turn past the interval.
    const int runsAntes = execucoes();
    exec(QStringLiteral("begin; lock table norva_pcp.producao_automatica in exclusive mode"));
    for (const qint64 ultima = n + 4; n <= ultima; ++n) {
        controlador.present(caixaBoa(3000000000 + n));
        ++enviadas;
        QTest::qWait(20);
    }
    QTest::qWait(2500);
    EXPECT_EQ(controlador.answers().size(), enviadas - 5) << "a held turn was answered";
    exec(QStringLiteral("commit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.answers().size() >= enviadas; }, 30000))
        << saida().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(controlador.answers(), QStringList(enviadas, kOk));
    EXPECT_EQ(linhas(), antes + enviadas);
    // The restart that fell due during the hold (the hold is longer than the interval)
    // comes once the run has handled what it had received.
    EXPECT_TRUE(QTest::qWaitFor([&] { return execucoes() > runsAntes; }, 15000))
        << saida().toStdString();
}

// Eight stations that read the same boxes at the same moment (a controller that sends each
// box to every station connected to it) book each box once; every other answer is
// ERROR_0005, and each booked box's label comes out once. The labels of all stations go to
// one FIFO this test reads, so that none can be overwritten by another before it is seen.
TEST_F(LinhaSemAtendente, EightStationsNeverBookTheSameBox) {
    constexpr int kEstacoes = 8;
    constexpr int kCaixas = 12;
    constexpr qint64 kPrimeira = 3000000000;
    for (int linha = 13; linha < 13 + kEstacoes - 1; ++linha)
        exec(QStringLiteral(
                 "insert into norva_pcp.linha_producao select (jsonb_populate_record(null::"
                 "norva_pcp.linha_producao, to_jsonb(l) || jsonb_build_object("
                 "'id_linha_producao', %1, 'descricao', 'Linha %1 - Torfresma'))).* from "
                 "norva_pcp.linha_producao l where id_linha_producao = 3; "
                 "insert into norva_pcp.usuario_linha_producao (usuario, id_linha_producao) "
                 "select usuario, %1 from norva_pcp.usuario_linha_producao "
                 "where id_linha_producao = 3")
                 .arg(linha));
    const QString fifo = pasta.filePath(QStringLiteral("etiquetas.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                        "where estacao = 'ESTACAO-DEMO'")
             .arg(fifo));
    // Held open for reading and writing: a station's label never waits for a reader, and
    // the test never sees the end of the stream between two labels.
    const int leitura = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(leitura, 0);
    QByteArray impresso;
    QSocketNotifier chegou(leitura, QSocketNotifier::Read);
    QObject::connect(&chegou, &QSocketNotifier::activated, [&] {
        char bloco[65536];
        for (ssize_t n; (n = ::read(leitura, bloco, sizeof bloco)) > 0;)
            impresso.append(bloco, n);
    });

    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    std::vector<std::unique_ptr<QProcess>> outras;
    std::vector<std::unique_ptr<sim::TorfresmaSimulator>> controladores;
    for (int linha = 13; linha < 13 + kEstacoes - 1; ++linha) {
        const quint16 portaDaLinha = linhaNumaPortaLivre(linha);
        outras.push_back(std::make_unique<QProcess>());
        ASSERT_NO_FATAL_FAILURE(iniciar(
            *outras.back(), {"--line", QString::number(linha), "--station", "ESTACAO-DEMO"}));
        controladores.push_back(std::make_unique<sim::TorfresmaSimulator>());
        controladores.back()->connectTo(QStringLiteral("127.0.0.1"), portaDaLinha);
    }
    std::vector<sim::TorfresmaSimulator*> todos{&controlador};
    for (const auto& c : controladores)
        todos.push_back(c.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(todos.begin(), todos.end(),
                               [](sim::TorfresmaSimulator* c) { return c->isConnected(); });
        },
        120000));

    for (qint64 n = 1; n <= kCaixas; ++n) {
        for (sim::TorfresmaSimulator* c : todos)
            c->present(caixaBoa(kPrimeira + n));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(todos.begin(), todos.end(), [&](sim::TorfresmaSimulator* c) {
                    return c->answers().size() >= n;
                });
            },
            120000))
            << n;
    }
    QTest::qWait(1000);
    for (auto& outra : outras) {
        outra->terminate();
        outra->waitForFinished(10000);
    }
    ::close(leitura);

    QStringList respostas;
    for (sim::TorfresmaSimulator* c : todos)
        respostas += c->answers();
    EXPECT_EQ(respostas.count(kOk), kCaixas) << respostas.join(u'|').toStdString();
    EXPECT_EQ(respostas.count(QStringLiteral("400: ERROR_0005: Código com etiqueta de caixa "
                                             "gerada (Caixa já utilizada)")),
              kCaixas * (kEstacoes - 1))
        << respostas.join(u'|').toStdString();
    // Each pre-label has exactly one booking row and one entry lot.
    for (qint64 n = 1; n <= kCaixas; ++n) {
        EXPECT_EQ(reservas(kPrimeira + n), 1) << n;
        EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.lote_entrada le join "
                                        "norva_pcp.producao_automatica pa using "
                                        "(id_lote_entrada) where pa.id_pre_etiqueta = %1")
                             .arg(kPrimeira + n)),
                  1)
            << n;
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.lote_entrada")), 3 + kCaixas);

    // Each booked box's label came out exactly once; the other labels are rejections.
    QMap<QString, int> etiquetas;
    const QRegularExpression codigoDeBarras(QStringLiteral(R"(\^BC[^^]*\^FD([^^]*)\^FS)"));
    for (const QString& etiqueta : QString::fromUtf8(impresso).split(QStringLiteral("^XZ"))) {
        if (etiqueta.trimmed().isEmpty() || etiqueta.contains(QStringLiteral("CAIXA REJEITADA")))
            continue;
        const QRegularExpressionMatch m = codigoDeBarras.match(etiqueta);
        EXPECT_TRUE(m.hasMatch()) << etiqueta.toStdString();
        ++etiquetas[m.captured(1)];
    }
    const QStringList caixas =
        scalar(QStringLiteral("select string_agg(le.numero_caixa, ',' order by 1) from "
                              "norva_pcp.lote_entrada le join norva_pcp.producao_automatica pa "
                              "using (id_lote_entrada) where pa.id_pre_etiqueta between %1 and %2")
                   .arg(kPrimeira + 1)
                   .arg(kPrimeira + kCaixas))
            .split(u',');
    ASSERT_EQ(caixas.size(), kCaixas);
    EXPECT_EQ(etiquetas.size(), kCaixas) << QStringList(etiquetas.keys()).join(u',').toStdString();
    for (const QString& numero : caixas)
        EXPECT_EQ(etiquetas.value(numero), 1) << numero.toStdString();
}

// A label port that never opens (a FIFO nobody reads) is a failed label within the
// printer's time limit, not a frozen station: the box is rejected and answered, and
// SIGTERM during the next box's label still ends the station within systemd's stop time.
TEST_F(LinhaSemAtendente, ALabelPortThatNeverOpensFailsTheLabelAndSigtermStillEndsTheStation) {
    const QString fifo = pasta.filePath(QStringLiteral("impressora.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    exec(QStringLiteral("update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                        "where estacao = 'ESTACAO-DEMO'")
             .arg(fifo));
    QProcessEnvironment env;
    env.insert(QStringLiteral("STATION_PRINTER_TIMEOUT_MS"), QStringLiteral("3000"));
    ASSERT_NO_FATAL_FAILURE(iniciarLinha({}, env));
    const QString resposta = caixa(caixaBoa(3000000048));
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("400: ERROR_9992"))) << resposta.toStdString();
    EXPECT_EQ(reservas(3000000048), 0);

    controlador.present(caixaBoa(3000000049));
    QTest::qWait(300);
    QElapsedTimer relogio;
    relogio.start();
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(10000)) << saida().toStdString();
    EXPECT_EQ(host.exitCode(), 0) << saida().toStdString();
    std::cout << "stopped " << relogio.elapsed() << " ms after SIGTERM during a label\n";
    // The box in progress was still recorded.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                    "id_pre_etiqueta = 3000000049")),
              1);
}

// The same on an "Aplipack" line, where the station is the controller's client and the
// controller hears no answer: each malformed message is a rejected box with its row, and
// the good boxes after them on the same connection are still handled.
TEST_F(LinhaSemAtendente, BadAplipackMessagesAreRejectedAndTheLineGoesOn) {
    using Aplipack = sim::AplipackSimulator;
    Aplipack controladorAplipack;
    ASSERT_TRUE(controladorAplipack.listen());
    exec(QStringLiteral("update norva_pcp.linha_producao set host_automatizacao = '127.0.0.1', "
                        "port_automatizacao = %1 where id_linha_producao = 2")
             .arg(controladorAplipack.port()));
    ASSERT_NO_FATAL_FAILURE(iniciar(host, {"--line", "2", "--station", "ESTACAO-DEMO"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controladorAplipack.clientCount() == 1; }, 60000))
        << saida().toStdString();
    struct Caso {
        const char* nome;
        QByteArray mensagem;
        QString codigo;
    };
    const Caso casos[] = {
        {"noise", "#@!xyz\r\n", QStringLiteral("ERROR_0002")},
        {"a weight that is not a number", Aplipack::message("A000011", "100102", "003", "2x.90"),
         QStringLiteral("ERROR_0002")},
        {"a product that is not a number", Aplipack::message("A000012", "10x102", "003", "25.90"),
         QStringLiteral("ERROR_0001")},
        {"a Latin-1 byte", "P:A000013;100102003;25.9\xe9\r\n", QStringLiteral("ERROR_0002")},
        // In a part no number is read from: only the byte check rejects it.
        {"a Latin-1 byte among the pieces",
         "P:A000016;100102\xe9"
         "03;25.90\r\n",
         QStringLiteral("ERROR_0002")},
        {"no read", Aplipack::noRead("100102"), QStringLiteral("ERROR_0023")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int antes = linhas();
        controladorAplipack.present(caso.mensagem);
        EXPECT_TRUE(QTest::qWaitFor([&] { return linhas() == antes + 1; }, 30000))
            << saida().toStdString();
        EXPECT_TRUE(scalar(QStringLiteral("select mensagem_erro from norva_pcp.producao_automatica "
                                          "order by id_producao_automatica desc limit 1"))
                        .startsWith(caso.codigo));
    }
    // Good boxes after them (the first box of a lot may be taken as a sample).
    for (const char* id : {"A000014", "A000015"}) {
        const int antes = linhas();
        controladorAplipack.present(Aplipack::message(id, "100102", "003", "25.90"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return linhas() == antes + 1; }, 30000))
            << saida().toStdString();
    }
    EXPECT_GE(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                    "mensagem_erro = 'Gerado Lote Entrada' and id_linha_producao "
                                    "= 2")),
              1)
        << saida().toStdString();
    EXPECT_EQ(host.state(), QProcess::Running);
}

} // namespace
