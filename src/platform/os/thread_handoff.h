#pragma once

#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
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

// When the owner of this thread gives up on the thread's blocking calls (see
// AbandonHandoffsOn).
inline thread_local std::stop_token abandoned;
} // namespace handoff_detail

// For the life of this scope, the blocking calls this thread hands to another thread are
// given up once `token` is stopped, unless the receiver has begun them. The owner of a
// worker thread stops it before joining the worker from the thread those calls go to (the
// main thread): the worker is never left waiting for a thread that is waiting for it, and
// the main thread never runs a call it did not expect while it joins.
class AbandonHandoffsOn {
public:
    explicit AbandonHandoffsOn(std::stop_token token)
        : previous_(std::exchange(handoff_detail::abandoned, std::move(token))) {}
    ~AbandonHandoffsOn() { handoff_detail::abandoned = std::move(previous_); }
    AbandonHandoffsOn(const AbandonHandoffsOn&) = delete;
    AbandonHandoffsOn& operator=(const AbandonHandoffsOn&) = delete;

private:
    std::stop_token previous_;
};

// The token this thread's blocking calls give way to: a thread started on behalf of this
// one takes it on, so that its calls are given up together with its starter's.
inline std::stop_token handoffAbandonToken() {
    return handoff_detail::abandoned;
}

// Runs `fn` in the thread of `context`, as QMetaObject::invokeMethod does, and says so to
// ThreadSanitizer. Qt hands the call over under its own locks, which the sanitizer cannot
// see since Qt is not built with it: what the caller wrote before the call is ordered
// before `fn`. A blocking call waits on a condition of ours rather than on Qt's semaphore,
// so that what `fn` wrote is ordered before the caller goes on and the receiver never
// touches the caller's stack. Qt's own copy of the call object is covered by the
// suppression file. Without the sanitizer the cost is one allocation per blocking call.
// Returns false when the call could not be posted, or (blocking) was given up before it
// began (AbandonHandoffsOn): then `fn` never runs.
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
    enum class State { Pending, Running, Done, Abandoned };
    struct Completion {
        std::mutex mutex;
        std::condition_variable_any finished;
        State state = State::Pending;
    };
    auto completion = std::make_shared<Completion>();
    handoff_detail::release();
    const bool posted = QMetaObject::invokeMethod(
        context,
        [fn = std::forward<Fn>(fn), completion]() mutable {
            // First: what the caller made (the completion among it) is ordered before this.
            handoff_detail::acquire();
            {
                std::lock_guard lock(completion->mutex);
                if (completion->state == State::Abandoned)
                    return;
                completion->state = State::Running;
            }
            // The caller is released however `fn` ends.
            struct Finish {
                Completion& c;
                ~Finish() {
                    std::lock_guard lock(c.mutex);
                    c.state = State::Done;
                    c.finished.notify_all();
                }
            } finish{*completion};
            fn();
        },
        Qt::QueuedConnection);
    if (!posted)
        return false;
    std::unique_lock lock(completion->mutex);
    completion->finished.wait(lock, handoff_detail::abandoned,
                              [&] { return completion->state == State::Done; });
    if (completion->state == State::Pending) {
        completion->state = State::Abandoned;
        return false;
    }
    // Begun before it was given up: `fn` may use the caller's stack, so it is waited for.
    completion->finished.wait(lock, [&] { return completion->state == State::Done; });
    return true;
}

} // namespace platform
