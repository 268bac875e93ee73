#include "library/data_module.h"
#include "library/library_globals.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// LibExit destroys the windows in the order they were created, and the data module last,
// while every window may still use its connection.
TEST(LibraryGlobals, WindowsAreDestroyedInOrderBeforeTheDataModule) {
    QTemporaryDir folder;
    QStringList destroyed;
    bool dataModuleAliveForEveryWindow = true;
    for (const QString& name : QStringList{"F_PesquisaGlobal", "F_Erro"}) {
        library::registrarObjetoGlobal({name, [&destroyed, &dataModuleAliveForEveryWindow, name] {
                                            destroyed << name;
                                            // Once false, the flag stays false, so a single window
                                            // destroyed after the data module fails the test.
                                            dataModuleAliveForEveryWindow &=
                                                library::DataModule_Library() != nullptr;
                                        }});
    }
    library::criarObjetosGlobais(testing_support::servicosSuite(), folder.path());
    // The test never registers the data module; creation lists it after the windows.
    EXPECT_EQ(library::objetosGlobais(),
              (QStringList{"F_PesquisaGlobal", "F_Erro", "DataModule_Library"}));

    library::destruirObjetosGlobais();
    EXPECT_EQ(destroyed, (QStringList{"F_PesquisaGlobal", "F_Erro"}));
    EXPECT_TRUE(dataModuleAliveForEveryWindow);
    // Afterwards the accessor must return null, not a dangling pointer.
    EXPECT_EQ(library::DataModule_Library(), nullptr);
    EXPECT_TRUE(library::objetosGlobais().isEmpty());
}

} // namespace
