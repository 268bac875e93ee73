// The entry points the host resolves by name, with C linkage. Nothing may cross
// into the host but a return: the host may be plain C, and an exception or a static
// destructor of ours running after its own would take its process down.

#include "devices/port_names.h"
#include "dialogs/dialogos_globais.h"
#include "dialogs/tf_erro.h"
#include "exports/producao_automatizada.h"
#include "headless/autoteste.h"
#include "headless/estacao_sem_janela.h"
#include "headless/ferramentas_balanca.h"
#include "headless/saida_console.h"
#include "library/data_module.h"
#include "library/library_globals.h"
#include "library/servicos.h"
#include "library/session_sync.h"
#include "library/settings.h"
#include "platform/log/formato_log.h"
#include "platform/messages/operator_messages.h"
#include "ui/library/station_opening.h"
#include "ui/messages/widget_operator_messages.h"
#include "ui/station/tf_producao_automatizada.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLoggingCategory>
#include <exception>
#include <memory>
#include <mutex>

#define STATION_EXPORT extern "C" __attribute__((visibility("default")))

struct pg_conn;

namespace {

Q_LOGGING_CATEGORY(lcExports, "station.exports")

// What the library set up for itself. Made on first use and never destroyed, so that it
// exists whatever the order of the library's static objects and nothing of it runs when
// the process exits; LibExit releases what it holds.
struct LibraryRuntime {
    std::recursive_mutex mutex;
    bool loaded = false;
    bool exited = false;
    // The application object made for a host that has none; deleted by LibExit, never by
    // a static destructor (which would run after Qt's own at process exit).
    QApplication* ownApplication = nullptr;
    // What every part of the station is handed, from load to LibExit.
    std::unique_ptr<library::Servicos> servicos;
    // The error window, from load to LibExit.
    std::unique_ptr<dialogs::TF_Erro> F_Erro;
    // The message boxes, when operator messages are shown as dialogs: the services' sink
    // from the moment both exist until LibExit.
    std::unique_ptr<ui::WidgetOperatorMessages> widgetMessages;
};

LibraryRuntime& runtime() {
    static LibraryRuntime* r = new LibraryRuntime;
    return *r;
}

QString hostExecutableFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The load-time set-up, done on the first call of an export: by then every static object
// of the library has been constructed, which a load-time constructor cannot rely on, and
// the application object the dialogs need exists.
void ensureLoaded() {
    LibraryRuntime& r = runtime();
    if (r.loaded)
        return;
    // Every line of the process in one form, the host's own messages too.
    r.servicos = std::make_unique<library::Servicos>(db::connection(QString(db::kBaseSuite)),
                                                     library::StationSettings::load());
    const library::StationSettings& ajustes = r.servicos->configuracao();
    platform::log::instalar(platform::log::formatoDe(ajustes.logFormat));
    // Operator messages become dialogs when there is a widget application to show them,
    // unless the settings send them to the log.
    if (!ajustes.operatorMessagesToLog &&
        qobject_cast<QApplication*>(QCoreApplication::instance())) {
        r.widgetMessages = std::make_unique<ui::WidgetOperatorMessages>(ajustes.errorSoundFile);
        r.servicos->definirMensagens(r.widgetMessages.get());
    }
    library::criarObjetosGlobais(*r.servicos, hostExecutableFolder());
    devices::setPortMap(ajustes.portMap);
    // LibExit destroys in registration order: the station windows with their runs first,
    // then the search dialogs, the data module last.
    ui::registrarJanelaProducaoAutomatizada();
    dialogs::criarDialogosGlobais(*r.servicos);
    r.F_Erro = std::make_unique<dialogs::TF_Erro>(*r.servicos);
    library::registrarObjetoGlobal({QStringLiteral("F_Erro"), [&r] {
                                        if (r.widgetMessages)
                                            r.widgetMessages->definirTratadorFalhas({});
                                        r.F_Erro.reset();
                                    }});
    r.loaded = true;
}

// A host without an application object of its own gets one owned by the library, so the
// windows and timers have an event loop to live in.
void ensureApplication() {
    LibraryRuntime& r = runtime();
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "producao_automatizada";
        static char* argv[] = {name, nullptr};
        r.ownApplication = new QApplication(argc, argv);
    }
}

// The failure of an entry point reaches the operator instead of the host.
void report(const char* entryPoint) noexcept {
    try {
        QString text;
        try {
            throw;
        } catch (const std::exception& e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
            text = QStringLiteral("Falha desconhecida.");
        }
        qCCritical(lcExports).noquote() << entryPoint << "failed:" << text;
        const std::unique_ptr<library::Servicos>& servicos = runtime().servicos;
        if (servicos)
            servicos->mensagens().error(QString(), text);
        else
            platform::LoggingOperatorMessages().error(QString(), text);
    } catch (...) {
        // Nothing is left to tell the operator with; the host must still get its return.
    }
}

template <typename Body> void guarded(const char* entryPoint, Body body) noexcept {
    try {
        LibraryRuntime& r = runtime();
        std::lock_guard lock(r.mutex);
        if (r.exited) {
            qCWarning(lcExports) << entryPoint << "called after LibExit; ignored";
            return;
        }
        body(r);
    } catch (...) {
        report(entryPoint);
    }
}

} // namespace

// Only the second argument is used: the host's database session (its PGconn*).
STATION_EXPORT void DBSync(void* /*ignorado1*/, void* handle, void* /*ignorado3*/) noexcept {
    guarded("DBSync", [handle](LibraryRuntime& r) {
        ensureApplication();
        ensureLoaded();
        // From here on the library's windows show their unhandled failures in the error
        // window; a station whose messages go to the log keeps logging them.
        if (r.widgetMessages && r.F_Erro) {
            dialogs::TF_Erro* janela = r.F_Erro.get();
            r.widgetMessages->definirTratadorFalhas(
                [janela](const QString& mensagem) { janela->Translate(mensagem); });
        }
        library::TDataModule_Library* module = library::DataModule_Library();
        if (module)
            library::sincronizarSessao(*module, static_cast<pg_conn*>(handle));
    });
}

STATION_EXPORT void Ex_F_ProducaoAutomatizada(void* /*ignorado*/, bool modal) noexcept {
    guarded("Ex_F_ProducaoAutomatizada", [modal](LibraryRuntime& r) {
        ensureApplication();
        ensureLoaded();
        ui::abrirProducaoAutomatizada(*r.servicos, ui::janelaProducaoAutomatizada(), modal);
    });
}

// The station without a window, for service staff: the host has synchronised the session
// and waits here until the station is stopped by a signal or stops by itself.
STATION_EXPORT int Ex_ProducaoAutomatizadaSemJanela(const EstacaoSemJanelaOpcoes* opcoes) noexcept {
    int codigo = 1;
    guarded("Ex_ProducaoAutomatizadaSemJanela", [&](LibraryRuntime& r) {
        ensureApplication();
        ensureLoaded();
        if (!opcoes)
            throw std::invalid_argument("Opções da estação ausentes.");
        headless::OpcoesSemJanela o;
        o.idLinhaProducao = opcoes->id_linha_producao;
        const QString data = QString::fromUtf8(opcoes->data ? opcoes->data : "");
        if (!data.isEmpty()) {
            o.data = QDate::fromString(data, Qt::ISODate);
            if (!o.data.isValid())
                throw std::invalid_argument(
                    QStringLiteral("Data de produção inválida: %1 (use AAAA-MM-DD).")
                        .arg(data)
                        .toStdString());
        }
        o.estacao = QString::fromUtf8(opcoes->estacao ? opcoes->estacao : "");
        o.reiniciar = opcoes->reiniciar != 0;
        o.monitorar = opcoes->monitorar != 0;
        headless::SaidaConsole saida(
            stdout, platform::log::formatoDe(r.servicos->configuracao().logFormat));
        codigo = headless::executarEstacaoSemJanela(*r.servicos, o, saida);
    });
    return codigo;
}

STATION_EXPORT int Ex_CapturarBalanca(const CapturaBalancaOpcoes* opcoes) noexcept {
    int codigo = 1;
    guarded("Ex_CapturarBalanca", [&](LibraryRuntime& r) {
        ensureApplication();
        ensureLoaded();
        if (!opcoes || !opcoes->arquivo || !*opcoes->arquivo)
            throw std::invalid_argument("Arquivo da captura ausente.");
        headless::SaidaConsole saida;
        codigo = headless::capturarBalanca(
            *r.servicos, QString::fromUtf8(opcoes->estacao ? opcoes->estacao : ""),
            opcoes->segundos, QString::fromUtf8(opcoes->arquivo), saida);
    });
    return codigo;
}

STATION_EXPORT int Ex_ReproduzirBalanca(const ReproducaoBalancaOpcoes* opcoes) noexcept {
    int codigo = 2;
    guarded("Ex_ReproduzirBalanca", [&](LibraryRuntime&) {
        ensureApplication();
        if (!opcoes || !opcoes->arquivo)
            throw std::invalid_argument("Arquivo da captura ausente.");
        QStringList ajustes;
        for (int i = 0; i < opcoes->quantidade_ajustes; ++i) {
            if (opcoes->ajustes && opcoes->ajustes[i])
                ajustes << QString::fromUtf8(opcoes->ajustes[i]);
        }
        codigo = headless::reproduzirBalanca(QString::fromUtf8(opcoes->arquivo), ajustes, stdout,
                                             stderr);
    });
    return codigo;
}

STATION_EXPORT int Ex_AutotesteLinha(const AutotesteLinhaOpcoes* opcoes) noexcept {
    int codigo = 2;
    guarded("Ex_AutotesteLinha", [&](LibraryRuntime& r) {
        ensureApplication();
        ensureLoaded();
        if (!opcoes || opcoes->segundos < 0)
            throw std::invalid_argument("Opções do autoteste ausentes ou inválidas.");
        codigo = 1;
        station::OpcoesAutoteste o;
        o.idLinhaProducao = opcoes->id_linha_producao;
        o.estacao = QString::fromUtf8(opcoes->estacao ? opcoes->estacao : "");
        if (opcoes->segundos > 0)
            o.prazo = std::chrono::seconds(opcoes->segundos);
        codigo = headless::autotesteLinha(*r.servicos, o, stdout);
    });
    return codigo;
}

// Every station window goes first (each stopping and joining its runs), then the other
// globals, the data module last; then what the library made for itself.
STATION_EXPORT void LibExit() noexcept {
    guarded("LibExit", [](LibraryRuntime& r) {
        if (r.loaded)
            library::destruirObjetosGlobais();
        // After every window and run that was handed it.
        r.servicos.reset();
        r.loaded = false;
        r.exited = true;
        r.widgetMessages.reset();
        delete r.ownApplication;
        r.ownApplication = nullptr;
    });
}
