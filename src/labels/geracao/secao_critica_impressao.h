#pragma once

#include <mutex>

namespace labels {

// The lock that serialises label runs printing straight to a port. Padded to a cache line
// pair of its own so that the threads contending for it do not also contend for whatever
// would share its line.
class alignas(128) TFixCriticalSection {
public:
    void Acquire() { mutex_.lock(); }
    void Release() { mutex_.unlock(); }
    // So that a scoped guard (std::unique_lock) holds it.
    void lock() { Acquire(); }
    void unlock() { Release(); }

private:
    std::mutex mutex_;
};

// The one print lock of the process: made on first use, never destroyed, so a run still
// ending while the process exits never finds it gone.
TFixCriticalSection& SecaoCriticaImpressao();

} // namespace labels
