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
    using CaptureFn = int (*)(const CapturaBalancaOpcoes*);
    using ReplayFn = int (*)(const ReproducaoBalancaOpcoes*);
    using SelfTestFn = int (*)(const AutotesteLinhaOpcoes*);

    explicit StationLibrary(const QString& path); // throws HostError with the loader's text
    ~StationLibrary();
    StationLibrary(const StationLibrary&) = delete;
    StationLibrary& operator=(const StationLibrary&) = delete;

    void dbSync(void* databaseHandle) const { dbSync_(nullptr, databaseHandle, nullptr); }
    void open(bool modal) const { open_(nullptr, modal); }
    // The station without a window; returns its exit status.
    int runHeadless(const EstacaoSemJanelaOpcoes& options) const;
    // The scale's capture and replay; their exit statuses.
    int captureScale(const CapturaBalancaOpcoes& options) const { return capture_(&options); }
    int replayScale(const ReproducaoBalancaOpcoes& options) const { return replay_(&options); }
    // The line's self-test; its exit status.
    int selfTest(const AutotesteLinhaOpcoes& options) const { return selfTest_(&options); }
    // Calls LibExit once; unloading happens in the destructor.
    void exit();

private:
    void* handle_ = nullptr;
    DBSyncFn dbSync_ = nullptr;
    OpenFn open_ = nullptr;
    ExitFn exit_ = nullptr;
    HeadlessFn headless_ = nullptr;
    CaptureFn capture_ = nullptr;
    ReplayFn replay_ = nullptr;
    SelfTestFn selfTest_ = nullptr;
    bool exited_ = false;
};
