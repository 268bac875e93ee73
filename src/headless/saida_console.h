#pragma once

#include "platform/log/formato_log.h"
#include "platform/messages/operator_messages.h"

#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <mutex>

namespace headless {

// Standard output of a station without a window: one time-stamped line per event, flushed
// at once so that a service manager's journal shows it as it happens, in the process's
// log format (text or one JSON object per line) and, under systemd, with the line's
// journal priority. Operator messages become lines too: nobody is there to click them away.
class SaidaConsole final : public platform::OperatorMessages {
public:
    explicit SaidaConsole(std::FILE* destino = stdout,
                          platform::log::Formato formato = platform::log::Formato::Texto);

    platform::log::Formato formato() const { return formato_; }

    // Any thread. A line of text; as JSON {"event": evento, "text": texto}.
    void linha(const QString& texto, platform::log::Nivel nivel = platform::log::Nivel::Informacao,
               const QString& evento = QStringLiteral("message"));
    // Any thread. An event of the journal: `texto` as text, `objeto` as JSON.
    void registro(const QString& texto, const QJsonObject& objeto,
                  platform::log::Nivel nivel = platform::log::Nivel::Informacao);
    void show(Kind kind, const QString& title, const QString& text) override;

private:
    void escrever(const QByteArray& linha);

    std::mutex mutex_;
    std::FILE* destino_;
    platform::log::Formato formato_;
    bool journal_;
};

} // namespace headless
