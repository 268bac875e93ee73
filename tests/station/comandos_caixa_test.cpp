// Every statement a box sends, with its bound values, as the headless station runs a
// "Torfresma" line (the installation's line input, turn rules, lot separation and box
// labels to a file): a box that opens a lot, one that joins it, one rejected. The record
// is kept in golden/comandos_caixa.txt; with STATION_UPDATE_GOLDEN=1 the statements just
// sent are stored instead (review the difference before committing it).
//
// What may change against the record, and nothing else: the order of the statements in a
// section (statements sent together in one round trip), and the statements the station
// reads once per run instead of once per box (umaVezPorExecucao). The run's start and each
// box send the rest of their recorded statements with the same values, no more and no
// fewer; a once-per-run statement is sent exactly once in the whole run, with the values
// the boxes had recorded for it, and what goes with it (a savepoint) goes from the boxes
// with it.
#include "database/statement_catalog.h"
#include "library/database_functions.h"
#include "platform/db/connection.h"
#include "platform/db/param_scanner.h"
#include "platform/db/value_codec.h"
#include "station/controle/controlador_estacao.h"
#include "station/preparacao_estacao.h"
#include "station/station_context.h"
#include "station/thread/fabrica_thread_leitura.h"
#include "support/test_database.h"
#include "torfresma_simulator.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>

namespace {

QString doCatalogo(const char* nome) {
    return db::scanParameters(database::statementSql(QString::fromLatin1(nome))).text.simplified();
}

// A statement the station sends once per run rather than once per box, by its text as sent
// (what it reads cannot change while a run lasts: docs/architecture.md, "What a run reads
// once"), with the statements that go with it wherever it is sent (the savepoint that
// confines it).
struct UmaVez {
    QString texto;
    QStringList acompanhantes;
};

const std::vector<UmaVez>& umaVezPorExecucao() {
    static const std::vector<UmaVez> lista{
        {doCatalogo("Q_LinhaProducao"), {}},
        {QStringLiteral("SELECT CODIGO_ESPECIE FROM NORVA_MAT.TIPO_MOVIMENTACAO WHERE "
                        "CODIGO_TIPO_MOVIMENTACAO = $1"),
         {}},
        {doCatalogo("CodigoFabricaLinha"),
         {QStringLiteral("savepoint station_passo"),
          QStringLiteral("release savepoint station_passo")}},
        {QStringLiteral("SELECT CODIGO_EMPRESA FROM NORVA_PCP.LINHA_PRODUCAO WHERE "
                        "ID_LINHA_PRODUCAO = $1"),
         {}},
        {doCatalogo("ParametroNumeroEtiqueta"), {}},
    };
    return lista;
}

QString textoDe(const QString& linha) {
    return linha.section(QStringLiteral(" | "), 0, 0);
}

const UmaVez* umaVez(const QString& linha) {
    for (const UmaVez& u : umaVezPorExecucao())
        if (u.texto == textoDe(linha))
            return &u;
    return nullptr;
}

// One statement as sent: its text on one line, then each bound value with its type.
QString descrever(const QString& sql, const std::vector<db::BoundParam>& params) {
    QString linha = sql.simplified();
    for (const db::BoundParam& p : params) {
        const db::EncodedParam e = db::encodeParam(p);
        linha += QStringLiteral(" | ") + QString::number(db::serverTypeOf(p.type)) + u':';
        linha += e.isNull
                     ? QStringLiteral("null")
                     : (e.binary ? QString::fromLatin1(e.data.toHex()) : QString::fromUtf8(e.data));
    }
    return linha;
}

// Records what the suite's connection sends, from every thread, into the current section.
class Gravador final : public db::StatementObserver {
public:
    Gravador() { db::connection(QString(db::kBaseSuite)).setStatementObserver(this); }
    ~Gravador() override { db::connection(QString(db::kBaseSuite)).setStatementObserver(nullptr); }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    void statementSent(const QString& sql, const std::vector<db::BoundParam>& params) override {
        std::lock_guard lk(mutex_);
        secoes_.back() << descrever(sql, params);
    }
    void novaSecao() {
        std::lock_guard lk(mutex_);
        secoes_.emplace_back();
    }
    std::vector<QStringList> secoes() const {
        std::lock_guard lk(mutex_);
        return secoes_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<QStringList> secoes_{1};
};

const char* const kTitulos[] = {"execucao", "caixa que abre um lote", "caixa que entra no lote",
                                "caixa rejeitada"};

QString texto(const std::vector<QStringList>& secoes) {
    QString saida;
    for (std::size_t i = 0; i < secoes.size(); ++i) {
        saida += QStringLiteral("# ") + QString::fromLatin1(kTitulos[i]) + u'\n';
        for (const QString& linha : secoes[i])
            saida += linha + u'\n';
    }
    return saida;
}

std::vector<QStringList> lerSecoes(const QString& conteudo) {
    std::vector<QStringList> secoes;
    for (const QString& linha : conteudo.split(u'\n', Qt::SkipEmptyParts)) {
        if (linha.startsWith(QStringLiteral("# ")))
            secoes.emplace_back();
        else if (!secoes.empty())
            secoes.back() << linha;
    }
    return secoes;
}

QStringList ordenada(QStringList l) {
    l.sort();
    return l;
}

// A section without its once-per-run statements and what goes with each of them, sorted.
QStringList semUmaVezPorExecucao(const QStringList& secao) {
    QStringList resto;
    QStringList acompanhantes;
    for (const QString& linha : secao) {
        if (const UmaVez* u = umaVez(linha))
            acompanhantes += u->acompanhantes;
        else
            resto << linha;
    }
    for (const QString& texto : acompanhantes) {
        const auto it = std::find_if(resto.begin(), resto.end(),
                                     [&](const QString& l) { return textoDe(l) == texto; });
        if (it != resto.end())
            resto.erase(it);
    }
    return ordenada(resto);
}

class ComandosCaixa : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Line 3's order item sells to the demo's export destination: lots of 500 kg,
        // sampled at spread weights (not at a lot's first box, so that it is booked).
        exec(QStringLiteral(
                 "update norva_pcp.item_tabela_pcp set id_ordem_venda = 5001 "
                 "where id_item_tabela_pcp = 10031;"
                 "update norva_pec.destino_abate set coleta_primeira_caixa_lote = 0 "
                 "where id_destino_abate = 2;"
                 "insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                 "sequencial_produto, amostra) select 3100000000 + g, 3, 1002, 'N' "
                 "from generate_series(1, 3) g;"
                 "update norva_pcp.parametro_balanca set porta_impressora_1 = '%1' "
                 "where estacao = 'ESTACAO-DEMO'")
                 .arg(pasta.filePath(QStringLiteral("etiquetas.zpl"))));
        porta = linhaNumaPortaLivre(3);
    }

    void TearDown() override {
        controladorEstacao.reset();
        ctx.reset();
        DatabaseTest::TearDown();
    }

    // The headless station's start on line 3, as its host program makes it.
    void iniciar() {
        ctx = std::make_shared<station::StationContext>(testing_support::servicosSuite());
        ctx->monitorando = true;
        QObject::connect(ctx.get(), &station::StationContext::linhaMonitorada,
                         [this](const QString& l) {
                             if (l.endsWith(QStringLiteral("Refresh Atualiza Tela")))
                                 ++turnosConcluidos;
                         });
        ctx->setNomeEstacao(QStringLiteral("ESTACAO-DEMO"));
        station::abrirLinhas(*ctx);
        ASSERT_TRUE(station::escolherLinha(*ctx, 3));
        station::abrirParametros(*ctx, ctx->linhaAtual().codigo_empresa,
                                 QStringLiteral("ESTACAO-DEMO"));
        controladorEstacao = std::make_unique<station::ControladorEstacao>(
            ctx, station::fabricaThreadLeitura(
                     station::servicosDaInstalacao(testing_support::servicosSuite())));
        controladorEstacao->btnInicioClick();
        controlador.connectTo(QStringLiteral("127.0.0.1"), porta);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controlador.isConnected(); }, 30000));
    }

    // The answer to one box, once its turn has ended (its statements all sent).
    QString caixa(qint64 preEtiqueta, qint64 gramas) {
        const int turnos = turnosConcluidos;
        const int respostas = int(controlador.answers().size());
        controlador.present(
            sim::TorfresmaSimulator::stationReading(100102, preEtiqueta, 2, gramas));
        if (!QTest::qWaitFor(
                [&] {
                    return controlador.answers().size() > respostas && turnosConcluidos > turnos;
                },
                30000))
            return QStringLiteral("(sem resposta)");
        return controlador.answers().last();
    }

    // Dates as days from the day the test runs, the times of that day, the temporary folder
    // and the computer's name, as words.
    QString semDataDoDia(QString s) const {
        const QDate hoje =
            QDate::fromString(scalar(QStringLiteral("select current_date::text")), Qt::ISODate);
        s.replace(pasta.path(), QStringLiteral("<pasta>"));
        s.replace(QRegularExpression(QStringLiteral("\\| 0:") +
                                     QRegularExpression::escape(library::NomeEstacao()) +
                                     QStringLiteral("(?= \\||$)")),
                  QStringLiteral("| 0:<estacao>"));
        static const QRegularExpression data(
            QStringLiteral("(\\d{4}-\\d{2}-\\d{2})|(\\d{2}/\\d{2}/\\d{4})"));
        QString saida;
        qsizetype desde = 0;
        for (auto it = data.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QDate dia = m.capturedLength(1) > 0
                                  ? QDate::fromString(m.captured(1), Qt::ISODate)
                                  : QDate::fromString(m.captured(2), QStringLiteral("dd/MM/yyyy"));
            saida += s.mid(desde, m.capturedStart() - desde);
            const qint64 dias = hoje.daysTo(dia);
            saida += !dia.isValid() ? m.captured()
                     : dias == 0    ? QStringLiteral("<hoje>")
                                    : QStringLiteral("<hoje%1%2>")
                                       .arg(dias > 0 ? QStringLiteral("+") : QString())
                                       .arg(dias);
            desde = m.capturedEnd();
        }
        saida += s.mid(desde);
        static const QRegularExpression hora(
            QStringLiteral("<hoje>[ T]\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?"));
        saida.replace(hora, QStringLiteral("<hoje> <hora>"));
        return saida;
    }

    QTemporaryDir pasta;
    quint16 porta = 0;
    std::shared_ptr<station::StationContext> ctx;
    std::unique_ptr<station::ControladorEstacao> controladorEstacao;
    sim::TorfresmaSimulator controlador;
    std::atomic<int> turnosConcluidos{0};
};

TEST_F(ComandosCaixa, EachBoxSendsItsRecordedStatementsWithTheSameValues) {
    Gravador gravador;
    ASSERT_NO_FATAL_FAILURE(iniciar());
    // The run's start is over once its line input listens and the controller is in.
    gravador.novaSecao();
    EXPECT_EQ(caixa(3100000001, 25000), QStringLiteral("200: Transação OK"));
    gravador.novaSecao();
    EXPECT_EQ(caixa(3100000002, 25000), QStringLiteral("200: Transação OK"));
    gravador.novaSecao();
    EXPECT_TRUE(caixa(3100000003, 9000).startsWith(QStringLiteral("400: ERROR_0008")));
    std::vector<QStringList> atuais = gravador.secoes();
    controladorEstacao.reset();
    for (QStringList& secao : atuais)
        for (QString& linha : secao)
            linha = semDataDoDia(linha);
    ASSERT_EQ(atuais.size(), std::size(kTitulos));

    QFile arquivo(QStringLiteral(STATION_STATEMENT_GOLDEN_DIR "/comandos_caixa.txt"));
    if (qEnvironmentVariableIntValue("STATION_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(texto(atuais).toUtf8());
        return;
    }
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly))
        << "missing " << arquivo.fileName().toStdString();
    const std::vector<QStringList> gravadas = lerSecoes(QString::fromUtf8(arquivo.readAll()));
    ASSERT_EQ(gravadas.size(), std::size(kTitulos));

    // Per section, the statements with their values as recorded, in any order.
    for (std::size_t i = 0; i < gravadas.size(); ++i) {
        SCOPED_TRACE(kTitulos[i]);
        EXPECT_EQ(semUmaVezPorExecucao(atuais[i]), semUmaVezPorExecucao(gravadas[i]));
    }
    // A statement read once per run is sent exactly once in the whole run (its start or a
    // box), with each set of values any box had recorded for it.
    std::set<QString> esperadas;
    QStringList enviadas;
    for (std::size_t i = 0; i < gravadas.size(); ++i) {
        for (const QString& linha : gravadas[i])
            if (umaVez(linha))
                esperadas.insert(linha);
        for (const QString& linha : atuais[i])
            if (umaVez(linha))
                enviadas << linha;
    }
    EXPECT_EQ(ordenada(enviadas), QStringList(esperadas.begin(), esperadas.end()));
}

} // namespace
