/*
 * Checks how a PacketSplitter cuts a stream of reads into packets by a start string, a stop
 * string, both or neither. Each test sets the strings, collects the packet signal in a list and
 * then feeds the reads; packets arrive during feed, so the list can be compared without an event
 * loop. The table covers the cutting rules, and the later tests cover the buffer limit and the
 * silence that ends over-long noise.
 */
#include "devices/packet_splitter.h"

#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct CasoPacote {
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* nome;
    QString inicio;
    QString fim;
    bool incluir;
    std::vector<QByteArray> leituras;
    QStringList pacotes;
};

// GoogleTest finds this by the parameter's namespace; without it a failure would print the struct
// as raw bytes.
void PrintTo(const CasoPacote& caso, std::ostream* os) {
    *os << caso.nome;
}

class PacketSplitterCases : public ::testing::TestWithParam<CasoPacote> {};

TEST_P(PacketSplitterCases, CutsTheStream) {
    const CasoPacote& c = GetParam();
    devices::PacketSplitter splitter;
    splitter.setStartString(c.inicio);
    splitter.setStopString(c.fim);
    splitter.setIncludeStrings(c.incluir);
    QStringList recebidos;
    // Connected before the first feed, as packets emitted earlier would be lost.
    QObject::connect(&splitter, &devices::PacketSplitter::packet,
                     [&](const QString& p) { recebidos << p; });
    for (const QByteArray& leitura : c.leituras)
        splitter.feed(leitura);
    EXPECT_EQ(recebidos, c.pacotes);
}

// With only a start string, a packet ends at the next start or at the end of the read: #AB#CD
// gives CD although no third # follows. A start that ends its read waits, so # and then AB give
// one packet and no empty one. Both marks may be split: zz<, <ABC> and > still give ABC.
INSTANTIATE_TEST_SUITE_P(
    PacketSplitter, PacketSplitterCases,
    ::testing::Values(
        CasoPacote{"StartAndStopAreRemoved",
                   "\x02",
                   "\r",
                   false,
                   {"xx\x02"
                    "ABC\rjunk\x02"
                    "DEF\r"},
                   {"ABC", "DEF"}},
        CasoPacote{"StartAndStopAreKeptForTheScale",
                   "\x02",
                   "\r",
                   true,
                   {"\x02"
                    "S012500\r"},
                   {"\x02"
                    "S012500\r"}},
        CasoPacote{"PacketSplitAcrossReads",
                   "\x02",
                   "\r\n",
                   false,
                   {"\x02"
                    "AB",
                    "C\r", "\n"},
                   {"ABC"}},
        CasoPacote{"StartStringCutByARead", "<<", ">>", false, {"zz<", "<ABC>", ">"}, {"ABC"}},
        CasoPacote{"StopOnly", "", "\r", false, {"123\r456", "\r"}, {"123", "456"}},
        CasoPacote{"StartOnlyEndsAtTheNextStart", "#", "", false, {"#AB#CD"}, {"AB", "CD"}},
        CasoPacote{"StartAloneWaitsForItsPacket", "#", "", false, {"#", "AB"}, {"AB"}},
        CasoPacote{"NeitherGivesEveryRead", "", "", false, {"AB", "CD"}, {"AB", "CD"}},
        CasoPacote{"BytesAboveAsciiAreLatin1",
                   "",
                   "\r",
                   false,
                   {"\xe9\xff\r"},
                   {QString::fromLatin1("\xe9\xff")}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(PacketSplitter, BufferStaysBoundedWhenTheStopStringNeverComes) {
    devices::PacketSplitter splitter;
    splitter.setStopString(QStringLiteral("\r"));
    QStringList recebidos;
    QObject::connect(&splitter, &devices::PacketSplitter::packet,
                     [&](const QString& p) { recebidos << p; });
    // 100,000 bytes in all, fed without a pause so that the silence rule does not come into play.
    for (int i = 0; i < 100; ++i)
        splitter.feed(QByteArray(1000, 'x'));
    splitter.feed("END\r");
    // Fatal on a mismatch, because front() below needs an element.
    ASSERT_EQ(recebidos.size(), 1);
    // Bounded between reads: at most the limit plus the read that brought the stop string.
    EXPECT_LE(recebidos.front().size(), devices::PacketSplitter::MaxBuffer + 4);
    // The newest bytes are the ones kept, so the stop string still closes a packet that holds the
    // end of the noise.
    EXPECT_TRUE(recebidos.front().endsWith(QStringLiteral("xEND")));
}

// Noise without a stop string that ends in silence is dropped: the reader's next packet
// arrives alone, not behind the noise.
TEST(PacketSplitter, OverLongNoiseFollowedBySilenceIsDroppedBeforeTheNextPacket) {
    devices::PacketSplitter splitter;
    splitter.setStopString(QStringLiteral("\r"));
    QStringList recebidos;
    QObject::connect(&splitter, &devices::PacketSplitter::packet,
                     [&](const QString& p) { recebidos << p; });
    // 100 bytes over the limit, which is what makes this noise and not a packet still on its way.
    splitter.feed(QByteArray(devices::PacketSplitter::MaxBuffer + 100, 'x'));
    // The 50 ms of margin keep the pause above the threshold even when timers are coarse.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(devices::PacketSplitter::SilenceEndingNoiseMs + 50));
    splitter.feed("ABC\r");
    EXPECT_EQ(recebidos, QStringList{QStringLiteral("ABC")});

    // A short packet cut by a pause is still joined.
    recebidos.clear();
    // The same pause as above, but two bytes are far below the limit, so they are kept and joined
    // with the F.
    splitter.feed("DE");
    std::this_thread::sleep_for(
        std::chrono::milliseconds(devices::PacketSplitter::SilenceEndingNoiseMs + 50));
    splitter.feed("F\r");
    EXPECT_EQ(recebidos, QStringList{QStringLiteral("DEF")});
}

} // namespace
