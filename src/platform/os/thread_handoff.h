#pragma once

#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <memory>
#include <mutex>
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
// before `fn`. A blocking call waits on a condition of ours rather than on Qt's semaphore,
// so that what `fn` wrote is ordered before the caller goes on and the receiver never
// touches the caller's stack. Qt's own copy of the call object is covered by the
// suppression file. Without the sanitizer the cost is one allocation per blocking call.
template <typename Fn>
bool callInThreadOf(QObject* context, Fn&& fn, Qt::ConnectionType type = Qt::QueuedConnection) {
    if (type != Qt::BlockingQueuedConnection) {
        handoff_detail::release();
        return QMetaObject::invokeMethod(
            context,
            [fn = std::forward<Fn>(fn)]() mutable {
                handoff_detail::acquire();
                fn();
            },
            type);
    }
    struct Completion {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto completion = std::make_shared<Completion>();
    handoff_detail::release();
    const bool posted = QMetaObject::invokeMethod(
        context,
        [fn = std::forward<Fn>(fn), completion]() mutable {
            // The caller is released however `fn` ends.
            struct Finish {
                Completion& c;
                ~Finish() {
                    std::lock_guard lock(c.mutex);
                    c.done = true;
                    c.finished.notify_all();
                }
            } finish{*completion};
            handoff_detail::acquire();
            fn();
        },
        Qt::QueuedConnection);
    if (!posted)
        return false;
    std::unique_lock lock(completion->mutex);
    completion->finished.wait(lock, [&] { return completion->done; });
    return true;
}

} // namespace platform
