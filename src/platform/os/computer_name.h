#pragma once

#include <QString>

namespace platform {

// The computer's own name, at most 15 characters as the suite's workstation names are.
QString computerName();

} // namespace platform
