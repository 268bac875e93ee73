#pragma once

#include <mutex>

namespace platform::print {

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

} // namespace platform::print
