#pragma once

#include "producao_automatizada.h"

#include <QString>

// The station library loaded by path at run time, with its three entry points resolved by
// name, as the suite's host loads it.
class StationLibrary {
public:
    using DBSyncFn = void (*)(void*, void*, void*);
    using OpenFn = void (*)(void*, bool);
    using ExitFn = void (*)();
    using HeadlessFn = int (*)(const EstacaoSemJanelaOpcoes*);

    explicit StationLibrary(const QString& path); // throws HostError with the loader's text
    ~StationLibrary();
    StationLibrary(const StationLibrary&) = delete;
    StationLibrary& operator=(const StationLibrary&) = delete;

    void dbSync(void* databaseHandle) const { dbSync_(nullptr, databaseHandle, nullptr); }
    void open(bool modal) const { open_(nullptr, modal); }
    // The station without a window; returns its exit status.
    int runHeadless(const EstacaoSemJanelaOpcoes& options) const;
    // Calls LibExit once; unloading happens in the destructor.
    void exit();

private:
    void* handle_ = nullptr;
    DBSyncFn dbSync_ = nullptr;
    OpenFn open_ = nullptr;
    ExitFn exit_ = nullptr;
    HeadlessFn headless_ = nullptr;
    bool exited_ = false;
};
