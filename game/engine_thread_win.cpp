/*
 * Installs a thread starter for the engine: StartWithCRuntime runs EngineWorkerProc through a
 * __stdcall trampoline on a C-runtime thread and closes its handle at once, and
 * UseWindowsThreadStart hands it to SetEngineThreadStart.
 */
#include "game/engine_thread_win.h"

#include <process.h>
#include <windows.h>

#include <cstdint>

#include "game/engine.h"

namespace {

unsigned __stdcall EngineThreadProc(void* task) {
    return EngineWorkerProc(task);
}

bool StartWithCRuntime(void* task) {
    const uintptr_t thread = _beginthreadex(nullptr, 0, EngineThreadProc, task, 0, nullptr);
    if (thread == 0 || thread == static_cast<uintptr_t>(-1)) return false;
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}

}  // namespace

void UseWindowsThreadStart() {
    SetEngineThreadStart(StartWithCRuntime);
}
