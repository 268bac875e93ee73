#pragma once

#include <QtGlobal>

namespace testing_support {

// A local TCP port for a server a test starts later (a station's line port, a device that is
// not there yet). Asking the kernel for a free port and closing it is not enough when ctest
// runs tests side by side: two processes can be handed the same port before either binds it,
// and one test's controller then talks to the other test's station. The ports come from below
// the kernel's ephemeral range, so no outgoing connection takes them meanwhile, and each is
// held by a lock file until the process exits, so no other test process is given it.
quint16 portaReservada();

} // namespace testing_support
