#pragma once

#include <functional>

namespace dialogs {

// Runs an event handler of a dialog. A failure must not cross Qt's event loop: it goes to
// the handler of unhandled failures (the error window once the host has synchronised the
// session), and the dialog stays usable.
void executarProtegido(const std::function<void()>& handler);

} // namespace dialogs
