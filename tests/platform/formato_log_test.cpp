/*
 * Checks how one log entry becomes bytes and how a descriptor is recognised as the journal's. The
 * formatter gets a fixed time, so whole lines can be compared. The journal test works on the
 * process environment, which it puts back at the end.
 */
#include "platform/log/formato_log.h"

#include <QJsonDocument>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::log;

namespace {
const QDateTime kQuando(QDate(2026, 12, 15), QTime(8, 9, 4, 394));
}

TEST(FormatoLog, TextIsOneStampedLineAndJsonOneObject) {
    // The pair \r\n gives one space, and a lone \r or \n gives one each, so the entry stays on one
    // line.
    EXPECT_EQ(linha(Formato::Texto, Nivel::Informacao, kQuando, QStringLiteral("a\r\nb\rc\nd"), {},
                    false),
              QByteArray("2026-12-15 08:09:04.394 a b c d\n"));
    // The last argument puts the level in front as a number: "<4>" here, "<3>" for the error
    // below.
    EXPECT_EQ(linha(Formato::Texto, Nivel::Aviso, kQuando, QStringLiteral("x"), {}, true),
              QByteArray("<4>2026-12-15 08:09:04.394 x\n"));

    QJsonObject objeto;
    objeto.insert(QStringLiteral("event"), QStringLiteral("box"));
    objeto.insert(QStringLiteral("text"), QStringLiteral("linha\nquebrada \"e\" <b>"));
    const QByteArray json = linha(Formato::Json, Nivel::Erro, kQuando, {}, objeto, true);
    ASSERT_TRUE(json.startsWith("<3>{"));
    ASSERT_TRUE(json.endsWith("}\n"));
    // The line break inside "text" is escaped, so the only raw one ends the entry.
    EXPECT_EQ(json.count('\n'), 1);
    // mid(3) skips "<3>", which is not part of the JSON.
    const QJsonObject lido = QJsonDocument::fromJson(json.mid(3)).object();
    EXPECT_EQ(lido.value(QStringLiteral("level")).toString(), QStringLiteral("error"));
    EXPECT_EQ(lido.value(QStringLiteral("time")).toString(),
              QStringLiteral("2026-12-15T08:09:04.394"));
    EXPECT_EQ(lido.value(QStringLiteral("text")), objeto.value(QStringLiteral("text")));
}

TEST(FormatoLog, TheJournalIsTheStreamJournalStreamNames) {
    QTemporaryFile arquivo;
    ASSERT_TRUE(arquivo.open());
    struct stat info {};
    ASSERT_EQ(::fstat(arquivo.handle(), &info), 0);
    const QByteArray anterior = qgetenv("JOURNAL_STREAM");
    qputenv("JOURNAL_STREAM", QByteArray::number(qulonglong(info.st_dev)) + ':' +
                                  QByteArray::number(qulonglong(info.st_ino)));
    EXPECT_TRUE(ligadoAoJournal(arquivo.handle()));
    EXPECT_FALSE(ligadoAoJournal(-1));
    // Right device, wrong inode: both numbers have to match.
    qputenv("JOURNAL_STREAM", QByteArray::number(qulonglong(info.st_dev)) + ":1");
    EXPECT_FALSE(ligadoAoJournal(arquivo.handle()));
    qputenv("JOURNAL_STREAM", "garbage");
    EXPECT_FALSE(ligadoAoJournal(arquivo.handle()));
    qunsetenv("JOURNAL_STREAM");
    EXPECT_FALSE(ligadoAoJournal(arquivo.handle()));
    // qgetenv gives an empty array for an unset variable too, so in that case it stays unset.
    if (!anterior.isEmpty())
        qputenv("JOURNAL_STREAM", anterior);
}
