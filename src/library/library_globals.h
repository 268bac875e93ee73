#pragma once

#include <QString>
#include <functional>

namespace library {

class Servicos;
class TDataModule_Library;

// The library's global objects, created at load in a fixed order and destroyed by LibExit
// in that same order with the data module last, after every window that uses its
// connection. Windows register themselves here when the user-interface layer is loaded.
struct GlobalObject {
    QString name;
    std::function<void()> destroy;
};

// Load: process settings ("dd/mm/yyyy"), then the registered windows, then the data module
// on the services' connection and settings.
void criarObjetosGlobais(Servicos& servicos, const QString& executableFolder);
// LibExit: each global cleared and destroyed in order, the data module last.
void destruirObjetosGlobais();
// Names of the globals alive now, in creation order (for diagnostics and tests).
QStringList objetosGlobais();

// Adds a global destroyed before the data module (the windows created at load).
void registrarObjetoGlobal(GlobalObject object);

TDataModule_Library* DataModule_Library();

} // namespace library
