/*
 * Runs the handler synchronously and hands the text of a caught std::exception, read as UTF-8, to
 * the operator messages.
 */
#include "dialogs/erro_dialogo.h"

#include "platform/messages/operator_messages.h"

#include <exception>

namespace dialogs {

void executarProtegido(platform::OperatorMessages& mensagens,
                       const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        mensagens.falhaNaoTratada(QString::fromUtf8(e.what()));
    }
}

} // namespace dialogs
