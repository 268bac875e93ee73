#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

namespace handoff_detail {
// One address every hand-off synchronises on.
inline char token;

inline void release() {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&token);
#endif
}

inline void acquire() {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(&token);
#endif
}
} // namespace handoff_detail

// Runs `fn` in the thread of `context`, as QMetaObject::invokeMethod does, and says so to
// ThreadSanitizer. Qt hands the call over under its own locks, which the sanitizer cannot
// see since Qt is not built with it: what the caller wrote before the call is ordered
// before `fn`, and with a blocking connection what `fn` wrote is ordered before the caller
// goes on. Qt's own copy of the call object is covered by the suppression file. In a
// build without the sanitizer this is invokeMethod and nothing more.
template <typename Fn>
bool callInThreadOf(QObject* context, Fn&& fn, Qt::ConnectionType type = Qt::QueuedConnection) {
    handoff_detail::release();
    const bool posted = QMetaObject::invokeMethod(
        context,
        [fn = std::forward<Fn>(fn)]() mutable {
            handoff_detail::acquire();
            fn();
            handoff_detail::release();
        },
        type);
    handoff_detail::acquire();
    return posted;
}

} // namespace platform
