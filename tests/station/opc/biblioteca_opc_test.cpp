/*
 * Tests the wrapper around "WTClient.DLL" against the conveyor simulator, together with two text
 * conversions used with it. The fixture loads the library, connects, and adds a group and an item,
 * since each call needs the handle returned by the one before. Tests then change values or faults
 * on the simulator's side and check what the library returns, or the other way round. The file
 * tests need no server: they look at the library's exported names and at loads that fail.
 */
#include "asuan_fixture.h"
#include "opc_conveyor_simulator.h"
#include "station/leitura/entrada_asuan.h"
#include "station/opc/biblioteca_opc.h"
#include "station/opc/conexao_opc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using station::opc::BibliotecaOpc;
using station::opc::FalhaOpc;
using testing_support::pastaWTClient;

class BibliotecaOpcTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(esteira.listen());
        biblioteca.carregar(pastaWTClient());
        conexao = biblioteca.ConnectOPC({}, servidor(), -1);
        // Stops the setup before a group is asked of a connection that was not made.
        ASSERT_GT(conexao, 0);
        qint32 taxa = 0;
        float banda = 0;
        grupo = biblioteca.AddOPCGroup(conexao, {}, taxa, banda);
        pronto = biblioteca.AddOPCItem(conexao, grupo, "Esteira.Confirmacao");
    }
    void TearDown() override {
        // The handle is still -1 when the setup stopped before connecting, and then there is
        // nothing to disconnect.
        if (conexao > 0)
            biblioteca.DisconnectOPC(conexao);
        // Environment variables belong to the process, so a time-out set by one test is removed
        // here even if that test stopped half-way.
        unsetenv("WTCLIENT_TIMEOUT_MS");
    }
    QByteArray servidor() const { return QByteArray::fromStdString(esteira.addressedServerName()); }
    // Gives just the value and drops the time and the quality. A failed read passes on as
    // FalhaOpc, and an empty item gives an invalid QVariant.
    QVariant ler(qint32 item) {
        QVariant valor;
        quint64 horario = 0;
        qint32 qualidade = 0;
        biblioteca.ReadOPCItem(conexao, grupo, item, valor, horario, qualidade);
        return valor;
    }

    sim::OpcConveyorSimulator esteira;
    BibliotecaOpc biblioteca;
    qint32 conexao = -1;
    qint32 grupo = -1;
    qint32 pronto = -1;
};

TEST(WTClientFile, ExportsTheElevenOperationsUnderTheirUndecoratedNames) {
    const QString caminho = QDir(pastaWTClient()).filePath(QStringLiteral("WTClient.DLL"));
    ASSERT_TRUE(QFile::exists(caminho));
    // The file is opened directly and not through BibliotecaOpc, so the exported names themselves
    // are tested. RTLD_NOW resolves the library's functions at once, so a missing one fails here
    // and not at a later call.
    void* biblioteca = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    for (const char* nome : {"ConnectOPC", "AddOPCGroup", "NumberOfOPCItems", "GetOPCItemName",
                             "AddOPCItem", "ReadOPCItem", "ConvertFileTimeToVBDate", "WriteOPCItem",
                             "RemoveOPCItem", "RemoveOPCGroup", "DisconnectOPC"})
        EXPECT_NE(dlsym(biblioteca, nome), nullptr) << nome;
}

TEST(WTClientFile, AMissingOrUnloadableLibraryFailsWithTheOperatorsOrTheLoadersText) {
    QTemporaryDir pasta;
    BibliotecaOpc biblioteca;
    try {
        biblioteca.carregar(pasta.path());
        FAIL() << "loaded from an empty folder";
    } catch (const FalhaOpc& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Ocorreu uma falha na carga da biblioteca dinâmica "
                                            "\"WTClient.DLL\"!"));
    }
    // Before a load every operation fails, including the connection.
    EXPECT_THROW(biblioteca.ConnectOPC({}, "x", -1), FalhaOpc);

    // The same object tries again after its failed load, this time with a file that exists but
    // cannot be loaded.
    QFile falsa(QDir(pasta.path()).filePath(QStringLiteral("WTClient.DLL")));
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write("not a shared object");
    falsa.close();
    try {
        biblioteca.carregar(pasta.path());
        FAIL() << "loaded a text file";
    } catch (const FalhaOpc& e) {
        // A file that is present but unusable gives the loader's message, which names the path;
        // the fixed operator text is for a missing file.
        EXPECT_TRUE(e.texto().contains(falsa.fileName())) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().startsWith(QStringLiteral("Ocorreu")));
    }
}

TEST_F(BibliotecaOpcTest, ConnectingFailsWithMinusOneForAServerThatCannotBeReached) {
    const QByteArray porta = QByteArray::number(esteira.port());
    // The variable lists name=host:port pairs separated by semicolons. A bare server name is
    // looked up there, while a name with "@host:port" brings its own address.
    setenv("WTCLIENT_SERVERS",
           ("Outro=127.0.0.1:1;Demo.Esteira.Servidor=127.0.0.1:" + porta).constData(), 1);
    struct Caso {
        QByteArray servidor;
        bool conecta;
    };
    // The first two reach the simulator, by address and by the list. The third has the right port
    // but another server's name, "Outro" leads to port 1, "Nenhum" is not listed, and 99999 is
    // above the highest port, 65535.
    const Caso casos[] = {
        {servidor(), true},
        {"Demo.Esteira.Servidor", true},
        {"Outro.Servidor@127.0.0.1:" + porta, false},
        {"Outro", false},
        {"Nenhum", false},
        {"Demo.Esteira.Servidor@127.0.0.1:1", false},
        {"Demo.Esteira.Servidor@nowhere:" + porta, false},
        {"Demo.Esteira.Servidor@127.0.0.1:99999", false},
        {"Demo.Esteira.Servidor@127.0.0.1:", false},
        {"", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.servidor.toStdString());
        const qint32 c = biblioteca.ConnectOPC({}, caso.servidor, -1);
        EXPECT_EQ(c != -1, caso.conecta);
        // Successful connections are closed at once, so they do not pile up beside the fixture's
        // own.
        if (c != -1)
            biblioteca.DisconnectOPC(c);
    }
    unsetenv("WTCLIENT_SERVERS");
}

TEST_F(BibliotecaOpcTest, ValuesTravelAsTextsIntegersOrEmpty) {
    const QString texto = QStringLiteral("a b%~\tç");
    biblioteca.WriteOPCItem(conexao, grupo, pronto, texto, 0);
    // The simulator holds one byte per character: ç arrives as 0xE7, and the space, percent sign,
    // tilde and tab arrive unchanged.
    EXPECT_EQ(esteira.item("Esteira.Confirmacao"), sim::OpcValue::string("a b%~\t\xe7"));
    EXPECT_EQ(ler(pronto), QVariant(texto));

    // From here the simulator sets the values, so the reading direction is tested apart from the
    // library's own writes.
    esteira.setItem("Esteira.Confirmacao", sim::OpcValue::integer(-42));
    EXPECT_EQ(ler(pronto), QVariant(-42));
    esteira.setItem("Esteira.Confirmacao", sim::OpcValue::empty());
    EXPECT_FALSE(ler(pronto).isValid());

    EXPECT_EQ(biblioteca.NumberOfOPCItems(conexao), 34);
    EXPECT_EQ(biblioteca.GetOPCItemName(conexao, 2, 100), QByteArray("Esteira.Leitura[0]"));
    // The last argument limits the length. A limit of 8 gives the 7 characters of "Esteira", so
    // one of the places is not available to the name.
    EXPECT_EQ(biblioteca.GetOPCItemName(conexao, 2, 8), QByteArray("Esteira"));
    EXPECT_THROW(biblioteca.AddOPCItem(conexao, grupo, "Esteira.Leitura[32]"), FalhaOpc);
    // A handle one above the real group's was never handed out, so the item must be refused
    // although its name is valid.
    EXPECT_THROW(biblioteca.AddOPCItem(conexao, grupo + 1, "Esteira.Leitura[0]"), FalhaOpc);
}

TEST_F(BibliotecaOpcTest, FileTimesBecomeDaysSinceTheEndOf1899) {
    struct Caso {
        quint64 horario;
        double dias;
    };
    // File times count steps of 100 ns from 1601, with 864000000000 to a day, and the result
    // counts days from 30 December 1899, which is 109205 days later. For the last case,
    // 125911584000000000 is 145731 days; less 109205 that is 36526, and the extra 432000000000 is
    // half a day.
    const Caso casos[] = {
        {0, -109205.0},
        {109205ull * 864000000000ull, 0.0},
        // 2000-01-01 12:00 UTC.
        {125911584000000000ull + 432000000000ull, 36526.5},
    };
    for (const Caso& caso : casos)
        EXPECT_DOUBLE_EQ(biblioteca.ConvertFileTimeToVBDate(caso.horario), caso.dias);
}

// A server that stops answering costs one time-out per call, never a hang; an answer that
// comes after its time-out is not taken for the answer to the next call.
TEST_F(BibliotecaOpcTest, ASilentOrLateServerFailsTheCallAndALateAnswerIsDropped) {
    // The fixture's connection was opened before the time-out was set, so the test opens a new
    // one, and takes new group and item handles on it.
    biblioteca.DisconnectOPC(conexao);
    // Margins of half a second each way: a loaded machine delays the client's timer too.
    setenv("WTCLIENT_TIMEOUT_MS", "1000", 1);
    conexao = biblioteca.ConnectOPC({}, servidor(), -1);
    qint32 taxa = 0;
    float banda = 0;
    grupo = biblioteca.AddOPCGroup(conexao, {}, taxa, banda);
    pronto = biblioteca.AddOPCItem(conexao, grupo, "Esteira.Confirmacao");

    esteira.setItem("Esteira.Confirmacao", sim::OpcValue::string("antigo"));
    // The late answer comes while the next call still waits for its own.
    esteira.setSlowMs(1500);
    // The first read gives up after 1000 ms. Its answer comes at 1500 ms, while the second read,
    // started at about 1000 ms, waits until about 2000 ms. "antigo" and "novo" tell the two
    // answers apart.
    esteira.setFault(sim::OpcFault::Slow);
    EXPECT_THROW(ler(pronto), FalhaOpc);
    esteira.setFault(sim::OpcFault::None);
    esteira.setItem("Esteira.Confirmacao", sim::OpcValue::string("novo"));
    EXPECT_EQ(ler(pronto), QVariant(QStringLiteral("novo")));

    esteira.setFault(sim::OpcFault::Silence);
    EXPECT_THROW(ler(pronto), FalhaOpc);
    // A write fails on a silent server too, so it waits for an answer just as a read does.
    EXPECT_THROW(biblioteca.WriteOPCItem(conexao, grupo, pronto, QStringLiteral("1"), 0), FalhaOpc);
}

TEST(CaractereDoCodigo, ReadsIntegersAsThePlantsProgramsDo) {
    struct Caso {
        const char* valor;
        std::optional<char16_t> caractere;
    };
    // Leading spaces and a sign are accepted, but a trailing space or a leading tab is not. "$"
    // and "0x" start hexadecimal, so $41 is 65, and the range is 0 to 65535. The "\x02" is a
    // literal of its own because the escape would otherwise take in the digits that follow.
    const Caso casos[] = {
        {"65", u'A'},
        {"  65", u'A'},
        {"+65", u'A'},
        {"$41", u'A'},
        {"0x41", u'A'},
        {"0", u'\0'},
        {"-0", u'\0'},
        {"231", u'ç'},
        {"65535", u'\xFFFF'},
        {"65 ", std::nullopt},
        {"\t65", std::nullopt},
        {"65536", std::nullopt},
        {"-1", std::nullopt},
        {"6 5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"4A", std::nullopt},
        {"\x02"
         "65",
         std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        const auto c = station::caractereDoCodigo(QString::fromLatin1(caso.valor));
        // Zero is a valid character and differs from no value, so presence is compared first; the
        // assertion also guards the dereference of the expected value.
        ASSERT_EQ(c.has_value(), caso.caractere.has_value());
        if (c) {
            EXPECT_EQ(c->unicode(), *caso.caractere);
        }
    }
}

// A text of 150 characters is cut to 100. Characters above 0xFF lose their high byte: U+0141
// becomes 0x41, the letter A. A null text gives an empty array.
TEST(ParaTexto8Bits, KeepsTheLowByteOfTheFirstHundredCharacters) {
    EXPECT_EQ(station::opc::paraTexto8Bits(QString(150, QLatin1Char('a'))), QByteArray(100, 'a'));
    EXPECT_EQ(station::opc::paraTexto8Bits(QStringLiteral("ç") + QChar(0x0141)),
              QByteArray("\xe7\x41"));
    EXPECT_EQ(station::opc::paraTexto8Bits(QString()), QByteArray());
}

} // namespace
