/*
 * Checks where operator messages go while no sink is installed: to the Qt log, under their own
 * category. The test swaps in a log handler, sends two warnings through the services and compares
 * the captured lines.
 */
#include "platform/messages/operator_messages.h"
#include "support/test_database.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// At file level because a Qt message handler is a plain function and cannot carry a capture.
QStringList capturados;

void capturar(QtMsgType, const QMessageLogContext& context, const QString& text) {
    capturados << QString::fromLatin1(context.category) + u'|' + text;
}

// Until a front end installs its sink, the services log what the operator would be told.
TEST(OperatorMessages, HeadlessStationLogsInsteadOfShowingABox) {
    library::Servicos& servicos = testing_support::servicosSuite();
    // Clears the sink and, by the value returned, proves that none was left installed by an
    // earlier test.
    ASSERT_EQ(servicos.definirMensagens(nullptr), nullptr);
    capturados.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(capturar);
    servicos.mensagens().warning(QStringLiteral(".:: Advertência ::."),
                                 QStringLiteral("Porta indisponível."));
    servicos.mensagens().warning(QString(), QStringLiteral("Balança não localizada!"));
    // The handler is process-wide, so it is put back before the comparison can log or fail.
    qInstallMessageHandler(anterior);
    // Title and text are joined by a colon and a space; with an empty title the text stands alone,
    // with no separator.
    EXPECT_EQ(
        capturados,
        (QStringList{QStringLiteral("station.operator|.:: Advertência ::.: Porta indisponível."),
                     QStringLiteral("station.operator|Balança não localizada!")}));
}

} // namespace
