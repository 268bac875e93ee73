/*
 * Loads a shared library at run time and keeps its entry points as typed function pointers. The
 * constructor resolves them together, so an object that exists can be called without checking for
 * null, and a missing name shows at load rather than at first use.
 */
#include "station_library.h"

#include "host_session.h"

#include <dlfcn.h>

namespace {
template <typename Fn> Fn resolve(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    if (!symbol)
        throw HostError(std::string("the library does not export ") + name);
    return reinterpret_cast<Fn>(symbol);
}
} // namespace

StationLibrary::StationLibrary(const QString& path) {
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a later call.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw HostError(std::string("cannot load the station library: ") + dlerror());
    try {
        dbSync_ = resolve<DBSyncFn>(handle_, "DBSync");
        open_ = resolve<OpenFn>(handle_, "Ex_F_ProducaoAutomatizada");
        exit_ = resolve<ExitFn>(handle_, "LibExit");
        headless_ = resolve<HeadlessFn>(handle_, "Ex_ProducaoAutomatizadaSemJanela");
        capture_ = resolve<CaptureFn>(handle_, "Ex_CapturarBalanca");
        replay_ = resolve<ReplayFn>(handle_, "Ex_ReproduzirBalanca");
        selfTest_ = resolve<SelfTestFn>(handle_, "Ex_AutotesteLinha");
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        dlclose(handle_);
        throw;
    }
}

StationLibrary::~StationLibrary() {
    // The library's code must still be mapped while LibExit runs, so this comes before dlclose().
    exit();
    dlclose(handle_);
}

int StationLibrary::runHeadless(const EstacaoSemJanelaOpcoes& options) const {
    return headless_(&options);
}

void StationLibrary::exit() {
    if (!exited_ && exit_)
        exit_();
    exited_ = true;
}
