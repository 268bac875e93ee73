#pragma once

#include <functional>

namespace dialogs {

// Runs an event handler of a dialog. A failure must not cross Qt's event loop: it is shown
// to the user as the application shows unhandled failures, and the dialog stays usable.
void executarProtegido(const std::function<void()>& handler);

} // namespace dialogs
