#pragma once

#include "library/settings.h"
#include "platform/db/connection.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/format_settings.h"
#include "platform/print/secao_critica_impressao.h"

#include <QDateTime>
#include <functional>

namespace library {

// What every part of the station works with, made once when the library is loaded (and by
// tests) and handed down: to the run controller, each run's body, its line input, its
// cycle and its label work. Nothing below looks these up by name.
class Servicos {
public:
    using Relogio = std::function<QDateTime()>;

    // The suite's session and the settings in force; the clock is the system's.
    Servicos(db::Connection& conexao, const StationSettings& configuracao);
    Servicos(const Servicos&) = delete;
    Servicos& operator=(const Servicos&) = delete;

    // The suite's database session (the host hands it over; its alias is db::kBaseSuite).
    db::Connection& conexao() const { return conexao_; }

    const StationSettings& configuracao() const { return configuracao_; }

    // The operator's messages as the front end installed them (dialogs or the log).
    platform::OperatorMessages& mensagens() const { return platform::operatorMessages(); }
    // How numbers and dates become text: the process's, set at load.
    platform::FormatSettings& formatos() const { return platform::formatSettings(); }

    // Serialises label runs that print straight to a port.
    platform::print::TFixCriticalSection& SecaoCriticaImpressao() const { return impressao_; }

    // The wall clock of the rules and records (tests may fix it).
    QDateTime agora() const { return relogio_ ? relogio_() : QDateTime::currentDateTime(); }
    void definirRelogio(Relogio relogio) { relogio_ = std::move(relogio); }

private:
    db::Connection& conexao_;
    const StationSettings& configuracao_;
    mutable platform::print::TFixCriticalSection impressao_;
    Relogio relogio_;
};

} // namespace library
