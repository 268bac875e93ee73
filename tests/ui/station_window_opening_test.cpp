/*
 * Opens the station window through the library's opening call, once modeless and once modal, and
 * checks that it is destroyed after closing in both modes. The tests find the window among the
 * application's top-level widgets and hold it in a QPointer, which turns null on destruction.
 */
#include "linha_de_teste.h"
#include "support/test_database.h"
#include "ui/library/station_opening.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testing_support::JanelaTest;
using ui::TF_ProducaoAutomatizada;

QPointer<TF_ProducaoAutomatizada> janelaAberta() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* j = qobject_cast<TF_ProducaoAutomatizada*>(w); j && j->isVisible())
            return j;
    }
    return nullptr;
}

using OpeningTheStation = JanelaTest;

TEST_F(OpeningTheStation, NonModalShowsTheWindowWhichFreesItselfOnClose) {
    ui::registrarJanelaProducaoAutomatizada();
    ASSERT_TRUE(ui::abrirProducaoAutomatizada(testing_support::servicosSuite(),
                                              ui::janelaProducaoAutomatizada(), false));
    QPointer<TF_ProducaoAutomatizada> aberta = janelaAberta();
    ASSERT_NE(aberta, nullptr);
    EXPECT_FALSE(aberta->isModal());
    EXPECT_FALSE(aberta->edtestacao->text().isEmpty()); // its show handler ran
    aberta->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return aberta.isNull(); }, 5000));
}

TEST_F(OpeningTheStation, ModalRunsTheWindowUntilItClosesAndThenDestroysIt) {
    ui::registrarJanelaProducaoAutomatizada();
    QPointer<TF_ProducaoAutomatizada> vista;
    bool modal = false;
    // The modal call below blocks, so the closing is queued first: the zero timer fires inside the
    // window's own event loop. Without it the test would hang.
    QTimer::singleShot(0, [&] {
        vista = janelaAberta();
        if (vista) {
            modal = vista->isModal();
            vista->close();
        }
    });
    const ui::Relogios relogios{[] { return 45000.5; }, [] { return 45000.5 + 0.125; }};
    EXPECT_TRUE(ui::abrirProducaoAutomatizada(testing_support::servicosSuite(),
                                              ui::janelaProducaoAutomatizada(), true, relogios));
    EXPECT_TRUE(modal);
    // Deferred deletions wait for an event loop, and none runs here any more, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vista.isNull());
}

} // namespace
