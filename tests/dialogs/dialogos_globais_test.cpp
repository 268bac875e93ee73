/*
 * Follows the global dialogs through one cycle of creation, repeated creation, destruction and new
 * creation. The dialogs share a list of names with the data module; destroying the globals empties
 * that list and makes the accessors return null.
 */
#include "dialogs/dialogos_globais.h"
#include "dialogs/tf_pesquisa_global.h"
#include "dialogs/tf_pesquisa_global2.h"
#include "dialogs/tf_pesquisa_global5.h"
#include "dialogs/tf_pesquisa_global5_report.h"
#include "library/library_globals.h"
#include "support/test_database.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The four dialogs are globals of the library: created in their order, cleared before each
// is destroyed, all gone before the data module.
TEST(DialogosGlobais, AreCreatedInOrderAndDestroyedByLibExitBeforeTheDataModule) {
    dialogs::criarDialogosGlobais(testing_support::servicosSuite());
    // Declared before the objects that receive its path, and removed only at the end of the test,
    // after they are destroyed.
    QTemporaryDir pasta;
    library::criarObjetosGlobais(testing_support::servicosSuite(), pasta.path());
    EXPECT_EQ(library::objetosGlobais(),
              (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                           "F_PesquisaGlobal5Report", "DataModule_Library"}));
    // A QPointer turns null when its object is destroyed, so the later check proves real
    // destruction and not just an accessor that was reset.
    QPointer<QDialog> d1 = dialogs::F_PesquisaGlobal();
    QPointer<QDialog> d2 = dialogs::F_PesquisaGlobal2();
    QPointer<QDialog> d5 = dialogs::F_PesquisaGlobal5();
    QPointer<QDialog> d5r = dialogs::F_PesquisaGlobal5Report();
    ASSERT_TRUE(d1 && d2 && d5 && d5r);
    EXPECT_EQ(d5r->objectName(), "F_PesquisaGlobal5Report");
    EXPECT_TRUE(dialogs::F_PesquisaGlobal5Report()->parametrosPesquisa.Sql.isEmpty());

    // Creating again keeps the dialogs that exist.
    dialogs::criarDialogosGlobais(testing_support::servicosSuite());
    // Four dialogs and the data module make five; registering the dialogs twice would give nine.
    EXPECT_EQ(library::objetosGlobais().size(), 5);
    EXPECT_EQ(dialogs::F_PesquisaGlobal(), d1.data());

    library::destruirObjetosGlobais();
    EXPECT_FALSE(d1 || d2 || d5 || d5r);
    EXPECT_EQ(dialogs::F_PesquisaGlobal(), nullptr);
    EXPECT_EQ(dialogs::F_PesquisaGlobal2(), nullptr);
    EXPECT_EQ(dialogs::F_PesquisaGlobal5(), nullptr);
    EXPECT_EQ(dialogs::F_PesquisaGlobal5Report(), nullptr);
    EXPECT_TRUE(library::objetosGlobais().isEmpty());

    // A library loaded again creates them anew.
    dialogs::criarDialogosGlobais(testing_support::servicosSuite());
    EXPECT_NE(dialogs::F_PesquisaGlobal(), nullptr);
    // Without this second call the new dialogs would outlive the test and reach others in the same
    // process.
    library::destruirObjetosGlobais();
    EXPECT_EQ(dialogs::F_PesquisaGlobal(), nullptr);
}

} // namespace
