// The bad-input table on the two lines whose equipment the station reads rather than hears
// from a controller that connects: a pre-label reader and a scale on serial lines, and an
// "Asuan" conveyor behind its OPC server. The headless station, as the host program starts
// it, rejects each bad box with its one production-log row and books the good box after it.
#include "headless_fixture.h"
#include "opc_conveyor_simulator.h"
#include "pseudo_terminal.h"
#include "reader_simulator.h"
#include "scale_simulator.h"

#include <QTest>
#include <QTimer>

namespace {

using headless_tests::HeadlessLinha;

// What the production log holds for one box of the table.
class LinhaLida : public HeadlessLinha {
protected:
    void SetUp() override {
        HeadlessLinha::SetUp();
        ASSERT_NO_FATAL_FAILURE(etiquetasEmArquivo());
        ultimaChave = contar(QStringLiteral(
            "select coalesce(max(id_producao_automatica), 0) from norva_pcp.producao_automatica"));
    }

    // The messages of the rows written since the last call, oldest first.
    QStringList novasLinhas() {
        const int ate = contar(QStringLiteral(
            "select coalesce(max(id_producao_automatica), 0) from norva_pcp.producao_automatica"));
        QStringList mensagens;
        if (ate > ultimaChave)
            mensagens = scalar(QStringLiteral("select string_agg(coalesce(mensagem_erro, ''), "
                                              "E'\\n' order by id_producao_automatica) from "
                                              "norva_pcp.producao_automatica where "
                                              "id_producao_automatica > %1 and "
                                              "id_producao_automatica <= %2")
                                   .arg(ultimaChave)
                                   .arg(ate))
                            .split(u'\n');
        ultimaChave = ate;
        return mensagens;
    }

    // Waits until `quantas` new rows were written, then a little longer so that a row too
    // many shows, and gives their messages.
    QStringList aguardarLinhas(int quantas, int esperaMs = 30000) {
        const int antes = ultimaChave;
        QTest::qWaitFor(
            [&] {
                return contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                             "where id_producao_automatica > %1")
                                  .arg(antes)) >= quantas;
            },
            esperaMs);
        QTest::qWait(700);
        return novasLinhas();
    }

    int reservas(qint64 preEtiqueta) {
        return contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica where "
                                     "id_pre_etiqueta = %1 and id_lote_entrada is not null")
                          .arg(preEtiqueta));
    }

    static bool comecaCom(const QStringList& linhas, const QString& codigo) {
        return linhas.size() == 1 && linhas.first().startsWith(codigo);
    }

    int ultimaChave = 0;
};

// Line 4: the pre-label reader on COM2 and the scale on COM1 (its spare on COM3), each a
// pseudo-terminal of this test that the station's port map points at.
class LinhaSerial : public LinhaLida {
protected:
    void SetUp() override {
        LinhaLida::SetUp();
        ASSERT_TRUE(linhaLeitor.isValid() && linhaBalanca.isValid() && linhaReserva.isValid());
        // A scale frame comes every 30 ms; the window leaves a loaded machine time to read
        // one (a box whose window closed empty is ERROR_0002, which some cases expect).
        exec(QStringLiteral("update norva_pcp.linha_producao set timeout_pesagem = 1500 "
                            "where id_linha_producao = 4"));
        sim::ScaleFrameFormat formato;
        formato.prefix = "\x02";
        formato.suffix = "kg\r\n\x03";
        formato.weightDigits = 7;
        formato.decimals = 3;
        balanca.setFormat(formato);
        balanca.setIntervalMs(30);
        balanca.setReading(20.5, true);
        balanca.addLine(&linhaBalanca);
        balanca.start();

        QProcessEnvironment env;
        env.insert(QStringLiteral("STATION_PORT_MAP"),
                   QStringLiteral("COM1=%1;COM2=%2;COM3=%3")
                       .arg(linhaBalanca.devicePath(), linhaLeitor.devicePath(),
                            linhaReserva.devicePath()));
        ASSERT_NO_FATAL_FAILURE(
            iniciar(host, {"--line", "4", "--station", "ESTACAO-DEMO", "--monitor"}, env));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return saida().contains(QStringLiteral("Inicio Processo - Execute")); }, 60000))
            << saida().toStdString();
        QTest::qWait(300);
    }

    // Pre-label 10000000NN of line 4 (product 100101 unless NN is a multiple of 3): 10 pieces.
    static QByteArray pacote(qint64 preEtiqueta) {
        return "000100101" + QByteArray::number(preEtiqueta) + "R1010%";
    }

    sim::PseudoTerminal linhaLeitor;
    sim::PseudoTerminal linhaBalanca;
    sim::PseudoTerminal linhaReserva;
    sim::ReaderSimulator leitor{&linhaLeitor};
    sim::ScaleSimulator balanca;
};

TEST_F(LinhaSerial, BadReadingsAreRejectedAndTheNextBoxIsBooked) {
    struct Caso {
        const char* nome;
        QByteArray escrito; // as the reader's line carries it, stop string included
        QString codigo;
    };
    const Caso casos[] = {
        {"garbage", "#@!xyz\r", QStringLiteral("ERROR_0019")},
        {"a pre-label that is not a number", pacote(1000000001).replace(14, 1, "A") + "\r",
         QStringLiteral("ERROR_0001")},
        {"SQL in a field", "000100101'; drop table;--\r", QStringLiteral("ERROR_0001")},
        {"a quote trick", "000100101' or'1'='1R1010%\r", QStringLiteral("ERROR_0001")},
        {"a Latin-1 byte", pacote(1000000001).replace(12, 1, "\xe9") + "\r",
         QStringLiteral("ERROR_0001")},
        {"a UTF-8 character", pacote(1000000001).replace(12, 1, "\xc3\xa9") + "\r",
         QStringLiteral("ERROR_0019")},
        {"NUL bytes", pacote(1000000001).replace(10, 2, QByteArray(2, '\0')) + "\r",
         QStringLiteral("ERROR_0001")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        linhaLeitor.write(caso.escrito);
        const QStringList linhas = aguardarLinhas(1);
        EXPECT_TRUE(comecaCom(linhas, caso.codigo)) << linhas.join(u'|').toStdString();
    }

    // The scale sends nothing that can be parsed during the box's window.
    balanca.stop();
    QTimer ruido;
    QObject::connect(&ruido, &QTimer::timeout,
                     [&] { linhaBalanca.write("\x02S0x2O5?0kg\r\n\x03"); });
    ruido.start(30);
    QTest::qWait(200);
    leitor.scan(pacote(1000000011));
    QStringList linhas = aguardarLinhas(1);
    EXPECT_TRUE(comecaCom(linhas, QStringLiteral("ERROR_0002"))) << linhas.join(u'|').toStdString();
    ruido.stop();
    balanca.start();
    QTest::qWait(200);

    leitor.scan(pacote(1000000013));
    linhas = aguardarLinhas(1);
    EXPECT_EQ(linhas.size(), 1) << linhas.join(u'|').toStdString();
    EXPECT_EQ(reservas(1000000013), 1) << linhas.join(u'|').toStdString() << saida().toStdString();

    // A megabyte without a stop string is dropped; the packet after it is a box.
    linhaLeitor.write(QByteArray(1 << 20, 'x'));
    QTest::qWait(1500);
    leitor.scan(pacote(1000000014));
    linhas = aguardarLinhas(1);
    EXPECT_EQ(linhas.size(), 1) << linhas.join(u'|').toStdString();
    EXPECT_EQ(reservas(1000000014), 1) << linhas.join(u'|').toStdString();

    // Two packets in one write are two boxes; a packet read twice is booked once, the
    // second reading being a box already used.
    linhaLeitor.write(pacote(1000000016) + "\r" + pacote(1000000017) + "\r");
    linhas = aguardarLinhas(2);
    EXPECT_EQ(linhas.size(), 2) << linhas.join(u'|').toStdString();
    EXPECT_EQ(reservas(1000000016), 1) << linhas.join(u'|').toStdString();
    EXPECT_EQ(reservas(1000000017), 1) << linhas.join(u'|').toStdString() << saida().toStdString();
    leitor.setFault(sim::ReaderSimulator::Fault::Duplicate);
    leitor.scan(pacote(1000000019));
    linhas = aguardarLinhas(2);
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'|').toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("ERROR_0005"))) << linhas[1].toStdString();
    EXPECT_EQ(reservas(1000000019), 1);
    EXPECT_EQ(host.state(), QProcess::Running);
}

// Line 1: an "Asuan" conveyor behind its OPC server; the station reaches it through the
// stand-in client library next to the host program.
class LinhaEsteira : public LinhaLida {
protected:
    void SetUp() override {
        LinhaLida::SetUp();
        ASSERT_TRUE(esteira.listen());
        exec(QStringLiteral("update norva_pcp.parametro_balanca set plc_tag_server = '%1' "
                            "where codigo_empresa = 1 and estacao = 'ESTACAO-DEMO'")
                 .arg(QString::fromStdString(esteira.addressedServerName())));
        ASSERT_NO_FATAL_FAILURE(
            iniciar(host, {"--line", "1", "--station", "ESTACAO-DEMO", "--monitor"}));
        ASSERT_TRUE(esteira.waitUntil([&] { return esteira.connectionCount() == 1; },
                                      std::chrono::seconds(60)))
            << saida().toStdString();
    }

    // Pre-label 40000000NN of line 1: 10 pieces of product 100101 at 21.35 kg gross.
    static std::string caixa(qint64 preEtiqueta) {
        return "000100101" + std::to_string(preEtiqueta) + "R1 10%21350g";
    }

    // Queues one box and waits until the station has acknowledged it.
    void apresentar(const std::string& leitura) {
        const int antes = esteira.boxesPresented();
        esteira.queueBox(leitura);
        esteira.waitUntil([&] { return esteira.boxesPresented() > antes; },
                          std::chrono::seconds(30));
    }

    sim::OpcConveyorSimulator esteira;
};

TEST_F(LinhaEsteira, BadReadingsAreRejectedAndTheNextBoxIsBooked) {
    struct Caso {
        const char* nome;
        std::string leitura;
        QString codigo;
    };
    const Caso casos[] = {
        {"SQL in a field", "00'; drop table norva_pcp.x; --g", QStringLiteral("ERROR_0001")},
        {"a quote trick", "000100101' or '1'='1R1 10%2135g", QStringLiteral("ERROR_0001")},
        {"a Latin-1 byte",
         "0001001014000000001R1 10%21\xe9"
         "50g",
         QStringLiteral("ERROR_0002")},
        {"a UTF-8 character",
         "0001001014000000001R1 10%2\xc3\xa9"
         "50g",
         QStringLiteral("ERROR_0002")},
        {"NUL bytes",
         std::string("000100101\0\0"
                     "00000001R1 10%21350g",
                     31),
         QStringLiteral("ERROR_0001")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        apresentar(caso.leitura);
        const QStringList linhas = aguardarLinhas(1);
        EXPECT_TRUE(comecaCom(linhas, caso.codigo)) << linhas.join(u'|').toStdString();
    }

    // Data items that are not character codes: one row, and the box is acknowledged so
    // that the conveyor moves on to the next.
    esteira.setFault(sim::OpcFault::Garbage);
    apresentar(caixa(4000000001));
    QStringList linhas = aguardarLinhas(1);
    EXPECT_TRUE(comecaCom(linhas, QStringLiteral("ERROR_9997"))) << linhas.join(u'|').toStdString();
    esteira.setFault(sim::OpcFault::None);

    apresentar(caixa(4000000002));
    linhas = aguardarLinhas(1);
    EXPECT_EQ(linhas.size(), 1) << linhas.join(u'|').toStdString();
    EXPECT_EQ(reservas(4000000002), 1) << linhas.join(u'|').toStdString() << saida().toStdString();

    // A box presented a second time after its acknowledgement is not read again.
    esteira.setFault(sim::OpcFault::Duplicate);
    apresentar(caixa(4000000003));
    apresentar(caixa(4000000004));
    linhas = aguardarLinhas(2);
    EXPECT_EQ(linhas.size(), 2) << linhas.join(u'|').toStdString();
    EXPECT_EQ(reservas(4000000003), 1);
    EXPECT_EQ(reservas(4000000004), 1);
    EXPECT_EQ(host.state(), QProcess::Running);
}

} // namespace
