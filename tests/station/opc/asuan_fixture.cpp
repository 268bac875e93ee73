/*
 * Prepares a database, a station context and a conveyor simulator for tests of the "Asuan" line,
 * and drives the line's input step by step. SetUp picks the line in the window's query and points
 * the PLC parameter at the simulator. A test then creates an input with criar, polls it with
 * proximaLeitura and acknowledges with tomar, all three sharing the fixture's campos. Production
 * rows and monitor lines are reported only from a starting mark, so earlier ones do not disturb a
 * test.
 */
#include "asuan_fixture.h"

#include "support/test_database.h"

#include <QCoreApplication>
#include <QObject>

namespace testing_support {

// WTCLIENT_DIR comes from the build and must be a string literal, as QStringLiteral accepts
// nothing else.
QString pastaWTClient() {
    return QStringLiteral(WTCLIENT_DIR);
}

void AsuanTest::SetUp() {
    DatabaseTest::SetUp();
    // The call returns the previous receiver. TearDown puts it back, because the suite's services
    // outlive this fixture and would keep a pointer to a destroyed object.
    mensagensAnteriores_ = testing_support::servicosSuite().definirMensagens(&mensagens);
    contexto = std::make_shared<station::StationContext>(testing_support::servicosSuite());
    contexto->setNomeEstacao(QStringLiteral("ESTACAO-DEMO"));
    contexto->monitorando = true;
    contexto->vReiniciaThread = true;
    QObject::connect(contexto.get(), &station::StationContext::linhaMonitorada,
                     [this](const QString& linha) { monitor_.append(linha); });
    contexto->comConsultas([](station::ConsultasJanela& c) {
        c.Q_Empresa.open();
        // The choice is the query's cursor: the break leaves it on the line's record. If no record
        // matches, it stays at the end and the supplier check below is there to catch it.
        for (c.Q_Empresa.first(); !c.Q_Empresa.eof(); c.Q_Empresa.next())
            if (c.Q_Empresa.fieldByName(QStringLiteral("id_linha_producao")).asFloat() ==
                linhaAsuan)
                break;
    });
    ASSERT_EQ(contexto->linhaAtual().fornecedor_esteira_automat, QStringLiteral("Asuan"));

    esteira = std::make_unique<sim::OpcConveyorSimulator>();
    ASSERT_TRUE(esteira->listen());
    // The server name can be written only after listen, because it carries the address that the
    // simulator listens on.
    definirParametroPLC(QStringLiteral("plc_tag_server"),
                        QString::fromStdString(esteira->addressedServerName()));
    // The highest key before the test, or 0 for an empty table; novasLinhasProducao counts only
    // rows above it.
    chaveInicial_ = scalar(QStringLiteral(
        "select coalesce(max(id_producao_automatica), 0) from norva_pcp.producao_automatica"));
}

void AsuanTest::TearDown() {
    // Simulator and context are released here because, as members, they would otherwise outlive
    // the base class's TearDown.
    esteira.reset();
    contexto.reset();
    testing_support::servicosSuite().definirMensagens(mensagensAnteriores_);
    DatabaseTest::TearDown();
}

// The column goes into the statement as given, while quotes in the value are doubled: a'b is sent
// as a''b. Passing both texts to one arg call keeps a "%1" inside the value from being replaced.
void AsuanTest::definirParametroPLC(const QString& coluna, const QString& valor) {
    exec(QStringLiteral("update norva_pcp.parametro_balanca set %1 = '%2' "
                        "where codigo_empresa = 1 and estacao = 'ESTACAO-DEMO'")
             .arg(coluna, QString(valor).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

std::unique_ptr<station::EntradaLinha> AsuanTest::criar(const QString& pasta,
                                                        station::opc::FabricaClienteOpc fabrica) {
    return station::criarEntradaAsuan(*contexto, consultas, campos, pasta, std::move(fabrica));
}

// An empty result means either an error, with its text in campos.vERRO, or that all attempts
// passed without a reading. The stop token is never triggered, so only the attempt count ends the
// polling.
QString AsuanTest::proximaLeitura(station::EntradaLinha& entrada, int tentativas) {
    std::stop_source parada;
    for (int i = 0; i < tentativas; ++i) {
        const QString leitura = entrada.LeituraEquipamento(parada.get_token(), campos).texto;
        if (!leitura.isEmpty() || !campos.vERRO.isEmpty())
            return leitura;
    }
    return {};
}

// The order matters: Sincronizar runs while FStringAnterior still holds the earlier reading, and
// Aguardando runs with the new one in place.
void AsuanTest::tomar(station::EntradaLinha& entrada, const QString& leitura) {
    entrada.Sincronizar();
    campos.FStringAnterior = leitura;
    entrada.Aguardando();
}

QStringList AsuanTest::novasLinhasProducao() {
    PGconn* s = session();
    QStringList linhas;
    const QString n = testing_support::scalar(
        s, QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                          "where id_producao_automatica > %1")
               .arg(chaveInicial_));
    for (int i = 0; i < n.toInt(); ++i)
        linhas.append(testing_support::scalar(
            s, QStringLiteral("select coalesce(id_linha_producao::text, 'null') || '|' || "
                              "coalesce(mensagem_erro, 'null') from norva_pcp.producao_automatica "
                              "where id_producao_automatica > %1 "
                              "order by id_producao_automatica offset %2 limit 1")
                   .arg(chaveInicial_)
                   .arg(i)));
    return linhas;
}

QStringList AsuanTest::monitor() {
    // Delivers monitor lines still queued to this thread, which would otherwise appear in the next
    // call's result.
    QCoreApplication::processEvents();
    QStringList linhas;
    // Drops the first 25 characters, the time stamp; a line no longer than that becomes empty.
    for (const QString& linha : std::as_const(monitor_))
        linhas.append(linha.mid(25));
    monitor_.clear();
    return linhas;
}

} // namespace testing_support
