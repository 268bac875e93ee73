/*
 * Runs a headless station as a real process, feeds it three boxes through the simulated
 * controller, stops it with a signal and checks what it wrote. The fixture seeds the day's rows
 * before the station starts, because the expected counts build on them. Each test then starts the
 * line, sends the same three boxes, waits for their journal lines and stops the host before it
 * checks exact contents. Output collects in the base fixture's text buffer, so every search sees
 * all that was printed since the start. One test checks the text form against the database, the
 * other the JSON form.
 */
#include "headless_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using headless_tests::caixaBoa;
using headless_tests::HeadlessLinha;

const QString kOk = QStringLiteral("200: Transação OK");

// The journal of a headless station: a line per box and per stop, the day's counts kept from
// the boxes' results, in text and as JSON.
class Diario : public HeadlessLinha {
protected:
    // The base set-up comes first because the statements here need the test's database. The
    // station is not started here: each test picks its own log format, and the seeded rows must
    // already exist by then.
    void SetUp() override {
        HeadlessLinha::SetUp();
        ASSERT_NO_FATAL_FAILURE(etiquetasEmArquivo());
        // Rows of the day written before the station started: the counts begin with them.
        exec(QStringLiteral(
            "insert into norva_pcp.producao_automatica (id_producao_automatica, "
            "id_linha_producao, data_criacao, mensagem_erro) values "
            "(900001, 3, localtimestamp(0), 'Gerado Lote Entrada'), "
            "(900002, 3, localtimestamp(0), 'ERROR_0020: Caixa selecionada para amostra.')"));
    }

    // A booked box, one under the weight limit and one whose pre-label does not exist.
    void caixasMisturadas() {
        // Each call waits for the controller's answer before the next box goes out, so the journal
        // lines can be checked by index: 0 booked, 1 too light (9000 g), 2 unknown pre-label.
        ASSERT_EQ(caixa(caixaBoa(3000000046)), kOk) << saida().toStdString();
        ASSERT_TRUE(
            caixa(caixaBoa(3000000047, 9000)).startsWith(QStringLiteral("400: ERROR_0008")));
        ASSERT_TRUE(caixa(caixaBoa(3099999999)).startsWith(QStringLiteral("400: ERROR_0004")));
    }

    // The condition is pasted as SQL after the last "and". The count stays text, so it can go
    // straight into an expected journal line.
    QString doDia(const QString& condicao) {
        return scalar(QStringLiteral("select count(*) from norva_pcp.producao_automatica "
                                     "where data_criacao::date = current_date "
                                     "and id_linha_producao = 3 and ") +
                      condicao);
    }

    // On Unix terminate() sends SIGTERM, which is signal 15, the number the stop line must show.
    // The last read collects what the host printed while it was ending.
    void pararPorSinal() {
        host.terminate();
        ASSERT_TRUE(host.waitForFinished(30000));
        saida();
    }

    // Matches anywhere in a line, since a timestamp comes before the text. While the host runs,
    // the last piece may be an incomplete line, so exact checks belong after the stop.
    QStringList linhasCom(const QString& comeco) {
        QStringList achadas;
        for (const QString& l : saida().split(u'\n'))
            if (l.contains(comeco))
                achadas << l;
        return achadas;
    }
};

TEST_F(Diario, WritesALinePerBoxAndPerStopWithTheDaysCountsFromTheResults) {
    ASSERT_NO_FATAL_FAILURE(iniciarLinha());
    // One of each: the two seeded rows.
    EXPECT_TRUE(saida().contains(QStringLiteral(": 1 registradas, 1 rejeitadas")))
        << saida().toStdString();
    ASSERT_NO_FATAL_FAILURE(caixasMisturadas());
    // The controller's answer does not prove that the host's output has arrived here, so the lines
    // are awaited separately.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return linhasCom(QStringLiteral(" caixa linha=")).size() >= 3; }, 10000))
        << saida().toStdString();
    ASSERT_NO_FATAL_FAILURE(pararPorSinal());

    const QStringList caixas = linhasCom(QStringLiteral(" caixa linha="));
    ASSERT_EQ(caixas.size(), 3) << saida().toStdString();
    const QRegularExpression carimbo(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )"));
    for (const QString& l : caixas)
        EXPECT_TRUE(carimbo.match(l).hasMatch()) << l.toStdString();

    // Box number and net weight are read back through the pre-label's row, so the test fixes
    // neither the numbering nor the tare.
    const QString numero =
        scalar(QStringLiteral("select le.numero_caixa from norva_pcp.lote_entrada le join "
                              "norva_pcp.producao_automatica pa using (id_lote_entrada) "
                              "where pa.id_pre_etiqueta = 3000000046"));
    const double liquido =
        scalar(QStringLiteral("select le.peso from norva_pcp.lote_entrada le join "
                              "norva_pcp.producao_automatica pa using (id_lote_entrada) "
                              "where pa.id_pre_etiqueta = 3000000046"))
            .toDouble();
    ASSERT_FALSE(numero.isEmpty());
    // The seeded booking plus this box gives 2 booked; the rejected count is still the seeded 1.
    EXPECT_TRUE(caixas[0].endsWith(
        QStringLiteral(" caixa linha=3 pre_etiqueta=3000000046 produto=100102 peso_liquido=%1 "
                       "resultado=registrada codigo=0000 texto=\"Gerado Lote Entrada\" "
                       "numero_caixa=%2 etiqueta=impressa registradas_dia=2 rejeitadas_dia=1")
            .arg(QString::number(liquido, 'f', 3), numero)))
        << caixas[0].toStdString();
    // The same tare comes off the light box: 9 kg read.
    const double tara = 25.9 - liquido;
    // With a net weight of 25.4 for the first box, for example, the tare would be 0.5 and 8.500 is
    // expected here. A rejected box has no number, hence the dash.
    EXPECT_TRUE(caixas[1].contains(
        QStringLiteral(" caixa linha=3 pre_etiqueta=3000000047 produto=100102 peso_liquido=%1 "
                       "resultado=rejeitada codigo=0008 "
                       "texto=\"ERROR_0008: Peso abaixo do permitido\" numero_caixa=- ")
            .arg(QString::number(9.0 - tara, 'f', 3))))
        << caixas[1].toStdString();
    EXPECT_TRUE(caixas[2].contains(QStringLiteral(" pre_etiqueta=3099999999 ")))
        << caixas[2].toStdString();
    EXPECT_TRUE(caixas[2].contains(QStringLiteral(" codigo=0004 ")));

    // The counts after the last box are the production log's.
    const QString registradas = doDia(QStringLiteral("mensagem_erro = 'Gerado Lote Entrada'"));
    const QString rejeitadas = doDia(QStringLiteral("mensagem_erro <> 'Gerado Lote Entrada'"));
    // Two seeded rows plus three boxes. A row with a null message would match neither condition
    // and make the sum fall short.
    EXPECT_EQ(registradas.toInt() + rejeitadas.toInt(), 5);
    EXPECT_TRUE(caixas[2].endsWith(
        QStringLiteral(" registradas_dia=%1 rejeitadas_dia=%2").arg(registradas, rejeitadas)))
        << caixas[2].toStdString();

    // The pattern wants the word alone after the milliseconds, so exactly one start line was
    // written.
    EXPECT_EQ(saida().count(QRegularExpression(QStringLiteral(R"(:\d\d\.\d{3} inicio\n)"))), 1)
        << saida().toStdString();
    const QStringList paradas = linhasCom(QStringLiteral(" parada motivo="));
    ASSERT_EQ(paradas.size(), 1) << saida().toStdString();
    EXPECT_TRUE(paradas[0].endsWith(QStringLiteral(" parada motivo=\"sinal 15\"")))
        << paradas[0].toStdString();
}

TEST_F(Diario, JsonWritesEveryLineOfTheProcessAsOneObject) {
    ASSERT_NO_FATAL_FAILURE(iniciarLinha({"--log-format", "json"}));
    ASSERT_NO_FATAL_FAILURE(caixasMisturadas());
    // The closing quote in the pattern keeps keys such as "box_number" from being counted.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return saida().count(QStringLiteral("\"box\"")) >= 3; }, 10000))
        << saida().toStdString();
    ASSERT_NO_FATAL_FAILURE(pararPorSinal());
    const QString erros = QString::fromUtf8(host.readAllStandardError());

    QList<QJsonObject> caixas;
    QList<QJsonObject> paradas;
    // Standard error may begin with what Qt said before the library was loaded.
    QStringList linhas = saida().split(u'\n', Qt::SkipEmptyParts);
    // Stays true from the first line that begins with a brace: from there on plain text on
    // standard error fails the test too. Standard output gets no such allowance.
    bool carregada = false;
    for (const QString& l : erros.split(u'\n', Qt::SkipEmptyParts)) {
        carregada = carregada || l.startsWith(u'{');
        if (carregada)
            linhas << l;
    }
    for (const QString& l : linhas) {
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(l.toUtf8(), &erro);
        ASSERT_TRUE(doc.isObject()) << "not a JSON object: " << l.toStdString();
        const QJsonObject o = doc.object();
        EXPECT_TRUE(o.contains(QStringLiteral("time")) && o.contains(QStringLiteral("level")))
            << l.toStdString();
        if (o.value(QStringLiteral("event")) == QStringLiteral("box"))
            caixas << o;
        if (o.value(QStringLiteral("event")) == QStringLiteral("stop"))
            paradas << o;
    }
    ASSERT_EQ(caixas.size(), 3);
    EXPECT_EQ(caixas[0].value(QStringLiteral("booked")).toBool(), true);
    // toString() gives an empty string for a JSON number, so this also checks that the pre-label
    // is written as a string.
    EXPECT_EQ(caixas[0].value(QStringLiteral("pre_label")).toString(),
              QStringLiteral("3000000046"));
    EXPECT_EQ(caixas[0].value(QStringLiteral("line")).toDouble(), 3);
    EXPECT_EQ(caixas[0].value(QStringLiteral("label")).toString(), QStringLiteral("impressa"));
    EXPECT_FALSE(caixas[0].value(QStringLiteral("box_number")).toString().isEmpty());
    EXPECT_EQ(caixas[1].value(QStringLiteral("booked")).toBool(), false);
    EXPECT_EQ(caixas[1].value(QStringLiteral("code")).toString(), QStringLiteral("0008"));
    // 9 kg read less the tare. A missing value would read as 0 and fail.
    EXPECT_GT(caixas[1].value(QStringLiteral("net_weight_kg")).toDouble(), 8.0);
    EXPECT_EQ(caixas[1].value(QStringLiteral("text")).toString(),
              QStringLiteral("ERROR_0008: Peso abaixo do permitido"));
    // Still 2 after two rejections: the seeded booking and the first box.
    EXPECT_EQ(caixas[2].value(QStringLiteral("day_booked")).toInt(), 2);
    ASSERT_EQ(paradas.size(), 1);
    EXPECT_EQ(paradas[0].value(QStringLiteral("reason")).toString(), QStringLiteral("sinal 15"));
}

} // namespace
