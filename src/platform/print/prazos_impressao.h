#pragma once

#include <chrono>

namespace platform::print {

// How long the station waits on a printer. A printer that does not answer in time is a
// failed label, never a station that stands still. The deployment settings start from
// these defaults.
struct PrazosImpressao {
    // A port, device or file must be opened and take the whole label within this, and a
    // print-queue job must reach its end state within it.
    std::chrono::milliseconds saida{10'000};
    // A network label printer must answer its host status query within this.
    std::chrono::milliseconds estado{2'000};
};

} // namespace platform::print
