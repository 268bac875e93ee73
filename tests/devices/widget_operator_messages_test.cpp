/*
 * Checks that a warning appears as a modal message box, whichever thread asks for it. The box
 * blocks its caller, so BoxCloser must exist first: its timer finds the box, records its contents
 * and accepts it, which lets warning() return.
 */
#include "ui/messages/widget_operator_messages.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The defaults match no expected warning, so a box that never appeared fails the checks.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onMainThread = false;
};

// Closes the first message box that appears and remembers what it showed.
class BoxCloser {
public:
    BoxCloser() {
        // The timer still fires while warning() blocks, because a modal box runs its own event
        // loop.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Copied before accept(), since the box may be gone once warning() returns.
            seen_ = {box->windowTitle(), box->text(), box->icon(),
                     QThread::currentThread() == qApp->thread()};
            box->accept();
        });
        timer_.start(10);
    }
    const SeenBox& seen() const { return seen_; }

private:
    QTimer timer_;
    SeenBox seen_;
};

TEST(WidgetOperatorMessages, WarningIsAModalBoxWithItsTitleAndIcon) {
    BoxCloser closer;
    ui::WidgetOperatorMessages sink;
    sink.warning(QStringLiteral(".:: Advertência ::."),
                 QStringLiteral("Dispositivo desconhecido."));
    EXPECT_EQ(closer.seen().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(closer.seen().text, QStringLiteral("Dispositivo desconhecido."));
    EXPECT_EQ(closer.seen().icon, QMessageBox::Warning);
}

TEST(WidgetOperatorMessages, OtherThreadsWaitForTheBoxShownOnTheMainThread) {
    BoxCloser closer;
    ui::WidgetOperatorMessages sink;
    std::atomic<bool> returned{false};
    // The flag is set only after warning() returns, so it shows that the worker waited for the
    // box.
    std::thread worker([&] {
        sink.warning(QString(), QStringLiteral("Atenção!"));
        returned = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (returned)
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // The main thread must handle events here, or the worker's box could not be shown; the timer
    // above limits this to 5 seconds.
    loop.exec();
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(closer.seen().onMainThread);
    EXPECT_EQ(closer.seen().text, QStringLiteral("Atenção!"));
    EXPECT_EQ(closer.seen().title, QStringLiteral("Aviso"))
        << "no title: the front end's caption for a warning";
}

} // namespace
