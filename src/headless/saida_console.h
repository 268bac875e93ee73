#pragma once

#include "platform/messages/operator_messages.h"

#include <QString>
#include <cstdio>
#include <mutex>

namespace headless {

// Standard output of a station without a window: one time-stamped line per event, flushed
// at once so that a service manager's journal shows it as it happens. Operator messages
// become lines too: nobody is there to click them away.
class SaidaConsole final : public platform::OperatorMessages {
public:
    explicit SaidaConsole(std::FILE* destino = stdout);

    // Any thread.
    void linha(const QString& texto);
    void show(Kind kind, const QString& title, const QString& text) override;

private:
    std::mutex mutex_;
    std::FILE* destino_;
};

} // namespace headless
