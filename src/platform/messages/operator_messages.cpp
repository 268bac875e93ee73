/*
 * Logs an operator message as a single entry whose severity follows its kind.
 */
#include "platform/messages/operator_messages.h"

#include "platform/log_categories.h"

namespace platform {

void LoggingOperatorMessages::show(Kind kind, const QString& title, const QString& text) {
    // Without a title the text stands alone, with no leading ": ".
    const QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    switch (kind) {
    case Kind::Information:
        // noquote() keeps QDebug from wrapping the line in quotation marks and escaping its
        // characters.
        qCInfo(lcOperatorMessages).noquote() << line;
        break;
    case Kind::Warning:
        qCWarning(lcOperatorMessages).noquote() << line;
        break;
    case Kind::Error:
        qCCritical(lcOperatorMessages).noquote() << line;
        break;
    }
}

} // namespace platform
