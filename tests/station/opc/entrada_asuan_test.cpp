/*
 * Drives the production line's input object through its OPC connection, mostly against a simulated
 * conveyor and, where a single item must fail or raw bytes matter, against a fake client. A
 * reading starts when Aguardando() writes 1 to the ready item; LeituraEquipamento() then polls the
 * data-ready item and, when that is 1, composes the text from 32 items, each holding one character
 * code or nothing. Parameters and replacement servers must be in place before criar(), which
 * connects and adds the items. Errors come back in campos.vERRO beside the text, which may hold a
 * partial reading.
 */
#include "asuan_fixture.h"
#include "cliente_opc_falso.h"
#include "station/ciclo/codigos_erro.h"
#include "station/opc/conexao_opc.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using sim::OpcValue;
using station::EntradaAsuan;
using station::opc::ConexaoOpc;
using testing_support::AsuanTest;
namespace erros = station::erros;

const QString caixa1 = QStringLiteral("0000001234000000001R1 05%12500g");
const QString caixa2 = QStringLiteral("0000004564000000002R1 03%9870g");

// Casting to a reference makes an input of another type throw std::bad_cast here, where a pointer
// cast would hand back null for the caller to dereference.
ConexaoOpc& conexaoDe(station::EntradaLinha& entrada) {
    return dynamic_cast<EntradaAsuan&>(entrada).conexao();
}

QString linhaDe(double linha, const QString& erro) {
    return QString::number(linha) + QLatin1Char('|') + erro;
}

TEST_F(AsuanTest, PresentedBoxesBecomeTheirStationReadingsThroughTheLoadedLibrary) {
    auto entrada = criar();
    ASSERT_TRUE(campos.vERRO.isEmpty()) << campos.vERRO.toStdString();
    EXPECT_FALSE(contexto->vErroThread);
    EXPECT_TRUE(novasLinhasProducao().isEmpty());
    ConexaoOpc& conexao = conexaoDe(*entrada);
    EXPECT_NE(conexao.myconnectionhandle(), -1);
    EXPECT_EQ(conexao.mynumselecteditems(), 34);
    EXPECT_EQ(conexao.myitemlist().size(), 34);
    EXPECT_EQ(conexao.myitemlist().first(), QStringLiteral("Esteira.Confirmacao"));

    esteira->queueBox(caixa1.toStdString());
    esteira->queueBox(caixa2.toStdString());
    entrada->Aguardando();
    monitor();

    EXPECT_EQ(proximaLeitura(*entrada), caixa1);
    EXPECT_TRUE(campos.vERRO.isEmpty());
    QStringList esperado{
        QStringLiteral("Info: Aguardando DTR = 1 para inciar leitura da tag's \"GetValue "
                       "myitemdata99\""),
        QStringLiteral("Valor DTR = 1"), QStringLiteral("Try Balança DATA")};
    // Each item gives the decimal code of one character, so item 0 holds 48 for the digit 0. The
    // text ends at index 30, where g gives 103, and item 31 is expected empty rather than 0.
    for (int i = 0; i < 32; ++i)
        esperado.append(
            QStringLiteral("\"GetValue myitemdata%1\" : valor retornado %2")
                .arg(i)
                .arg(i < caixa1.size() ? QString::number(caixa1.at(i).unicode()) : QString()));
    esperado << QStringLiteral("String Lida Atual = ") + caixa1
             << QStringLiteral("FStringAnterior = ")
             << QStringLiteral("Valor Retorno Balanca: ") + caixa1;
    const QStringList linhas = monitor();
    // Polls made before the box arrived may have logged the same opening line, so the comparison
    // starts at its last occurrence and covers only the poll that gave the reading.
    EXPECT_EQ(linhas.mid(linhas.lastIndexOf(esperado.first())), esperado);

    tomar(*entrada, caixa1);
    EXPECT_EQ(proximaLeitura(*entrada), caixa2);
    EXPECT_EQ(esteira->boxesPresented(), 2);
}

TEST_F(AsuanTest, ABoxPresentedTwiceIsTakenOnceAndTheNextBoxIsTaken) {
    esteira->setFault(sim::OpcFault::Duplicate);
    auto entrada = criar();
    esteira->queueBox(caixa1.toStdString());
    esteira->queueBox(caixa2.toStdString());
    entrada->Aguardando();

    QStringList tomadas;
    std::stop_source parada;
    for (int i = 0; i < 400 && tomadas.size() < 2; ++i) {
        const QString leitura = entrada->LeituraEquipamento(parada.get_token(), campos).texto;
        ASSERT_TRUE(campos.vERRO.isEmpty()) << campos.vERRO.toStdString();
        if (!leitura.isEmpty()) {
            tomadas.append(leitura);
            tomar(*entrada, leitura);
        }
    }
    // The loop stops at two texts, so a repeat taken as a new box would leave caixa1 here twice.
    EXPECT_EQ(tomadas, (QStringList{caixa1, caixa2}));
    // Each box was presented again once it had been acknowledged.
    EXPECT_EQ(esteira->boxesPresented(), 4);
}

TEST_F(AsuanTest, OnlyADataReadyValueOfExactlyOneGivesAReading) {
    auto entrada = criar();
    const std::string dtr = esteira->config().tagIdent;
    esteira->queueBox(caixa1.toStdString());
    entrada->Aguardando();
    // The two accepted cases expect caixa1, so its characters must be in the data items before the
    // first case runs.
    ASSERT_TRUE(esteira->waitUntil([&] { return esteira->boxesPresented() == 1; }, 5s));

    struct Caso {
        OpcValue valor;
        bool leitura;
    };
    // The value is matched as text without trimming or conversion: integer 1 and text 1 pass,
    // while 01 and a 1 with a blank on either side fail although they are numerically one. Text
    // true and integer 2 fail as well, so the check is neither for truth nor for non-zero.
    const Caso casos[] = {
        {OpcValue::integer(0), false},     {OpcValue::empty(), false},
        {OpcValue::string(""), false},     {OpcValue::string(" 1"), false},
        {OpcValue::string("1 "), false},   {OpcValue::string("01"), false},
        {OpcValue::string("true"), false}, {OpcValue::integer(2), false},
        {OpcValue::string("1"), true},     {OpcValue::integer(1), true},
    };
    std::stop_source parada;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor.text);
        esteira->setItem(dtr, caso.valor);
        // Both accepted cases read the same box; without clearing the previous text the second
        // could be dropped as a repeat.
        campos.FStringAnterior.clear();
        const QString leitura = entrada->LeituraEquipamento(parada.get_token(), campos).texto;
        EXPECT_TRUE(campos.vERRO.isEmpty());
        EXPECT_EQ(leitura, caso.leitura ? caixa1 : QString());
        const QStringList linhas = monitor();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Valor DTR = ") +
                                    QString::fromStdString(caso.valor.text)));
        // This line is logged when the data items are about to be read, so its absence shows that
        // a refused value stops the poll before them.
        EXPECT_EQ(linhas.contains(QStringLiteral("Try Balança DATA")), caso.leitura);
    }
}

// A bad item ends the composition but the characters before it are still returned, so a caller has
// to look at vERRO before using the text; a non-empty text alone does not mean a complete reading.
TEST_F(AsuanTest, DataItemsThatAreNotCharacterCodesGive9997WithWhatWasComposedSoFar) {
    auto entrada = criar();
    esteira->queueBox("AB");
    entrada->Aguardando();
    ASSERT_TRUE(esteira->waitUntil([&] { return esteira->boxesPresented() == 1; }, 5s));

    struct Caso {
        const char* nome;
        OpcValue segundo;
        QString composto;
    };
    // Code 66 would be B. The blank after 66 makes it invalid because nothing is trimmed, and
    // 65536 is one above 65535, the largest value a 16-bit character can hold.
    const Caso casos[] = {
        {"text", OpcValue::string("B"), QStringLiteral("A")},
        {"trailing blank", OpcValue::string("66 "), QStringLiteral("A")},
        {"beyond 16 bits", OpcValue::integer(65536), QStringLiteral("A")},
        {"negative", OpcValue::integer(-66), QStringLiteral("A")},
    };
    std::stop_source parada;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        esteira->setItem(esteira->dataItemName(1), caso.segundo);
        const QString leitura = entrada->LeituraEquipamento(parada.get_token(), campos).texto;
        EXPECT_EQ(campos.vERRO, erros::ERROR_9997);
        EXPECT_EQ(leitura, caso.composto);
    }
}

TEST_F(AsuanTest, GarbageFromTheControllerGives9997) {
    esteira->setFault(sim::OpcFault::Garbage);
    auto entrada = criar();
    esteira->queueBox(caixa1.toStdString());
    entrada->Aguardando();
    EXPECT_EQ(proximaLeitura(*entrada), QString());
    EXPECT_EQ(campos.vERRO, erros::ERROR_9997);
}

TEST_F(AsuanTest, ItemReadFailuresGive9996ForTheDataReadyItemAnd9997ForADataItem) {
    auto chamadas = std::make_shared<testing_support::ChamadasOpc>();
    testing_support::ClienteOpcFalso* cliente = nullptr;
    auto entrada = criar(QString(), [&] {
        auto c = std::make_unique<testing_support::ClienteOpcFalso>(chamadas);
        // Ownership goes with the returned pointer; this raw one only lets the test change values
        // and failures later, and must not be used once the client is gone.
        cliente = c.get();
        return c;
    });
    ASSERT_TRUE(campos.vERRO.isEmpty()) << campos.vERRO.toStdString();
    // Handles follow the order of addition: 98, 99, then the data items from 3.
    const qint32 dtr = conexaoDe(*entrada).handleItem(ConexaoOpc::itemIdentificador);
    // Handles count from 1, which makes the ready item 1 and the data-ready item 2; 3 and 4 are
    // the first two data items and hold A and B.
    cliente->valores[dtr] = 1;
    cliente->valores[3] = 65;
    cliente->valores[4] = 66;
    monitor();

    std::stop_source parada;
    // Handle 4 is the second data item, so the A from handle 3 has already been composed when the
    // read fails.
    cliente->falharLeitura = [](qint32 h) { return h == 4; };
    EXPECT_EQ(entrada->LeituraEquipamento(parada.get_token(), campos).texto, QStringLiteral("A"));
    EXPECT_EQ(campos.vERRO, erros::ERROR_9997);

    cliente->falharLeitura = [dtr](qint32 h) { return h == dtr; };
    EXPECT_EQ(entrada->LeituraEquipamento(parada.get_token(), campos).texto, QString());
    EXPECT_EQ(campos.vERRO, erros::ERROR_9996);
    // A failed read counts as "0".
    EXPECT_TRUE(monitor().contains(QStringLiteral("Valor DTR = 0")));

    // The same connection recovers: a good poll clears the error the two failing ones left in
    // vERRO.
    cliente->falharLeitura = [](qint32) { return false; };
    EXPECT_EQ(entrada->LeituraEquipamento(parada.get_token(), campos).texto, QStringLiteral("AB"));
    EXPECT_TRUE(campos.vERRO.isEmpty());
}

TEST_F(AsuanTest, AControllerThatDropsTheLineGives9996AndNoReading) {
    auto entrada = criar();
    esteira->setFault(sim::OpcFault::Disconnect);
    std::stop_source parada;
    EXPECT_EQ(entrada->LeituraEquipamento(parada.get_token(), campos).texto, QString());
    EXPECT_EQ(campos.vERRO, erros::ERROR_9996);
}

TEST_F(AsuanTest, WithTheLibraryMissingTheSetUpRecords9994Then9995Then9996PerItem) {
    QTemporaryDir vazia;
    auto entrada = criar(vazia.path());
    ASSERT_NE(entrada, nullptr);

    QStringList esperado{linhaDe(linhaAsuan, erros::ERROR_9994)};
    for (int i = 0; i < 34; ++i)
        esperado.append(linhaDe(0, erros::ERROR_9996));
    EXPECT_EQ(novasLinhasProducao(), esperado);
    EXPECT_EQ(campos.vERRO, erros::ERROR_9996);
    EXPECT_TRUE(contexto->vErroThread);
    EXPECT_FALSE(contexto->vReiniciaThread);
    // The library never gave a handle: no warning, and nothing to disconnect.
    EXPECT_TRUE(mensagens.mensagens.empty());
    EXPECT_EQ(conexaoDe(*entrada).myconnectionhandle(), -1);
    entrada->Desconectar();
}

TEST_F(AsuanTest, AServerThatCannotBeReachedIsWarnedAboutAndTheWindowAskedToStop) {
    const QString servidores[] = {
        QStringLiteral("Outro.Servidor@127.0.0.1:") + QString::number(esteira->port()),
        QStringLiteral("Demo.Esteira.Servidor"),
        QString(),
    };
    for (const QString& servidor : servidores) {
        SCOPED_TRACE(servidor.toStdString());
        definirParametroPLC(QStringLiteral("plc_tag_server"), servidor);
        // Rows of earlier passes stay in the table, so their number is taken first and skipped
        // when this pass is checked.
        const QStringList antes = novasLinhasProducao();
        mensagens.mensagens.clear();
        contexto->vErroThread = false;
        QSignalSpy paradas(contexto.get(), &station::StationContext::paradaSolicitada);

        auto entrada = criar();
        // One warning stands for the connection; the 34 item failures that follow are recorded as
        // rows without a message each.
        ASSERT_EQ(mensagens.mensagens.size(), 1u);
        EXPECT_EQ(mensagens.mensagens[0].kind, platform::OperatorMessages::Kind::Warning);
        EXPECT_EQ(mensagens.mensagens[0].titulo, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(mensagens.mensagens[0].texto, erros::ERROR_9995);
        // Asked once the creation has returned, as the stop button would be.
        EXPECT_EQ(paradas.count(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(paradas.count(), 1);
        EXPECT_TRUE(contexto->vErroThread);
        // No row for the connection; the items then fail one by one.
        const QStringList novas = novasLinhasProducao().mid(antes.size());
        EXPECT_EQ(novas.size(), 34);
        EXPECT_FALSE(novas.join(QLatin1Char(' ')).contains(QStringLiteral("ERROR_9995")));
        EXPECT_EQ(campos.vERRO, erros::ERROR_9996);
    }
}

TEST_F(AsuanTest, TheHandshakeWritesTheReadyAndDataReadyItemsInOrder) {
    auto entrada = criar();
    esteira->queueBox(caixa1.toStdString());
    monitor();

    entrada->Aguardando();
    EXPECT_EQ(contexto->progresso(), QStringLiteral("ERP Disponível - Aguardando Retorno..."));
    const QString leitura = proximaLeitura(*entrada);
    ASSERT_EQ(leitura, caixa1);
    entrada->Sincronizar();
    EXPECT_EQ(contexto->progresso(), QStringLiteral("Processando Retorno..."));
    entrada->Aguardando();

    std::vector<std::string> escritas;
    for (const std::string& linha : esteira->journal())
        if (linha.rfind("WRITE ", 0) == 0)
            escritas.push_back(linha);
    // The ready item goes to 0 before the data-ready item is cleared, and returns to 1 only with
    // the next Aguardando(). Swapping the two zero writes would fail here.
    EXPECT_EQ(escritas, (std::vector<std::string>{
                            "WRITE Esteira.Confirmacao 1",
                            "WRITE Esteira.Confirmacao 0",
                            "WRITE Esteira.Identificador 0",
                            "WRITE Esteira.Confirmacao 1",
                        }));
    QStringList handshake;
    for (const QString& linha : monitor())
        if (linha.startsWith(QStringLiteral("DSR")) || linha.startsWith(QStringLiteral("DTR")))
            handshake.append(linha);
    EXPECT_EQ(handshake, (QStringList{
                             QStringLiteral("DSR: Esteira.Confirmacao = 1"),
                             QStringLiteral("DSR: Esteira.Confirmacao = 0"),
                             QStringLiteral("DTR: Esteira.Leitura = 0"),
                             QStringLiteral("DSR: Esteira.Confirmacao = 1"),
                         }));
}

TEST_F(AsuanTest, StoppingWritesZeroToTheReadyItemBeforeRemovalAndNothingAfter) {
    auto entrada = criar();
    entrada->Aguardando();
    // The zero has to be written while the item still exists on the server, that is before
    // Desconectar() removes it.
    entrada->EscreverItem(ConexaoOpc::itemPronto, QStringLiteral("0"));
    entrada->Desconectar();
    // A handshake still queued, a second stop and a poll of the ending thread.
    entrada->Aguardando();
    entrada->EscreverItem(ConexaoOpc::itemPronto, QStringLiteral("0"));
    entrada->Desconectar();
    std::stop_source parada;
    // A poll after disconnection gives neither text nor error, so a thread that is winding down
    // does not report a failure for a normal stop.
    EXPECT_EQ(entrada->LeituraEquipamento(parada.get_token(), campos).texto, QString());
    EXPECT_TRUE(campos.vERRO.isEmpty());
    ASSERT_TRUE(esteira->waitUntil([&] { return esteira->connectionCount() == 0; }, 5s));

    const std::vector<std::string> journal = esteira->journal();
    const auto zero = std::find(journal.begin(), journal.end(), "WRITE Esteira.Confirmacao 0");
    ASSERT_NE(zero, journal.end());
    std::vector<std::string> depois(zero + 1, journal.end());
    // 34 removals, the group and the farewell make 36 entries. A write that slipped through after
    // the disconnection would be a 37th.
    ASSERT_EQ(depois.size(), 36u);
    EXPECT_EQ(std::count_if(depois.begin(), depois.end(),
                            [](const std::string& l) { return l.rfind("REMOVE ", 0) == 0; }),
              34);
    EXPECT_EQ(depois[34], "UNGROUP");
    EXPECT_EQ(depois[35], "BYE");
    EXPECT_EQ(conexaoDe(*entrada).myconnectionhandle(), -1);
    EXPECT_EQ(conexaoDe(*entrada).mynumselecteditems(), 0);
}

TEST_F(AsuanTest, NamesReachTheLibraryAsEightBitTextsOfAtMostOneHundredCharacters) {
    // The name has 9 + 120 = 129 characters, so 100 remain: the prefix and 91 of the x.
    const QString longo = QStringLiteral("Servidor.") + QString(120, QLatin1Char('x'));
    const QString acentuado = QStringLiteral("Balança.") + QChar(0x0141) + QStringLiteral("inha");
    definirParametroPLC(QStringLiteral("plc_tag_server"), longo);
    definirParametroPLC(QStringLiteral("plc_tag_write_item1"), acentuado);
    auto chamadas = std::make_shared<testing_support::ChamadasOpc>();
    auto entrada = criar(
        QString(), [&] { return std::make_unique<testing_support::ClienteOpcFalso>(chamadas); });
    ASSERT_EQ(chamadas->servidores.size(), 1);
    EXPECT_EQ(chamadas->servidores[0], longo.left(100).toLatin1());
    // "ç" is its Latin-1 byte; U+0141 keeps only its low byte 0x41.
    EXPECT_EQ(chamadas->itensAdicionados.value(0), QByteArray("Balan\xe7"
                                                              "a.Ainha"));
}

TEST_F(AsuanTest, TheReadItemBaseNameGivesItsThirtyTwoDataItems) {
    sim::OpcConveyorConfig config;
    config.tagRead = "LINHA1.DADOS";
    esteira = std::make_unique<sim::OpcConveyorSimulator>(config);
    ASSERT_TRUE(esteira->listen());
    definirParametroPLC(QStringLiteral("plc_tag_server"),
                        QString::fromStdString(esteira->addressedServerName()));
    // The parameter gives only the base name; the index in brackets is appended per item, from
    // LINHA1.DADOS[0] to LINHA1.DADOS[31].
    definirParametroPLC(QStringLiteral("plc_tag_read_item1"), QStringLiteral("LINHA1.DADOS"));

    auto entrada = criar();
    EXPECT_TRUE(campos.vERRO.isEmpty()) << campos.vERRO.toStdString();
    std::vector<std::string> esperado{"ADD Esteira.Confirmacao", "ADD Esteira.Identificador"};
    for (int i = 0; i < 32; ++i)
        esperado.push_back("ADD LINHA1.DADOS[" + std::to_string(i) + "]");
    std::vector<std::string> adicionados;
    for (const std::string& linha : esteira->journal())
        if (linha.rfind("ADD ", 0) == 0)
            adicionados.push_back(linha);
    EXPECT_EQ(adicionados, esperado);
}

// The error row of a failing data item cannot be written: the failure escapes the item's
// own handling, so the set-up records 9993 with the window's line and adds no more items.
TEST_F(AsuanTest, AFailureEscapingWhileTheDataItemsAreAddedGives9993) {
    // The constraint makes the database refuse a row whose message begins with ERROR_9996, so
    // recording the failed item itself fails.
    exec(QStringLiteral("alter table norva_pcp.producao_automatica add constraint sem_9996 "
                        "check (mensagem_erro not like 'ERROR_9996%')"));
    auto chamadas = std::make_shared<testing_support::ChamadasOpc>();
    auto entrada = criar(QString(), [&] {
        auto c = std::make_unique<testing_support::ClienteOpcFalso>(chamadas);
        // The opening bracket in the suffix confines the failure to the second data item: [1]
        // matches, [11] and [21] do not.
        c->falharItem = [](const QByteArray& item) { return item.endsWith("[1]"); };
        return c;
    });
    EXPECT_EQ(chamadas->itensAdicionados,
              (QByteArrayList{"Esteira.Confirmacao", "Esteira.Identificador", "Esteira.Leitura[0]",
                              "Esteira.Leitura[1]"}));
    EXPECT_EQ(novasLinhasProducao(), QStringList{linhaDe(linhaAsuan, erros::ERROR_9993)});
    EXPECT_EQ(campos.vERRO, erros::ERROR_9993);
    EXPECT_TRUE(contexto->vErroThread);
    EXPECT_FALSE(contexto->vReiniciaThread);
}

// The reading thread polls without a box waiting and while the controller is gone; a stop
// ends either wait without another poll.
TEST_F(AsuanTest, AStopEndsThePauseBetweenPolls) {
    auto entrada = criar();
    for (const bool controladorAusente : {false, true}) {
        SCOPED_TRACE(controladorAusente);
        if (controladorAusente)
            esteira->setFault(sim::OpcFault::Disconnect);
        std::stop_source parada;
        // The promise holds the stop back until one poll has finished, so the request meets a
        // thread that is already polling.
        std::promise<void> primeira;
        // The body captures these locals by reference. corpo is declared after parada and primeira
        // and so is destroyed first, and the destructor of a std::async future waits for the body
        // to end.
        auto corpo = std::async(std::launch::async, [&] {
            station::CamposLeitura proprios;
            entrada->LeituraEquipamento(parada.get_token(), proprios);
            primeira.set_value();
            while (!parada.stop_requested())
                entrada->LeituraEquipamento(parada.get_token(), proprios);
        });
        primeira.get_future().wait();
        parada.request_stop();
        EXPECT_EQ(corpo.wait_for(10s), std::future_status::ready);
    }
}

} // namespace
