/*
 * Runs a table of texts through platform::trim and checks what is cut from the ends and what
 * stays.
 */
#include "platform/os/trim.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, DropsEveryCharacterUpToTheBlankFromBothEnds) {
    struct Caso {
        const char* nome;
        QString texto;
        QString esperado;
    };
    const QChar nul(0);
    // The cut is at U+0020: "\x02S012500\x03" loses both end characters, while 0x21, DEL and
    // U+00A0 stay. QString::trimmed would differ, as it drops U+00A0 and keeps \x02.
    const Caso casos[] = {
        {"empty", QString(), QString()},
        {"only controls", QStringLiteral("\x01\x02\x1f \r\n"), QString()},
        {"STX ETX", QStringLiteral("\x02S012500\x03"), QStringLiteral("S012500")},
        {"NUL", nul + QStringLiteral("ab") + nul, QStringLiteral("ab")},
        {"inner controls stay", QStringLiteral(" a\x02 b\t"), QStringLiteral("a\x02 b")},
        {"0x21 is kept", QStringLiteral("!x!"), QStringLiteral("!x!")},
        {"DEL is kept", QStringLiteral("\x7fx\x7f"), QStringLiteral("\x7fx\x7f")},
        {"no-break space is kept", QStringLiteral("\u00a0x\u00a0"),
         QStringLiteral("\u00a0x\u00a0")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(platform::trim(caso.texto), caso.esperado);
    }
}

} // namespace
