/*
 * Feeds text to TBalanca and checks the reading it keeps: the weight, whether it is stable and
 * whether the last frame was processed. The object carries that reading from one frame to the
 * next, so the order of the frames matters and a refused frame shows as an old value that stays.
 * The stream cutter tests cover the step before, where serial text arriving in pieces is cut into
 * frames. The last tests check the text-to-number functions, whose results depend on a decimal
 * separator shared by the whole process.
 */
#include "devices/balanca.h"
#include "devices/numeric_text.h"
#include "platform/os/format_settings.h"

#include <functional>
#include <gtest/gtest.h>

using devices::TBalanca;

namespace {

// The station's fixed-position set-up of the worked example: stability character at 1,
// six weight digits from 2 with three implied decimals.
void configurarExemplo(TBalanca& b) {
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    // With 1 the character alone decides stability. Tests that set 0 turn this rule off and leave
    // the decision to the count of equal readings.
    b.setUtilizaEstabilizacaoBalanca(1);
}

TEST(TBalanca, WorkedExampleReadsWeightAndStabilityCharacter) {
    TBalanca b;
    configurarExemplo(b);
    // Positions count from 1: the S is at 1, and 012500 at 2 to 7 becomes 12.500 with three
    // decimals.
    b.processarString(QStringLiteral("S012500\n"));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());

    // A character other than S clears only the stable flag; the weight is still read and the frame
    // still counts as processed.
    b.processarString(QStringLiteral("M012500\n"));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());
}

TEST(TBalanca, RepeatedReadingsBecomeStableOnTheThirdEqualFrame) {
    TBalanca b;
    configurarExemplo(b);
    b.setUtilizaEstabilizacaoBalanca(0);
    // Two verifications mean two repeats after the first reading, so the third equal frame is the
    // first stable one. The frames start with M to show that the character plays no part here.
    b.setQuantidadeVerificacoesPeso(2);
    std::vector<bool> estavel;
    for (int i = 0; i < 3; ++i) {
        b.processarString(QStringLiteral("M012500\n"));
        estavel.push_back(b.PesoEstavel());
    }
    EXPECT_EQ(estavel, (std::vector<bool>{false, false, true}));
    b.processarString(QStringLiteral("M012600\n"));
    EXPECT_FALSE(b.PesoEstavel()) << "a new weight starts the count again";
}

// One row of the table below. The frames go through the same object in order and only the state
// after the last one is compared, so in rows about a kept weight the first frame supplies the
// value to keep.
struct CasoFixo {
    const char* nome;
    std::function<void(TBalanca&)> configurar;
    std::vector<QString> frames;
    double peso;
    bool estavel;
    bool processada;
};

// GoogleTest finds this overload by argument lookup and prints the case name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const CasoFixo& caso, std::ostream* os) {
    *os << caso.nome;
}

class FixedPositionFrames : public ::testing::TestWithParam<CasoFixo> {};

TEST_P(FixedPositionFrames, GiveTheExpectedReading) {
    const CasoFixo& c = GetParam();
    TBalanca b;
    configurarExemplo(b);
    // Runs after the example set-up, so a row states only what differs from it. An empty
    // std::function throws when called, hence the test before the call.
    if (c.configurar)
        c.configurar(b);
    for (const QString& f : c.frames)
        b.processarString(f);
    EXPECT_DOUBLE_EQ(b.Peso(), c.peso);
    EXPECT_EQ(b.PesoEstavel(), c.estavel);
    EXPECT_EQ(b.StringProcessada(), c.processada);
}

const auto semConfiguracao = std::function<void(TBalanca&)>{};

// Two kinds of refusal differ in what they leave behind. A frame of the wrong length, 17
// characters where 18 are set, is ignored whole: its M does not clear the stable flag and it is
// not processed. A bad weight field keeps only the weight: M01A500 leaves 12.5 but still makes the
// reading unstable and processed. Line breaks are left out before positions are counted, so a
// leading CR LF does not shift the fields.
INSTANTIATE_TEST_SUITE_P(
    TBalanca, FixedPositionFrames,
    ::testing::Values(
        CasoFixo{"FrameOfWrongLengthKeepsPreviousReading",
                 [](TBalanca& b) { b.setTamanhoBuffer(18); },
                 {QStringLiteral("S012500           "), QStringLiteral("M099999          ")},
                 12.5,
                 true,
                 false},
        CasoFixo{"CommaAndPointAreSeparatorsOnce",
                 [](TBalanca& b) {
                     // The width counts separators as well as digits: 1.234,5 is seven characters,
                     // and the example's six would cut off the last digit.
                     b.setTamanhoPeso(7);
                     b.setCasasDecimaisPeso(1);
                 },
                 {QStringLiteral("S1.234,5")},
                 1234.5,
                 true,
                 true},
        CasoFixo{"LeadingMinusKeepsPreviousWeight",
                 semConfiguracao,
                 {QStringLiteral("S012500"), QStringLiteral("S-12500")},
                 12.5,
                 true,
                 true},
        CasoFixo{"LetterInFieldKeepsPreviousWeight",
                 semConfiguracao,
                 {QStringLiteral("S012500"), QStringLiteral("M01A500")},
                 12.5,
                 false,
                 true},
        CasoFixo{"SecondPointDoesNotConvertWithDecimalComma",
                 semConfiguracao,
                 {QStringLiteral("S003000"), QStringLiteral("S1.2.30")},
                 3.0,
                 true,
                 true},
        CasoFixo{"BlanksAroundDigitsAreAccepted",
                 semConfiguracao,
                 {QStringLiteral("S  2500\r\n")},
                 2.5,
                 true,
                 true},
        CasoFixo{"BlankInsideDigitsIsNotANumber",
                 semConfiguracao,
                 {QStringLiteral("S004000"), QStringLiteral("S01 500")},
                 4.0,
                 true,
                 true},
        CasoFixo{"LineBreaksDoNotCountForPositions",
                 semConfiguracao,
                 {QStringLiteral("\r\nS012500\r\n")},
                 12.5,
                 true,
                 true},
        CasoFixo{"EmptyFrameKeepsPreviousWeight",
                 semConfiguracao,
                 {QStringLiteral("S001000"), QString()},
                 1.0,
                 false,
                 true},
        CasoFixo{"NeverStableWithoutEitherRule",
                 [](TBalanca& b) {
                     // With the character rule and the count both off, even three equal frames
                     // marked S stay unstable.
                     b.setUtilizaEstabilizacaoBalanca(0);
                     b.setQuantidadeVerificacoesPeso(0);
                 },
                 {QStringLiteral("S012500"), QStringLiteral("S012500"), QStringLiteral("S012500")},
                 12.5,
                 false,
                 true},
        CasoFixo{"Prt1ProtocolIsAlwaysStable",
                 [](TBalanca& b) {
                     // Both other rules are off and the frame carries M, so the stable result can
                     // come only from the protocol flag.
                     b.setUtilizaEstabilizacaoBalanca(0);
                     b.setQuantidadeVerificacoesPeso(0);
                     b.setUtilizaProtocoloPrt1(true);
                 },
                 {QStringLiteral("M012500")},
                 12.5,
                 true,
                 true},
        CasoFixo{"OtherStabilityModeIsNeverStable",
                 [](TBalanca& b) { b.setUtilizaEstabilizacaoBalanca(2); },
                 {QStringLiteral("S012500"), QStringLiteral("S012500")},
                 12.5,
                 false,
                 true},
        CasoFixo{"NoDecimalsConfiguredReadsWholeNumber",
                 [](TBalanca& b) { b.setCasasDecimaisPeso(0); },
                 {QStringLiteral("S000750")},
                 750.0,
                 true,
                 true}),
    [](const auto& info) { return std::string(info.param.nome); });

// Here the frame starts with a weighing number of varying length, and the weight position is
// worked out from it on each change.
TEST(TBalanca, SequenceModeStartsANewWeighingWhenTheNumberChanges) {
    TBalanca b;
    b.setFormaEnvioPeso(1);
    b.setPosicaoInicioIndicadorPesagem(1);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);

    // The number and its blank take three characters, so the weight starts at 1 + 3 = 4. The
    // number is new, so this frame only resets the weight to zero; 001250 is taken as 12.50 when
    // the same frame comes again.
    b.processarString(QStringLiteral("17 001250\r\n"));
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0) << "a new weighing begins at zero";
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());
    EXPECT_EQ(b.TamanhoIndicadorPesagem(), 3);
    EXPECT_EQ(b.PosicaoInicioPeso(), 4);

    b.processarString(QStringLiteral("17 001250\r\n"));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_TRUE(b.PesoEstavel()) << "in this mode every reading counts as stable";

    // The number is now one digit longer and the weight field has to move with it: read from
    // position 4 it would be " 00050" and give 0.5 instead of 5.0. The last weight of the old
    // number moves to PesoAnterior.
    b.processarString(QStringLiteral("123 000500\r\n"));
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0);
    EXPECT_DOUBLE_EQ(b.PesoAnterior(), 12.5);
    b.processarString(QStringLiteral("123 000500\r\n"));
    EXPECT_DOUBLE_EQ(b.Peso(), 5.0);
}

// The decimal point is part of the text in this protocol, so no weight position, width or decimals
// are set.
TEST(TBalanca, BracketedModeNeedsThreeEqualFramesAndHonoursTheUnstableMark) {
    TBalanca b;
    b.setProtocoloCapturaPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);

    std::vector<bool> processada;
    for (int i = 0; i < 3; ++i) {
        b.processarString(QStringLiteral("[12.50]\r\n"));
        processada.push_back(b.StringProcessada());
    }
    EXPECT_EQ(processada, (std::vector<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_TRUE(b.PesoEstavel());

    // The U after the bracket marks the reading as unstable, but three equal frames still deliver
    // its weight.
    for (int i = 0; i < 3; ++i)
        b.processarString(QStringLiteral("[U13.00]"));
    EXPECT_DOUBLE_EQ(b.Peso(), 13.0);
    EXPECT_FALSE(b.PesoEstavel());

    for (int i = 0; i < 3; ++i)
        b.processarString(QStringLiteral("[-0.40]"));
    EXPECT_DOUBLE_EQ(b.Peso(), -0.4) << "the bracketed protocol carries its own sign";
    EXPECT_TRUE(b.PesoEstavel());
}

// The four frames break the form in different ways: a second opening bracket, a second point, a U
// after a digit and a doubled U. Each gets a fresh object so that no count carries over.
TEST(TBalanca, BracketedModeRejectsMalformedFramesKeepingThePreviousReading) {
    for (const QString& frame : {QStringLiteral("[[12.50]"), QStringLiteral("[12.5.0]"),
                                 QStringLiteral("[1U2.50]"), QStringLiteral("[UU2.50]")}) {
        TBalanca b;
        b.setProtocoloCapturaPeso(2);
        b.setUtilizaEstabilizacaoBalanca(1);
        for (int i = 0; i < 4; ++i)
            b.processarString(QStringLiteral("[7.00]"));
        ASSERT_DOUBLE_EQ(b.Peso(), 7.0);
        // Taken before the malformed frame, because this is the value the weight is expected to
        // have after it.
        const double anterior = b.PesoAnterior();
        b.processarString(frame);
        EXPECT_DOUBLE_EQ(b.Peso(), anterior) << frame.toStdString();
        EXPECT_FALSE(b.StringProcessada()) << frame.toStdString();
    }
}

TEST(TBalanca, StreamCutterTakesTheFrameAfterTheStartCharacter) {
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(8);
    QString frame = QStringLiteral("untouched");

    // With fewer than eight characters held, the cutter returns without touching the caller's
    // frame, so a caller must not take an unchanged frame for a new one.
    b.geraStringLeitura(QStringLiteral("xy"), frame);
    EXPECT_EQ(frame, QStringLiteral("untouched")) << "fewer characters than a frame";

    b.geraStringLeitura(QStringLiteral("z\x02S0125"), frame);
    EXPECT_EQ(frame, QString()) << "start found, frame incomplete";
    EXPECT_EQ(b.StringSerial(), QStringLiteral("\x02S0125"))
        << "garbage before the start is dropped";

    // The three new characters before the second start character complete the eight of S012500 and
    // CR. The start character is not part of the frame, and what follows it stays for the next
    // call.
    b.geraStringLeitura(QStringLiteral("00\r\x02S0"), frame);
    EXPECT_EQ(frame, QStringLiteral("S012500\r"));
    EXPECT_EQ(b.StringSerial(), QStringLiteral("\x02S0"));
}

TEST(TBalanca, StreamCutterWithoutStartCharacterKeepsTheLast200Characters) {
    TBalanca b;
    b.setCaracterInicioString(2);
    QString frame;
    QString enviado;
    for (int i = 0; i < 10; ++i) {
        const QString bloco = QStringLiteral("%1").arg(i).repeated(60);
        enviado += bloco;
        b.geraStringLeitura(bloco, frame);
        EXPECT_TRUE(frame.isEmpty());
        EXPECT_LE(b.StringSerial().size(), TBalanca::TamanhoMaximoBuffer);
    }
    // Of the 600 characters sent, the last 200 remain: 20 sixes, then 60 each of 7, 8 and 9.
    EXPECT_EQ(b.StringSerial(), enviado.right(200));
}

TEST(TBalanca, StreamCutterDefaultFrameIs25CharactersAndWaitsForTheRest) {
    TBalanca b;
    b.setCaracterInicioString(2);
    QString frame = QStringLiteral("x");
    const QString corpo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The 34 characters held exceed a frame's 25, yet only ten follow the start character, so the
    // total length alone does not release a frame.
    b.geraStringLeitura(QStringLiteral("garbage-garbage-garbage\x02") + corpo.left(10), frame);
    EXPECT_TRUE(frame.isEmpty());
    EXPECT_EQ(b.StringSerial(), QStringLiteral("\x02") + corpo.left(10));
    b.geraStringLeitura(corpo.mid(10), frame);
    EXPECT_EQ(frame, corpo);
    EXPECT_TRUE(b.StringSerial().isEmpty());
}

TEST(NumericText, SomenteNumerosKeepsOnlyDigits) {
    // The last character is an Arabic-Indic three, a digit in Unicode that is dropped because only
    // 0 to 9 count.
    EXPECT_EQ(devices::SomenteNumeros(QStringLiteral("a1-2.3,4 5é٣")), QStringLiteral("12345"));
    EXPECT_EQ(devices::SomenteNumeros(QString()), QString());
}

TEST(NumericText, TextoParaRealDropsThousandPointsWithDecimalComma) {
    // The values below hold only with a decimal comma: the point in 1.234 is then dropped, giving
    // 1234. The second argument is the result for text that is not a number, the empty string
    // included.
    ASSERT_EQ(platform::formatSettings().decimalSeparator, u',');
    EXPECT_DOUBLE_EQ(devices::TextoParaReal(QStringLiteral("1.234"), 0), 1234.0);
    EXPECT_DOUBLE_EQ(devices::TextoParaReal(QStringLiteral("1.234,5"), 0), 1234.5);
    EXPECT_DOUBLE_EQ(devices::TextoParaReal(QStringLiteral("0000012345"), 0), 12345.0);
    EXPECT_DOUBLE_EQ(devices::TextoParaReal(QStringLiteral("12a"), 7), 7.0);
    EXPECT_DOUBLE_EQ(devices::TextoParaReal(QString(), -1), -1.0);
}

TEST(NumericText, TextoParaRealConvertsDigitsWithADecimalPointToo) {
    auto& settings = platform::formatSettings();
    const QChar antes = settings.decimalSeparator;
    settings.decimalSeparator = u'.';
    const double inteiro = devices::TextoParaReal(QStringLiteral("0000012345"), 0);
    const double decimal = devices::TextoParaReal(QStringLiteral("1.5"), 0);
    // Put back before the checks, since the setting is shared and other tests here expect the
    // comma.
    settings.decimalSeparator = antes;
    EXPECT_DOUBLE_EQ(inteiro, 12345.0);
    EXPECT_DOUBLE_EQ(decimal, 1.5);
}

} // namespace
