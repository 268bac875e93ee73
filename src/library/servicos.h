#pragma once

#include "library/settings.h"
#include "platform/db/connection.h"
#include "platform/messages/operator_messages.h"
#include "platform/print/secao_critica_impressao.h"

#include <QDateTime>
#include <atomic>

namespace library {

// What every part of the station works with, made once when the library is loaded (and by
// tests) and handed down: to the run controller, each run's body, its line input, its
// cycle and its label work. Nothing below looks these up by name.
class Servicos {
public:
    // The suite's session and the settings in force (loaded once, by whoever makes the
    // object); the clock is the system's.
    Servicos(db::Connection& conexao, StationSettings configuracao);
    Servicos(const Servicos&) = delete;
    Servicos& operator=(const Servicos&) = delete;

    // The suite's database session (the host hands it over; its alias is db::kBaseSuite).
    db::Connection& conexao() const { return conexao_; }

    const StationSettings& configuracao() const { return configuracao_; }

    // Serialises label runs that print straight to a port.
    platform::print::TFixCriticalSection& SecaoCriticaImpressao() const { return impressao_; }

    // The wall clock of the records the station keeps outside the database.
    QDateTime agora() const { return QDateTime::currentDateTime(); }

    // Where the station tells its operator what it cannot solve alone: the front end's
    // sink (message boxes, the console of a station without a window), the log until one
    // is installed.
    platform::OperatorMessages& mensagens() const;
    // Installs the front end's sink (not owned; it must outlive its use), nullptr the log
    // again; returns the sink installed before.
    platform::OperatorMessages* definirMensagens(platform::OperatorMessages* sink);

private:
    db::Connection& conexao_;
    const StationSettings configuracao_;
    mutable platform::print::TFixCriticalSection impressao_;
    // Read by every thread of every run; set by the front end.
    std::atomic<platform::OperatorMessages*> mensagens_{nullptr};
    mutable platform::LoggingOperatorMessages registro_;
};

} // namespace library
