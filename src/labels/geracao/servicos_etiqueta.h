#pragma once

#include "labels/geracao/passos_etiqueta.h"
#include "platform/db/connection.h"
#include "platform/messages/operator_messages.h"
#include "platform/print/secao_critica_impressao.h"

#include <QString>
#include <functional>
#include <memory>

namespace labels {

// What a label run needs from the process it runs in, made once by whoever wires the
// station (window or headless) and shared by every run it starts.
struct ServicosEtiqueta {
    // Runs `fn` on the thread that owns the screen objects and returns when it has run.
    // Empty: on the application's main thread (directly when already there).
    std::function<void(const std::function<void()>& fn)> naThreadPrincipal;
    // Shows an operator message (text, font size, error sound) and returns when the
    // operator has confirmed it. Always called on the main thread. Empty: the standard
    // message of `mensagens`.
    std::function<void(const QString& texto, int tamanhoFonte, bool somErro)> mostrarMensagem;
    // The station's operator messages as they are when a run shows one (a message window,
    // or a log line for a headless station). Empty: logged.
    std::function<platform::OperatorMessages&()> mensagens;

    // The suite's session, the main database of the look-ups, numbers and dates; a request
    // that names its alias (its `dataBaseName`) runs its statements there too, one that
    // names another database on the connection of that alias. Null: the connection of the
    // suite's alias.
    db::Connection* conexaoPrincipal = nullptr;
    // Serialises the runs that print straight to a port: the station's one lock, shared
    // by every window and headless run of the process; by default one of these services'
    // own.
    std::shared_ptr<platform::print::TFixCriticalSection> SecaoCriticaImpressao =
        std::make_shared<platform::print::TFixCriticalSection>();

    // The steps; a run that needs a step which is not given ends with an error.
    std::shared_ptr<ValidacaoEtiqueta> validacao;
    std::shared_ptr<RegistrosCaixa> registros;
    std::shared_ptr<ImpressaoEtiqueta> impressao;
};

} // namespace labels
