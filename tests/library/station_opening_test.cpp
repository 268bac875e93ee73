/*
 * Tests how the station window is opened, modally and non-modally. The fixture supplies a factory
 * for a probe window that reports through two flags, and a pair of clocks with a chosen
 * difference. Modal opening compares the clocks and either runs the window or warns and discards
 * it; non-modal opening shows it and returns at once.
 */
#include "platform/os/format_settings.h"
#include "support/test_database.h"
#include "ui/library/station_opening.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A window that records whether it was ever shown and closes itself once it is.
class ProbeWindow final : public QDialog {
public:
    // The flags belong to the caller and must outlive the window, because the destructor still
    // writes to one.
    explicit ProbeWindow(bool* shown, bool* destroyed)
        : shown_(shown)
        , destroyed_(destroyed) {}
    ~ProbeWindow() override { *destroyed_ = true; }

protected:
    void showEvent(QShowEvent* e) override {
        *shown_ = true;
        QDialog::showEvent(e);
        // Closing is put off to the next turn of the event loop, so the window has finished
        // showing before it is accepted.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    bool* shown_;
    bool* destroyed_;
};

class StationOpening : public ::testing::Test {
protected:
    // The factory returns a bare pointer and keeps no copy, so whoever opens the window has to
    // destroy it; the tests check this through the destroyed flag.
    ui::StationWindowFactory janela = [this](library::Servicos&) {
        return new ProbeWindow(&shown, &destroyed);
    };

    // Closes the clock warning as an operator would, remembering its text.
    void answerWarning() {
        // Has to be scheduled before the window is opened: the warning blocks in its own event
        // loop, and the timer fires inside it. If no message box is active, the text stays empty.
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
    }

    static ui::Relogios clocks(int serverAheadSeconds) {
        const QDateTime local(QDate(2026, 12, 15), QTime(5, 0));
        // Both functions copy what they need, since they are called after this one has returned.
        return {[=] { return platform::toDayCount(local.addSecs(serverAheadSeconds)); },
                [=] { return platform::toDayCount(local); }};
    }

    bool shown = false;
    bool destroyed = false;
    QString warning;
};

TEST_F(StationOpening, ModalOpensWhenTheServerIsExactlyThreeHoursAhead) {
    EXPECT_TRUE(ui::abrirProducaoAutomatizada(testing_support::servicosSuite(), janela, true,
                                              clocks(3 * 3600)));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(destroyed);
}

TEST_F(StationOpening, ModalWarnsAndDestroysTheWindowUnseenOneSecondLater) {
    answerWarning();
    EXPECT_FALSE(ui::abrirProducaoAutomatizada(testing_support::servicosSuite(), janela, true,
                                               clocks(3 * 3600 + 1)));
    EXPECT_EQ(warning, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_FALSE(shown);
    // Destroyed but never shown means that the window had already been built when the clocks were
    // found to differ.
    EXPECT_TRUE(destroyed);
}

TEST_F(StationOpening, NonModalShowsAtOnceWithoutReadingAnyClockAndFreesItselfOnClose) {
    // Both clocks throw, so reading either one would make the test fail.
    ui::Relogios failing{[]() -> double { throw std::runtime_error("server clock read"); },
                         []() -> double { throw std::runtime_error("local clock read"); }};
    EXPECT_TRUE(
        ui::abrirProducaoAutomatizada(testing_support::servicosSuite(), janela, false, failing));
    EXPECT_TRUE(shown);
    // The window closes itself from a timer, so the event loop is turned by hand, at most 20
    // times.
    for (int i = 0; i < 20 && !destroyed; ++i)
        QApplication::processEvents();
    // Outside a running event loop, processEvents does not carry out deferred deletions, so they
    // are delivered explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(destroyed);
}

} // namespace
