/*
 * Checks how box results are counted and written to the journal. A message text gives a four-digit
 * code, the code decides whether a box was registered or rejected, and ContagemCaixas adds the
 * result to the totals of the day and of the shift, each restarting at its own boundary. The
 * journal tests then check the text line and the JSON object made from one result and from one
 * device event.
 */
#include "station/acompanhamento/contagem_caixas.h"
#include "station/acompanhamento/diario.h"

#include <gtest/gtest.h>

using namespace station;

namespace {

// Code and outcome are derived from the text by codigoDaMensagem, so a change there also moves the
// counting tests: kGerado gives "0000" and a registered box, kLeve gives "0008" and a rejected
// one.
ResultadoCaixa caixa(const QString& texto, const QDateTime& quando) {
    ResultadoCaixa r;
    r.texto = texto;
    r.codigo = codigoDaMensagem(texto);
    r.registrada = r.codigo == QStringLiteral("0000");
    r.quando = quando;
    return r;
}

const QString kGerado = QStringLiteral("Gerado Lote Entrada");
const QString kAmostra = QStringLiteral("ERROR_0020: Caixa selecionada para amostra.");
const QString kLeve = QStringLiteral("ERROR_0008: Peso abaixo do permitido");

} // namespace

TEST(CodigoDaMensagem, TakesTheCodeAsTheGridDoes) {
    // Blanks around the message do not matter, but the code must be four digits: "ERROR_00x5"
    // gives no code, and neither does a text of another form such as "Parado".
    const struct {
        QString mensagem;
        QString codigo;
    } casos[] = {
        {kGerado, QStringLiteral("0000")},
        {QStringLiteral("  Gerado Lote Entrada "), QStringLiteral("0000")},
        {kLeve, QStringLiteral("0008")},
        {QStringLiteral("ERROR_9999: Erro geral: sem conexão"), QStringLiteral("9999")},
        {QStringLiteral("\tERROR_0005: Código"), QStringLiteral("0005")},
        {QStringLiteral("ERROR_00x5: ?"), QString()},
        {QString(), QString()},
        {QStringLiteral("Parado"), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codigoDaMensagem(c.mensagem), c.codigo) << c.mensagem.toStdString();
}

TEST(ContagemCaixas, AddsEachResultToTheDayAndShiftAndStartsOverAtTheirEnds) {
    // A setting that does not read gives the default shifts (06:00, 14:00, 22:00).
    EXPECT_EQ(iniciosTurno(QStringLiteral("06:00;x")),
              iniciosTurno(QStringLiteral("06:00-14:00;14:00-22:00;22:00-06:00")));
    ContagemCaixas contagem(
        iniciosTurno(QStringLiteral("A=06:00-14:00;B=14:00-22:00;C=22:00-06:00")));
    const QDate dia(2026, 12, 15);
    // These stand for counts already made before the start: 12 boxes in the day, 3 of them in the
    // shift that holds 13:00.
    TotaisCaixas lidos;
    lidos.contar(kGerado, 10);
    lidos.contar(kAmostra, 2);
    TotaisCaixas doTurno;
    doTurno.contar(kGerado, 3);
    contagem.iniciarDia(dia, lidos, doTurno, QDateTime(dia, QTime(13, 0)));
    EXPECT_EQ(contagem.inicioTurno(), QDateTime(dia, QTime(6, 0)));

    contagem.registrar(caixa(kLeve, QDateTime(dia, QTime(13, 30))));
    contagem.registrar(caixa(kAmostra, QDateTime(dia, QTime(13, 31))));
    EXPECT_EQ(contagem.totaisDia().registradas, 10);
    // A sample counts as a rejection too: 2 samples read at the start, 1 light box and 1 more
    // sample make 4 rejected, 3 of them samples.
    EXPECT_EQ(contagem.totaisDia().rejeitadas, 4);
    EXPECT_EQ(contagem.totaisDia().amostras, 3);
    EXPECT_EQ(contagem.totaisDia().rejeitadasPorCodigo.at(QStringLiteral("0008")), 1);
    // The 3 boxes the shift started with plus the 2 just added.
    EXPECT_EQ(contagem.totaisTurno().total(), 5);

    // The next shift starts at zero, the day goes on.
    contagem.registrar(caixa(kGerado, QDateTime(dia, QTime(14, 0))));
    // A box at exactly 14:00 belongs to the shift that begins then, so the start of a shift is
    // inclusive and its end is not.
    EXPECT_EQ(contagem.totaisTurno().registradas, 1);
    EXPECT_EQ(contagem.totaisTurno().rejeitadas, 0);
    EXPECT_EQ(contagem.totaisDia().registradas, 11);

    // The night shift crosses midnight: a new day, the same shift.
    contagem.registrar(caixa(kGerado, QDateTime(dia, QTime(23, 0))));
    contagem.registrar(caixa(kLeve, QDateTime(dia.addDays(1), QTime(1, 0))));
    EXPECT_EQ(contagem.dia(), dia.addDays(1));
    // Only the 01:00 box is in the new day, while the shift also keeps the 23:00 one and its start
    // on the day before.
    EXPECT_EQ(contagem.totaisDia().total(), 1);
    EXPECT_EQ(contagem.totaisTurno().total(), 2);
    EXPECT_EQ(contagem.inicioTurno(), QDateTime(dia, QTime(22, 0)));
}

TEST(ContagemCaixas, WithoutShiftsTheDayIsTheShift) {
    ContagemCaixas contagem;
    const QDate dia(2026, 12, 15);
    contagem.iniciarDia(dia, {}, {}, QDateTime(dia, QTime(9, 0)));
    contagem.registrar(caixa(kGerado, QDateTime(dia, QTime(23, 59))));
    // With no shift list the shift starts at midnight, not at the 09:00 given to iniciarDia.
    EXPECT_EQ(contagem.inicioTurno(), QDateTime(dia, QTime(0, 0)));
    EXPECT_EQ(contagem.totaisTurno().registradas, 1);
}

TEST(Diario, QuotesTextsSoThatALineSplitsIntoItsFields) {
    ResultadoCaixa r = caixa(QStringLiteral("ERROR_9999: Erro geral: \"x\" a\\b"),
                             QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    r.idLinhaProducao = 3;
    r.preEtiqueta = QStringLiteral("3000000046");
    r.pesoLiquido = 25.4;
    // Values that were not set are written as "-", the weight has three decimals, and quotes and
    // backslashes inside a quoted text are escaped, so a space or quote in the message cannot end
    // the field early.
    EXPECT_EQ(textoCaixa(r),
              QStringLiteral("caixa linha=3 pre_etiqueta=3000000046 produto=- "
                             "peso_liquido=25.400 resultado=rejeitada codigo=9999 "
                             "texto=\"ERROR_9999: Erro geral: \\\"x\\\" a\\\\b\" numero_caixa=- "
                             "etiqueta=nenhuma"));
    const QJsonObject o = jsonCaixa(r);
    // The JSON object holds the raw text, without the escapes of the journal line, and the weight
    // as a number.
    EXPECT_EQ(o.value(QStringLiteral("text")).toString(), r.texto);
    EXPECT_EQ(o.value(QStringLiteral("net_weight_kg")).toDouble(), 25.4);

    EventoEstacao caiu;
    caiu.tipo = EventoEstacao::Tipo::DispositivoCaiu;
    caiu.dispositivo = QStringLiteral("ComPortBalanca (/dev/pts/3)");
    caiu.texto = QStringLiteral("No such file");
    caiu.falha = true;
    EXPECT_EQ(textoEvento(caiu), QStringLiteral("dispositivo_caiu dispositivo=\"ComPortBalanca "
                                                "(/dev/pts/3)\" motivo=\"No such file\""));
    // The event has a different name in each output: dispositivo_caiu in the text line,
    // device_down in the JSON. Whoever renames one must check the readers of both.
    EXPECT_EQ(jsonEvento(caiu).value(QStringLiteral("event")).toString(),
              QStringLiteral("device_down"));
    EXPECT_TRUE(eventoDeAviso(caiu));
}
