#include "library/library_globals.h"

#include "library/data_module.h"
#include "library/servicos.h"
#include "platform/os/format_settings.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace library {

namespace {
// Never destroyed by the runtime: what is alive at process exit was left by a host that
// did not call LibExit, and tearing it down from a static destructor would run after the
// objects it uses are gone. LibExit destroys them in order instead.
std::vector<GlobalObject>& windows() {
    static auto* list = new std::vector<GlobalObject>;
    return *list;
}
std::unique_ptr<TDataModule_Library>& dataModule() {
    static auto* module = new std::unique_ptr<TDataModule_Library>;
    return *module;
}
} // namespace

void registrarObjetoGlobal(GlobalObject object) {
    windows().push_back(std::move(object));
}

void criarObjetosGlobais(Servicos& servicos, const QString& executableFolder) {
    dataModule() = std::make_unique<TDataModule_Library>(servicos.conexao(),
                                                         servicos.configuracao(), executableFolder);
    platform::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    platform::formatSettings().dateSeparator = u'/';
}

void destruirObjetosGlobais() {
    auto list = std::move(windows());
    windows().clear();
    for (auto& object : list) {
        if (object.destroy)
            object.destroy();
    }
    auto module = std::move(dataModule());
    module.reset();
}

QStringList objetosGlobais() {
    QStringList names;
    for (const auto& object : windows())
        names << object.name;
    if (dataModule())
        names << QStringLiteral("DataModule_Library");
    return names;
}

TDataModule_Library* DataModule_Library() {
    return dataModule().get();
}

} // namespace library
