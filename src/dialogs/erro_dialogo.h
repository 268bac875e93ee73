#pragma once

#include "platform/messages/operator_messages.h"

#include <functional>

namespace dialogs {

// Runs an event handler of a dialog. A failure must not cross Qt's event loop: it goes to
// `mensagens` as an unhandled failure (the error window once the host has synchronised the
// session), and the dialog stays usable.
void executarProtegido(platform::OperatorMessages& mensagens, const std::function<void()>& handler);

} // namespace dialogs
