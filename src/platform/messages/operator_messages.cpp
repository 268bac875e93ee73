#include "platform/messages/operator_messages.h"

#include "platform/log_categories.h"

#include <atomic>

namespace platform {

namespace {
LoggingOperatorMessages& loggingSink() {
    static LoggingOperatorMessages sink;
    return sink;
}

std::atomic<OperatorMessages*>& currentSink() {
    static std::atomic<OperatorMessages*> sink{nullptr};
    return sink;
}
} // namespace

void LoggingOperatorMessages::show(Kind kind, const QString& title, const QString& text) {
    const QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    switch (kind) {
    case Kind::Information:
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

OperatorMessages& operatorMessages() {
    OperatorMessages* sink = currentSink().load(std::memory_order_acquire);
    return sink ? *sink : loggingSink();
}

OperatorMessages* setOperatorMessages(OperatorMessages* sink) {
    return currentSink().exchange(sink, std::memory_order_acq_rel);
}

} // namespace platform
