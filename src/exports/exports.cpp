// The three entry points the host resolves by name, with C linkage, and the library's
// load-time initialisation.

#include "devices/port_names.h"
#include "library/data_module.h"
#include "library/library_globals.h"
#include "library/session_sync.h"
#include "library/settings.h"
#include "ui/library/station_opening.h"
#include "ui/messages/widget_operator_messages.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

#define STATION_EXPORT extern "C" __attribute__((visibility("default")))

struct pg_conn;

namespace {

QString hostExecutableFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// A host without an application object of its own gets one owned by the library, so the
// windows and timers have an event loop to live in.
// Operator messages become dialogs once there is a widget application to show them;
// without one they stay in the log.
void ensureApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "producao_automatizada";
        static char* argv[] = {name, nullptr};
        static std::unique_ptr<QApplication> app;
        app = std::make_unique<QApplication>(argc, argv);
    }
    static bool dialogsInstalled = false;
    if (!dialogsInstalled && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ui::installWidgetOperatorMessages();
        dialogsInstalled = true;
    }
}

__attribute__((constructor)) void carregarBiblioteca() {
    library::criarObjetosGlobais(hostExecutableFolder());
    devices::setPortMap(library::settings().portMap);
    ui::registrarJanelaProducaoAutomatizada();
}

} // namespace

// Only the second argument is used: the host's database session (its PGconn*).
STATION_EXPORT void DBSync(void* /*ignorado1*/, void* handle, void* /*ignorado3*/) {
    ensureApplication();
    library::TDataModule_Library* module = library::DataModule_Library();
    if (!module)
        return;
    library::sincronizarSessao(*module, static_cast<pg_conn*>(handle));
}

STATION_EXPORT void Ex_F_ProducaoAutomatizada(void* /*ignorado*/, bool modal) {
    ensureApplication();
    ui::abrirProducaoAutomatizada(modal);
}

STATION_EXPORT void LibExit() {
    library::destruirObjetosGlobais();
}
