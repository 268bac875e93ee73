/*
 * Sends single box readings through the production cycle and checks, against a PostgreSQL
 * database, what each turn returns, which production-log rows and entry lots it leaves and which
 * messages it puts in the monitor. A reading is built by leitura and run by turno; campos then
 * keeps values such as the line and the entry-lot key, so one turn can influence the next. The
 * rejection tables therefore reset the line and empty the log before each case, while other tests
 * depend on the line or order left by the box before. A statement observer counts look-ups, and a
 * recording double stands in for the label requests where their order or failure matters.
 */
#include "ciclo_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/producao_automatica.h"
#include "station/ciclo/requisicoes_ciclo.h"
#include "station/leitura/consulta_pre_etiqueta.h"
#include "support/test_database.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using cycle_tests::CicloTest;
using cycle_tests::leitura;
namespace erros = station::erros;

// The demo plant's line 4 books product 100101 on today's order 1001 (item 10011: 8-12
// pieces, 18-23 kg net); its plastic packaging per piece gives 10 pieces a tare of 0,22 kg.
const QString kPicanha = QStringLiteral("100101");

// Turns the log into plain text lines, so that one comparison covers the number of rows, their
// order and their keys.
class Ciclo : public CicloTest {
protected:
    // The production-log rows the cycle wrote (fixtures use negative keys), as
    // "message|pre-label|line|order|entry lot".
    QStringList linhasProducao() const {
        // concat_ws leaves out null arguments, which would shift the fields after them, so each
        // nullable key is turned into the word null first. trim_scale drops trailing zeros, so a
        // key compares as 4 whatever scale its column has.
        const QString texto = consultar(
            QStringLiteral("select string_agg(concat_ws('|', coalesce(mensagem_erro, ''), "
                           "coalesce(trim_scale(id_pre_etiqueta)::text, 'null'), "
                           "coalesce(trim_scale(id_linha_producao)::text, 'null'), "
                           "coalesce(trim_scale(id_tabela_pcp)::text, 'null'), "
                           "coalesce(trim_scale(id_lote_entrada)::text, 'null')), E'\\n' "
                           "order by id_producao_automatica) from norva_pcp.producao_automatica "
                           "where id_producao_automatica > 0"));
        // Splitting an empty text gives a list with one empty entry, which would look like one
        // row; no rows must give an empty list.
        return texto.isEmpty() ? QStringList() : texto.split(u'\n');
    }
    int lotes() const {
        return contar(QStringLiteral("select count(*) from norva_pcp.lote_entrada"));
    }
};

// The statements the station's session sends while it is installed.
class Enviados final : public db::StatementObserver {
public:
    // The observer counts from here until the end of its scope. The destructor sets null and does
    // not put back an earlier observer, so two instances must not be alive at the same time.
    Enviados() { testing_support::conexaoSuite().setStatementObserver(this); }
    // Without this the connection would keep a pointer to a destroyed object once the block ends.
    ~Enviados() override { testing_support::conexaoSuite().setStatementObserver(nullptr); }
    void statementSent(const QString& sql, const std::vector<db::BoundParam>&) override {
        textos << sql;
    }
    // Counts the statements that contain the fragment, not its occurrences. The comparison is
    // case-sensitive, so the fragment has to be written as in the statement.
    int quantos(const QString& trecho) const {
        return int(std::count_if(textos.begin(), textos.end(),
                                 [&](const QString& t) { return t.contains(trecho); }));
    }
    QStringList textos;
};

// One reading that must be rejected, with the code and the single log row it must leave.
struct CasoErro {
    const char* nome;
    // Fixture written before the reading; null for none.
    const char* preparar;
    QString leitura;
    QString erro;
    // The production-log row: pre-label|line|order (the entry lot is always null).
    QString linha;
};

// The cases run in order on one database. Only the log is emptied between them, so pre-labels and
// updates written by one case are still there for the next. The changes made for 0017 do not
// disturb 0018, which is rejected before an order is found.
TEST_F(Ciclo, EachCheckRejectsItsBoxWithOneLogRowAndNoEntryLot) {
    const char* nada = nullptr;
    // The keys in the expected row show how far the turn got: no line for a box already booked, a
    // line but no order for a bad weight, all three for a limit of the order item. The limits
    // apply to the net weight: 18219 g less 220 g is 17,999 kg, under 18, and 23221 g gives 23,001
    // kg, over 23. For product 100104 the tare is 900 g and the window 9,8 to 10,3 kg, so 10699 g
    // gives 9,799 and 11201 g gives 10,301.
    const CasoErro casos[] = {
        {"0001 nine-zero product", nada, leitura("0", "1000000001", "10", "20000"),
         erros::ERROR_0001, "null|null|null"},
        {"0001 all-zero pre-label", nada, leitura(kPicanha, "0", "10", "20000"), erros::ERROR_0001,
         "0|null|null"},
        {"0002 weight of zeros", nada, leitura(kPicanha, "1000000001", "10", "00000"),
         erros::ERROR_0002, "1000000001|4|null"},
        {"0002 no weight digits", nada, leitura(kPicanha, "1000000001", "10", ""),
         erros::ERROR_0002, "1000000001|4|null"},
        {"0005 box already booked",
         ("insert into norva_pcp.producao_automatica (id_producao_automatica, "
          "id_pre_etiqueta, id_lote_entrada, mensagem_erro) values (-1, 1000000002, 77, "
          "'Gerado Lote Entrada')"),
         leitura(kPicanha, "1000000002", "10", "20000"), erros::ERROR_0005, "1000000002|null|null"},
        {"0006 product without an order on the line", nada,
         leitura("100102", "1000000001", "02", "25000"), erros::ERROR_0006, "1000000001|4|null"},
        {"0008 net weight one gram under", nada, leitura(kPicanha, "1000000001", "10", "18219"),
         erros::ERROR_0008, "1000000001|4|1001"},
        {"0009 net weight one gram over", nada, leitura(kPicanha, "1000000001", "10", "23221"),
         erros::ERROR_0009, "1000000001|4|1001"},
        {"0011 pieces under", nada, leitura(kPicanha, "1000000001", "07", "20000"),
         erros::ERROR_0011, "1000000001|4|1001"},
        {"0011 piece field 00 off an Asuan line", nada,
         leitura(kPicanha, "1000000001", "00", "20000"), erros::ERROR_0011, "1000000001|4|1001"},
        {"0012 pieces over", nada, leitura(kPicanha, "1000000001", "13", "20000"),
         erros::ERROR_0012, "1000000001|4|1001"},
        {"0014 line not active",
         ("insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, amostra) "
          "values (7000000001, 7, 'N')"),
         leitura(kPicanha, "7000000001", "10", "20000"), erros::ERROR_0014, "7000000001|7|null"},
        {"0015 standard weight one gram under the window", nada,
         leitura("100104", "1000000001", "02", "10699"), erros::ERROR_0015, "1000000001|4|1001"},
        {"0015 standard weight one gram over the window", nada,
         leitura("100104", "1000000001", "02", "11201"), erros::ERROR_0015, "1000000001|4|1001"},
        {"0017 more pieces than raw material entered",
         ("update norva_pcp.tabela_pcp set operacao = 'P' where id_tabela_pcp = 1001; "
          "update norva_pec.destino_abate set utiliza_controle_peca = 1 "
          "where id_destino_abate = 1"),
         leitura(kPicanha, "1000000001", "10", "20000"), erros::ERROR_0017, "1000000001|4|1001"},
        {"0018 uncollected sample on an inactive line",
         ("insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, amostra) "
          "values (7000000002, 7, 'S')"),
         leitura(kPicanha, "7000000002", "10", "20000"), erros::ERROR_0018, "7000000002|7|null"},
    };
    for (const CasoErro& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // This has to come before the case's fixture, because the 0005 case seeds its booked box
        // in this same table.
        exec(QStringLiteral("delete from norva_pcp.producao_automatica"));
        if (caso.preparar)
            exec(QString::fromUtf8(caso.preparar));
        // The line outlives a turn in campos. Without the reset, a case rejected before its line
        // is known would log the 4 of the case before instead of null.
        campos.vLinhaProducao = 0;
        const station::ResultadoTurno r = turno(caso.leitura);
        EXPECT_FALSE(r.aceita);
        EXPECT_EQ(r.erro, caso.erro);
        // Comparing the whole list also proves that there is exactly one row.
        EXPECT_EQ(linhasProducao(),
                  QStringList{caso.erro + u'|' + caso.linha + QStringLiteral("|null")});
        // Lots are not deleted between the cases, so a lot booked by mistake makes this fail for
        // its own case and for the ones after it.
        EXPECT_EQ(lotes(), 0);
        EXPECT_TRUE(monitor.contains(QStringLiteral("Processo de ERRO")));
    }
}

// A serial reader's or an Aplipack controller's input looked the pre-label and its line up
// when the box came in: the cycle goes on with what it found (the line's row still current)
// and sends neither look-up again. A pre-label found for another box is never taken.
TEST_F(Ciclo, APreLabelTheLineInputFoundIsNotLookedUpAgain) {
    // Both fragments must match the text of the cycle's own statements. If a statement were
    // reworded, the counts of 0 below would pass without proving anything; the counts of 1 in the
    // second block would then fail and show it.
    const QString preEtiqueta = QStringLiteral("from norva_pcp.pre_Etiqueta pe");
    const QString linha = QStringLiteral("utiliza_esteira_automatizada");
    const double empresa = consultar(QStringLiteral("select codigo_empresa from "
                                                    "norva_pcp.linha_producao where "
                                                    "id_linha_producao = 4"))
                               .toDouble();
    // As the input leaves them.
    campos.vLinhaProducao = 4;
    ASSERT_TRUE(station::abrirLinhaProducao(consultas->Q_LinhaProducao, campos));
    // Holds the pre-label key, the company of its line and the sample flag. With false the box
    // goes on to be booked; the same structure with true ends in ERROR_0018 at the end of this
    // test.
    const station::CamposLeitura::PreEtiquetaEncontrada encontrada{1000000001, empresa, false};
    {
        // Created only after abrirLinhaProducao, so the line look-up sent by the test itself is
        // not counted.
        Enviados enviados;
        const station::ResultadoTurno r =
            turno(leitura(kPicanha, "1000000001", "10", "20000"), encontrada);
        EXPECT_TRUE(r.aceita) << r.erro.toStdString();
        EXPECT_EQ(enviados.quantos(preEtiqueta), 0) << enviados.textos.join(u'\n').toStdString();
        EXPECT_EQ(enviados.quantos(linha), 0);
    }
    {
        Enviados enviados;
        // The box read is 1000000002 but the pre-label handed over is 1000000001. The keys differ,
        // so the cycle must send both look-ups once and book the box from their results.
        const station::ResultadoTurno r =
            turno(leitura(kPicanha, "1000000002", "10", "20000"), encontrada);
        EXPECT_TRUE(r.aceita) << r.erro.toStdString();
        EXPECT_EQ(enviados.quantos(preEtiqueta), 1);
        EXPECT_EQ(enviados.quantos(linha), 1);
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from norva_pcp.producao_automatica p join "
                                    "norva_pcp.lote_entrada l using (id_lote_entrada) where "
                                    "p.id_linha_producao = 4 and p.id_tabela_pcp = 1001 and "
                                    "p.id_pre_etiqueta in (1000000001, 1000000002)")),
              2);
    // An uncollected sample as the input found it is rejected without a look-up.
    Enviados enviados;
    const station::ResultadoTurno r =
        turno(leitura(kPicanha, "1000000003", "10", "20000"),
              station::CamposLeitura::PreEtiquetaEncontrada{1000000003, empresa, true});
    EXPECT_EQ(r.erro, erros::ERROR_0018);
    EXPECT_EQ(enviados.quantos(preEtiqueta), 0);
}

// A malformed reading is a rejected box, not a failure that ends the run: each field that
// is not what the equipment sends gets the code of that field, one row, no entry lot.
TEST_F(Ciclo, AMalformedReadingIsRejectedWithTheCodeOfItsField) {
    // Unlike CasoErro this needs no fixture, and the expected row includes the entry lot.
    struct Caso {
        QString leitura;
        QString erro;
        // The production-log row: pre-label|line|order|entry lot.
        QString linha;
    };
    const Caso casos[] = {
        {leitura("10010X", "1000000001", "10", "20000"), erros::ERROR_0001, "null|null|null|null"},
        {leitura(kPicanha, "10000000A1", "10", "20000"), erros::ERROR_0001, "null|null|null|null"},
        {leitura(kPicanha, "1000000001", "10", "2O000"), erros::ERROR_0002,
         "1000000001|4|null|null"},
        {leitura(kPicanha, "1000000001", "1X", "20000"), erros::ERROR_0010,
         "1000000001|4|null|null"},
        {QStringLiteral("00'; drop table norva_pcp.lote_entrada; --g"), erros::ERROR_0001,
         "null|null|null|null"},
        {QStringLiteral("' or '1'='1g"), erros::ERROR_0001, "null|null|null|null"},
        // Bytes no equipment sends: in the pre-label part, in the weight.
        {QStringLiteral("0001001011000000001E1%10%2") + QChar(0xe9) + QStringLiteral("000g"),
         erros::ERROR_0002, "null|null|null|null"},
        {QStringLiteral("000100101") + QChar(0) + QStringLiteral("000000001E1%10%20000g"),
         erros::ERROR_0001, "null|null|null|null"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.leitura.toStdString());
        exec(QStringLiteral("delete from norva_pcp.producao_automatica"));
        // As in the table above, a line kept from the case before would show up in rows that
        // expect null.
        campos.vLinhaProducao = 0;
        const station::ResultadoTurno r = turno(caso.leitura);
        EXPECT_FALSE(r.aceita);
        EXPECT_EQ(r.erro, caso.erro);
        EXPECT_EQ(linhasProducao(), QStringList{caso.erro + u'|' + caso.linha});
    }
    // Also shows that the table named inside one of the readings still exists, since the count
    // would fail without it.
    EXPECT_EQ(lotes(), 0);
}

// The row of a reading full of noise is written all the same: the server takes no NUL in a
// text and the column holds 4000 characters.
TEST_F(Ciclo, TheRowOfANoisyReadingIsWrittenReadably) {
    // The reading has 4 + 1 + 20000 + 1 = 20006 characters, about five times what the column
    // holds, with the NUL near the start so that it falls within the part that is kept.
    const QString longa = QStringLiteral("0001") + QChar(0) + QString(20000, u'x') + u'g';
    EXPECT_EQ(turno(longa).erro, erros::ERROR_0001);
    // The ten characters compared are 0001, the NUL written out as the four characters \x00, and
    // two x. The length is exactly 4000 with the three characters added by the escape already
    // counted, so the cut must allow for the longer text.
    EXPECT_EQ(consultar(QStringLiteral("select length(string_plc) || '|' || left(string_plc, 10) "
                                       "from norva_pcp.producao_automatica")),
              QStringLiteral("4000|0001\\x00xx"));
}

TEST_F(Ciclo, BoxAlreadyBookedIsRejectedBeforeThePreLabelIsLookedUp) {
    // No message is set here, unlike in the 0005 case of the first table: a log row with the
    // pre-label and an entry lot is enough for the box to count as used.
    exec(QStringLiteral("insert into norva_pcp.producao_automatica (id_producao_automatica, "
                        "id_pre_etiqueta, id_lote_entrada) values (-1, 1000000003, 5)"));
    EXPECT_EQ(turno(leitura(kPicanha, "1000000003", "10", "20000")).erro, erros::ERROR_0005);
    // An absence check passes for any misspelt text. The same message is expected to be present in
    // the test of the accepted box, which keeps this spelling honest.
    EXPECT_FALSE(monitor.contains(
        QString::fromUtf8("Valida se existe a pré etiqueta e adiquire a linha de produção")));
}

TEST_F(Ciclo, MissingPreLabelKeepsNoKeyAndThePreviousLine) {
    EXPECT_EQ(turno(leitura(kPicanha, "1000000999", "10", "20000")).erro, erros::ERROR_0004);
    EXPECT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    EXPECT_EQ(turno(leitura(kPicanha, "1000000998", "10", "20000")).erro, erros::ERROR_0004);
    const QStringList linhas = linhasProducao();
    ASSERT_EQ(linhas.size(), 3);
    // The pre-label is null although the reading carried one: a key that was not found is not
    // written to the log.
    EXPECT_EQ(linhas[0], erros::ERROR_0004 + QStringLiteral("|null|null|null|null"));
    EXPECT_EQ(linhas[2], erros::ERROR_0004 + QStringLiteral("|null|4|null|null"));
}

TEST_F(Ciclo, PieceFieldOfZerosIsAnErrorOnlyOnAnAsuanLine) {
    selecionarLinha(1);
    EXPECT_EQ(turno(leitura(kPicanha, "4000000001", "00", "20000")).erro, erros::ERROR_0010);
}

TEST_F(Ciclo, ErrorOfTheAcquisitionSkipsEveryCheck) {
    // The steps of a turn are done by hand here because vERRO must already be set when processar
    // starts. The error is therefore written last, after the clearing and after the reading.
    campos.vERRO.clear();
    ciclo->ZeraVariaveis();
    campos.FRetorno = rules::lerTextoEstacao(QStringLiteral("00000000000000000000000000000g"));
    campos.vERRO = erros::ERROR_0019 + QStringLiteral(": 12345");
    const station::ResultadoTurno r = ciclo->processar(campos);
    // The detail after the code has to survive unchanged. The reading of zeros would earn a code
    // of its own if it were checked, and the null keys in the row show that nothing was looked up.
    EXPECT_EQ(r.erro, erros::ERROR_0019 + QStringLiteral(": 12345"));
    EXPECT_EQ(linhasProducao(), QStringList{r.erro + QStringLiteral("|null|null|null|null")});
}

TEST_F(Ciclo, AcceptedBoxIsBookedWithEveryColumnAndItsLogRow) {
    const station::ResultadoTurno r = turno(leitura(kPicanha, "1000000001", "10", "20000"));
    EXPECT_TRUE(r.aceita);
    EXPECT_TRUE(r.erro.isEmpty());

    // The columns are joined in a fixed order that the expected text below must follow. Columns
    // that may be null become a dash, since concat_ws would otherwise drop them and shift the
    // rest.
    const QString lote = consultar(QStringLiteral(
        "select concat_ws('|', numero_caixa, to_char(data_producao, 'DD/MM/YYYY HH24:MI'), "
        "trim_scale(sequencial_produto), trim_scale(peso), trim_scale(tipo_movimento), "
        "especie_movimento, to_char(data_validade, 'DD/MM/YYYY'), trim_scale(quantidade), "
        "tipo_embalagem, trim_scale(tara_total), reprocessamento, reimpressao, producao, "
        "trim_scale(codigo_almoxarifado), trim_scale(tara_embalagem), trim_scale(tara_caixa), "
        "trim_scale(id_idioma), to_char(data_impressa, 'DD/MM/YYYY'), coalesce(sexo, '-'), "
        "origem, nome_terminal, trim_scale(id_tabela_pcp), trim_scale(id_item_tabela_pcp), "
        "trim_scale(id_parametro_lote), trim_scale(id_linha_producao), trim_scale(codigo_sif), "
        "coalesce(trim_scale(id_ordem_venda)::text, '-'), to_char(data_abate, 'DD/MM/YYYY'), "
        "coalesce(trim_scale(peso_padrao_real)::text, '-'), "
        "coalesce(trim_scale(id_processo)::text, '-'), usuario_criacao) "
        "from norva_pcp.lote_entrada"));
    // The expected dates are asked of the server, so they do not depend on the clock or time zone
    // of the machine that runs the test.
    const QString hoje = consultar(QStringLiteral("select to_char(current_date, 'DD/MM/YYYY')"));
    const QString validade =
        consultar(QStringLiteral("select to_char(current_date + 45, 'DD/MM/YYYY')"));
    // The weight is the gross 20 kg less the 0,22 kg total tare, 19.78. The production date has no
    // time of day, the expiry is 45 days later, and the dash for peso_padrao_real shows that this
    // product is not booked at a standard weight.
    EXPECT_EQ(lote, QStringLiteral("00000001004|%1 00:00|1001|19.78|1|PRD|%2|10|1|0.22|0|0|1|10|"
                                   "0.2|1|14|%1|-|E|ESTACAO-TESTE|1001|10011|1|4|4271|-|%1|-|1|"
                                   "operador")
                        .arg(hoje, validade));
    // campos still holds the key of the new lot after the turn, and the log row must point to that
    // same lot.
    EXPECT_EQ(linhasProducao(),
              QStringList{QStringLiteral("Gerado Lote Entrada|1000000001|4|1001|") +
                          QString::number(campos.vIdLoteEntrada)});
    EXPECT_EQ(consultar(QStringLiteral("select to_char(data_producao, 'DD/MM/YYYY') from "
                                       "norva_pcp.producao_automatica")),
              hoje);

    // The order of the messages is the order of the work: pre-label and line, product, box number,
    // entry lot, log row and only then the label.
    const QStringList esperado = {
        QString::fromUtf8("Valida se existe a pré etiqueta e adiquire a linha de produção"),
        QStringLiteral("FNumeroCaixa: 1000000001"),
        QStringLiteral("vLinhaProducao: 4"),
        QStringLiteral("vEmpresa: 1"),
        QStringLiteral("Inicio procedure BuscaProduto - CodigoProduto: 100101"),
        QStringLiteral("Fim procedure BuscaProduto - CodigoProduto: 100101"),
        QString::fromUtf8("Inicio Processo se utiliza exportação EUA"),
        QString::fromUtf8("Fim Processo se utiliza exportação EUA"),
        QStringLiteral("Gerando Numero Caixa"),
        QStringLiteral("Gerado Numero Caixa:00000001004"),
        QStringLiteral("Gerando Lote Entrada"),
        QStringLiteral("Lote Entrada Gerado"),
        QStringLiteral("Gerando Producao Automatizada"),
        QStringLiteral("Producao Automatizada Gerado"),
        QString::fromUtf8("Entrando na Rotina Impressão"),
        QString::fromUtf8("Saiu da Rotina Impressão"),
    };
    // Compares the complete list, so a message added, dropped or moved in the cycle has to be
    // changed here too.
    EXPECT_EQ(monitor, esperado);

    // The same pre-label again is a box already used.
    EXPECT_EQ(turno(leitura(kPicanha, "1000000001", "10", "20000")).erro, erros::ERROR_0005);
}

TEST_F(Ciclo, WeightOnTheLimitsIsAccepted) {
    // 18,22 and 23,22 kg gross less the 0,22 kg tare are the limits themselves.
    EXPECT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "18220")).aceita);
    EXPECT_TRUE(turno(leitura(kPicanha, "1000000002", "10", "23220")).aceita);
    // Together with the readings of 18219 and 23221 g in the first table, this fixes both limits
    // as inclusive to the gram: 18,22 - 0,22 = 18 and 23,22 - 0,22 = 23.
    EXPECT_EQ(consultar(QStringLiteral("select string_agg(trim_scale(peso)::text, ' ' order by "
                                       "id_lote_entrada) from norva_pcp.lote_entrada")),
              QStringLiteral("18 23"));
}

TEST_F(Ciclo, StandardWeightRecordsTheProductsNetWeightAndTheWeighedOne) {
    // Patinho: standard 10 kg, -0,2/+0,3; a 0,9 kg box. Both window edges are inside.
    EXPECT_TRUE(turno(leitura("100104", "1000000001", "02", "10700")).aceita);
    EXPECT_TRUE(turno(leitura("100104", "1000000002", "02", "11200")).aceita);
    // The lot's weight is the standard 10 kg for both boxes, while peso_padrao_real keeps what was
    // weighed: 10,7 - 0,9 = 9,8 and 11,2 - 0,9 = 10,3.
    EXPECT_EQ(consultar(QStringLiteral(
                  "select string_agg(trim_scale(peso) || '/' || trim_scale(peso_padrao_real), ' ' "
                  "order by id_lote_entrada) from norva_pcp.lote_entrada")),
              QStringLiteral("10/9.8 10/10.3"));
}

// A test double of the label requests: it records the calls and can fail the box label.
class EtiquetasGravadas : public station::EtiquetasCiclo {
public:
    // The method returns nothing, so a failed box label is reported through vERRO in campos, and
    // the cycle has to look there after the call.
    void RotinaImpressao(int qtd, const QString& numeroCaixa, const station::ContextoProducao&,
                         station::CamposLeitura& campos) override {
        chamadas << QStringLiteral("caixa %1 %2").arg(qtd).arg(numeroCaixa);
        if (falhar)
            campos.vERRO = station::erros::ERROR_9992;
    }
    // Always succeeds; falhar affects the box label only.
    bool ImpressaoErro(int qtd, double idioma, const QString& chave) override {
        chamadas << QStringLiteral("erro %1 %2 %3").arg(qtd).arg(idioma).arg(chave);
        return true;
    }
    QStringList chamadas;
    // Can be changed between turns, so one test can fail a label and then let the same box
    // through.
    bool falhar = false;
};

TEST_F(Ciclo, LabelsAreAskedForAfterTheirRowsAreCommitted) {
    EtiquetasGravadas etiquetas;
    criarCiclo(&etiquetas);
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    // Set only after the accepted box, to ask for an error label for the next rejection.
    campos.vImprimiEtiquetaErro = 1;
    // 30 kg less the tare is 29,78 kg, over the limit of 23, so this box is rejected.
    turno(leitura(kPicanha, "1000000002", "10", "30000"));
    // The log row is reported as written before the error label starts.
    EXPECT_EQ(monitor.mid(monitor.size() - 5),
              (QStringList{
                  QStringLiteral("Processo de ERRO"), QStringLiteral("Gerando Producao Automatica"),
                  QStringLiteral("Producao Automatica Gerado"),
                  QStringLiteral("Inicio Impressao Erro"), QStringLiteral("Fim Impressao Erro")}));
    // The rejection is the latest row, so it has the highest key. The error label is asked for
    // with that key, which is why its row must exist first.
    const QString chave = consultar(QStringLiteral(
        "select trim_scale(max(id_producao_automatica)) from norva_pcp.producao_automatica"));
    EXPECT_EQ(etiquetas.chamadas, (QStringList{QStringLiteral("caixa 1 00000001004"),
                                               QStringLiteral("erro 1 14 ") + chave}));
}

// A box whose label did not come out is taken back in its rejection's transaction: the
// entry lot goes (the reason recorded by the delete trigger), the box keeps one row, the
// rejection, and the same box read again is booked.
TEST_F(Ciclo, FailedBoxLabelUndoesTheBookingSoTheBoxCanBeLabelledAgain) {
    EtiquetasGravadas etiquetas;
    etiquetas.falhar = true;
    criarCiclo(&etiquetas);
    const QString caixa = leitura(kPicanha, "1000000001", "10", "20000");
    const station::ResultadoTurno r = turno(caixa);
    EXPECT_FALSE(r.aceita);
    EXPECT_EQ(r.erro, erros::ERROR_9992);
    // The pre-label, line and order stay in the row, but its entry lot is null. That null is what
    // lets the same box be read again without ERROR_0005.
    EXPECT_EQ(linhasProducao(),
              (QStringList{erros::ERROR_9992 + QStringLiteral("|1000000001|4|1001|null")}));
    EXPECT_EQ(lotes(), 0);
    EXPECT_EQ(consultar(QStringLiteral("select motivo from "
                                       "norva_pcp.lote_entrada_nao_impresso")),
              QStringLiteral("04-Falha na impressão"));

    etiquetas.falhar = false;
    // Same reading and same pre-label as before; only the label now comes out.
    const station::ResultadoTurno deNovo = turno(caixa);
    EXPECT_TRUE(deNovo.aceita);
    EXPECT_EQ(deNovo.erro, QString());
    EXPECT_EQ(lotes(), 1);
}

TEST_F(Ciclo, ConcludedItemIsRejectedWhenTheHeldOrderIsReused) {
    // A reprocessing line keeps the order of the box before it.
    exec(QStringLiteral(
        "update norva_pcp.item_tabela_pcp set quantidade_produzir = 1 where id_item_tabela_pcp = "
        "10011;"
        "insert into norva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
        "ativa, "
        "  utiliza_esteira_automatizada, fornecedor_esteira_automat, codigo_almoxarifado_producao, "
        "  tipo_processo, codigo_fabrica, desativar_controle_pc_produz, permite_selecionar_op, "
        "  imprime_etiqueta_erro, timeout_pesagem) "
        "values (9, 1, 'Linha 9 - Reprocesso', 1, 1, 'Serial', 10, 'RE', '9', 0, 0, 0, 7000);"
        "insert into norva_pcp.usuario_linha_producao (usuario, id_linha_producao) "
        "values ('operador', 9);"
        "insert into norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, amostra) "
        "values (9000000001, 9, 'N')"));
    // With a quantity of 1 this single box concludes item 10011 and leaves order 1001 as the
    // current one.
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    EXPECT_EQ(
        consultar(QStringLiteral(
            "select situacao from norva_pcp.item_tabela_pcp where id_item_tabela_pcp = 10011")),
        QStringLiteral("C"));
    EXPECT_EQ(turno(leitura(kPicanha, "9000000001", "10", "20000")).erro, erros::ERROR_0016);
}

// Item conclusion by the box that reaches the quantity asked, counted as Part of the
// booking: units count boxes, kilograms sum net weights, no quantity concludes at once.
TEST_F(Ciclo, OrderItemIsConcludedByTheBoxThatReachesItsQuantity) {
    struct Caso {
        const char* nome;
        const char* unidade;
        const char* quantidade;
        const char* gramas;
        int caixaQueConclui;
    };
    // Units count boxes, not the 10 pieces in each. In kilograms a box is 30,22 - 0,22 = 30 net:
    // three boxes make 90, still under 100, and the fourth makes 120 and concludes the item.
    const Caso casos[] = {
        {"units: 10 boxes", "U", "10", "20000", 10},
        {"kilograms: 100 in boxes of 30 kg", "P", "100", "30220", 4},
        {"no quantity asked", "U", "null", "20000", 1},
    };
    // Runs on across the cases because a pre-label can be booked only once and the log is not
    // emptied here; the 10 + 4 + 1 boxes use keys 1000000001 to 1000000015.
    int preEtiqueta = 1;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Reopens the item and deletes its lots, so each case counts from zero. The weight limit
        // goes up to 40 because boxes of 30 kg would be rejected under the usual 23.
        exec(QStringLiteral(
                 "update norva_pcp.item_tabela_pcp set situacao = 'A', "
                 "tipo_unidade_medida = '%1', quantidade_produzir = %2, limite_maximo_peso = 40 "
                 "where id_item_tabela_pcp = 10011; delete from norva_pcp.lote_entrada")
                 .arg(QString::fromUtf8(caso.unidade), QString::fromUtf8(caso.quantidade)));
        for (int caixa = 1; caixa <= caso.caixaQueConclui; ++caixa) {
            ASSERT_TRUE(turno(leitura(kPicanha, QString::number(1000000000 + preEtiqueta++), "10",
                                      QString::fromUtf8(caso.gramas)))
                            .aceita);
            // Checked after every box, so concluding too early fails just as concluding too late
            // does.
            EXPECT_EQ(consultar(QStringLiteral("select situacao from norva_pcp.item_tabela_pcp "
                                               "where id_item_tabela_pcp = 10011")),
                      caixa == caso.caixaQueConclui ? u"C" : u"A")
                << "box " << caixa;
        }
    }
}

// Production that is not a production entry does not count.
TEST_F(Ciclo, OnlyProductionEntriesCountTowardsTheItem) {
    // The seeded lot is on the same item but has producao 0. If it counted, the box below would be
    // the second of 2 and the item would be concluded.
    exec(QStringLiteral(
        "update norva_pcp.item_tabela_pcp set quantidade_produzir = 2 where id_item_tabela_pcp = "
        "10011;"
        "insert into norva_pcp.lote_entrada (id_lote_entrada, id_item_tabela_pcp, producao, peso) "
        "values (-1, 10011, 0, 20)"));
    ASSERT_TRUE(turno(leitura(kPicanha, "1000000001", "10", "20000")).aceita);
    EXPECT_EQ(
        consultar(QStringLiteral(
            "select situacao from norva_pcp.item_tabela_pcp where id_item_tabela_pcp = 10011")),
        QStringLiteral("A"));
}

TEST_F(Ciclo, OnAnAsuanLineTheItemIsNotChecked) {
    selecionarLinha(1);
    exec(QStringLiteral("update norva_pcp.item_tabela_pcp set quantidade_produzir = 1, "
                        "id_processo = 1 where id_item_tabela_pcp = 10041"));
    ASSERT_TRUE(turno(leitura(kPicanha, "4000000001", "10", "20000")).aceita);
    EXPECT_EQ(
        consultar(QStringLiteral(
            "select situacao from norva_pcp.item_tabela_pcp where id_item_tabela_pcp = 10041")),
        QStringLiteral("A"));
}

TEST_F(Ciclo, SugerePesoPadraoGivesTheStandardNetWeightOrZero) {
    EXPECT_EQ(ciclo->SugerePesoPadrao(QStringLiteral("100104")), 10);
    // An unknown product gives 0 and no error, so a caller cannot tell it from a product without a
    // standard weight by the result alone.
    EXPECT_EQ(ciclo->SugerePesoPadrao(QStringLiteral("999999")), 0);
    // The code may also come as a numeric value, and 100104.0 has to find the same product as the
    // text does.
    EXPECT_EQ(ciclo->SugerePesoPadrao(db::Variant(100104.0)), 10);
}

} // namespace
