#include "platform/messages/operator_messages.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList capturados;

void capturar(QtMsgType, const QMessageLogContext& context, const QString& text) {
    capturados << QString::fromLatin1(context.category) + u'|' + text;
}

TEST(OperatorMessages, HeadlessStationLogsInsteadOfShowingABox) {
    platform::setOperatorMessages(nullptr);
    capturados.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(capturar);
    platform::operatorMessages().warning(QStringLiteral(".:: Advertência ::."),
                                         QStringLiteral("Porta indisponível."));
    platform::operatorMessages().warning(QString(), QStringLiteral("Balança não localizada!"));
    qInstallMessageHandler(anterior);
    EXPECT_EQ(
        capturados,
        (QStringList{QStringLiteral("station.operator|.:: Advertência ::.: Porta indisponível."),
                     QStringLiteral("station.operator|Balança não localizada!")}));
}

} // namespace
