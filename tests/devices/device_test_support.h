#pragma once

#include "library/servicos.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"

#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <termios.h>

namespace device_tests {

// Keeps the operator messages it is given, instead of logging them: those of the device
// functions it is handed to, or, made on a services object, every message of the station
// while it lives.
class RecordedMessages final : public platform::OperatorMessages {
public:
    struct Message {
        Kind kind;
        QString title;
        QString text;
    };

    RecordedMessages() = default;
    explicit RecordedMessages(library::Servicos& servicos)
        : servicos_(&servicos)
        , previous_(servicos.definirMensagens(this)) {}
    ~RecordedMessages() override {
        if (servicos_)
            servicos_->definirMensagens(previous_);
    }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    void show(Kind kind, const QString& title, const QString& text) override {
        QMutexLocker lock(&mutex_);
        messages_.push_back({kind, title, text});
    }

    std::vector<Message> all() const {
        QMutexLocker lock(&mutex_);
        return messages_;
    }
    void clear() {
        QMutexLocker lock(&mutex_);
        messages_.clear();
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : all())
            out << m.text;
        return out;
    }

private:
    mutable QMutex mutex_;
    std::vector<Message> messages_;
    library::Servicos* servicos_ = nullptr;
    platform::OperatorMessages* previous_ = nullptr;
};

// Points the temporary folder (and so the working folder with "PORT.INI") at a fresh
// folder for the life of the object.
class ScopedTempFolder {
public:
    ScopedTempFolder()
        : previous_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", dir_.path().toLocal8Bit());
    }
    ~ScopedTempFolder() {
        if (previous_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// A thread with its own event loop for simulators that must keep talking while the test
// blocks in a device call. Objects made by run() live and die in that thread.
class SimulatorThread {
public:
    SimulatorThread() {
        thread_.start();
        context_ = std::make_unique<QObject>();
        context_->moveToThread(&thread_);
    }
    ~SimulatorThread() {
        run([this] { cleanup_.clear(); });
        platform::callInThreadOf(
            context_.get(), [this] { context_.release()->deleteLater(); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    void run(const std::function<void()>& work) {
        platform::callInThreadOf(context_.get(), work, Qt::BlockingQueuedConnection);
    }

    // Makes an object in the simulator thread; it is destroyed there with this helper.
    template <typename T, typename... Args> T* make(Args&&... args) {
        T* made = nullptr;
        run([&] {
            auto owned = std::make_shared<T>(std::forward<Args>(args)...);
            made = owned.get();
            cleanup_.insert(cleanup_.begin(), owned);
        });
        return made;
    }

private:
    QThread thread_;
    std::unique_ptr<QObject> context_;
    std::vector<std::shared_ptr<void>> cleanup_;
};

inline termios lineSettings(int descriptor) {
    termios t{};
    ::tcgetattr(descriptor, &t);
    return t;
}

} // namespace device_tests
