/*
 * Checks how a MessageFramer turns a byte stream, cut at arbitrary places, into whole messages.
 * Bytes go in through receber, which hands back the messages finished by that read and a count of
 * dropped bytes; the unfinished rest stays inside the framer for the next read. expirar stands for
 * the time limit on that rest: it takes it out and also ends a drop in progress. The second
 * constructor argument is the length limit that starts a drop.
 */
#include "devices/message_framer.h"

#include <gtest/gtest.h>

namespace {

using devices::MessageFramer;
using Terminador = MessageFramer::Terminador;

struct Caso {
    const char* nome;
    Terminador terminador;
    QList<QByteArray> leituras;
    QList<QByteArray> mensagens;
    // What expirar must hand back once the reads are used up; empty when the last read ended on a
    // message boundary.
    QByteArray parcial;
};

// What a controller's socket delivers, read by read, and the messages that come out.
TEST(MessageFramer, CutsTheStreamIntoWholeMessages) {
    // The case with a NUL gives its length, 6 + 6 = 12 bytes, because a plain literal would end at
    // the NUL. Its text is split in two so that the hex escape does not take in the digits after
    // it.
    const Caso casos[] = {
        {"one reading, one write",
         Terminador::LetraG,
         {"0001001023000000011R1 03%25900g"},
         {"0001001023000000011R1 03%25900g"},
         ""},
        {"two readings in one write",
         Terminador::LetraG,
         {"0001001023000000011R1 03%25900g0001001023000000012R1 03%25000g"},
         {"0001001023000000011R1 03%25900g", "0001001023000000012R1 03%25000g"},
         ""},
        {"a reading split over three reads",
         Terminador::LetraG,
         {"0001001023", "000000011R1 03%25", "900g"},
         {"0001001023000000011R1 03%25900g"},
         ""},
        {"line breaks between readings are not part of them",
         Terminador::LetraG,
         {"\r\n0001001023000000011R1 03%25900g\r\n"},
         {"0001001023000000011R1 03%25900g"},
         ""},
        {"noise ending in g is a message of its own",
         Terminador::LetraG,
         {"' or '1'='1g0001001023000000011R1 03%25900g"},
         {"' or '1'='1g", "0001001023000000011R1 03%25900g"},
         ""},
        {"a NUL and a Latin-1 byte stay in the message",
         Terminador::LetraG,
         {QByteArray("00010\x00"
                     "1023\xe9g",
                     12)},
         {QByteArray("00010\x00"
                     "1023\xe9g",
                     12)},
         ""},
        {"the unfinished rest waits",
         Terminador::LetraG,
         {"0001001023000000011R1 03%25900g000100"},
         {"0001001023000000011R1 03%25900g"},
         "000100"},
        {"CR LF ends an Aplipack message",
         Terminador::FimDeLinha,
         {"P:A000005;000123010;01.50\r\nP:A000006;000123010;01.50\r\n"},
         {"P:A000005;000123010;01.50", "P:A000006;000123010;01.50"},
         ""},
        {"a bare LF or CR ends one too; empty lines give nothing",
         Terminador::FimDeLinha,
         {"P:A\n\r\n\nP:B\rP:C"},
         {"P:A", "P:B"},
         "P:C"},
    };
    for (const Caso& caso : casos) {
        MessageFramer f(caso.terminador, 256);
        QList<QByteArray> obtidas;
        for (const QByteArray& leitura : caso.leituras) {
            const MessageFramer::Resultado r = f.receber(leitura);
            // Skipped line breaks and empty lines do not count as dropped bytes, so this holds for
            // those cases too.
            EXPECT_EQ(r.descartados, 0) << caso.nome;
            obtidas += r.mensagens;
        }
        EXPECT_EQ(obtidas, caso.mensagens) << caso.nome;
        // In the last case P:C has no line end yet, so it comes out here and not among the
        // messages.
        EXPECT_EQ(f.expirar(), caso.parcial) << caso.nome;
        EXPECT_FALSE(f.temParcial()) << caso.nome;
    }
}

// A line that never ends is dropped up to its end, and what follows it is read again.
TEST(MessageFramer, DropsOverLongInputUpToItsEnd) {
    MessageFramer f(Terminador::LetraG, 256);
    // 1,048,576 bytes against a limit of 256, in a single read; the whole read is reported as
    // dropped at once.
    const QByteArray ruido(1 << 20, 'x');
    MessageFramer::Resultado r = f.receber(ruido);
    EXPECT_TRUE(r.mensagens.isEmpty());
    EXPECT_EQ(r.descartados, ruido.size());
    EXPECT_TRUE(f.temParcial()) << "the drop goes on until an end or the time limit";

    r = f.receber("xxxg0001001023000000011R1 03%25900g");
    EXPECT_EQ(r.mensagens, QList<QByteArray>{"0001001023000000011R1 03%25900g"});
    // Three x and the g that ends the over-long line: the terminator belongs to the drop, and the
    // next message starts right after it.
    EXPECT_EQ(r.descartados, 4);
}

// The time limit of a partial message ends a drop too: the next message is whole.
TEST(MessageFramer, ExpiringEndsADrop) {
    MessageFramer f(Terminador::FimDeLinha, 16);
    EXPECT_EQ(f.receber(QByteArray(40, 'z')).descartados, 40);
    // The 40 bytes were already counted as dropped, so there is no partial text to hand back.
    EXPECT_EQ(f.expirar(), QByteArray());
    EXPECT_EQ(f.receber("P:A000005\r\n").mensagens, QList<QByteArray>{"P:A000005"});
}

} // namespace
