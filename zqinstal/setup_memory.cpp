// Fixed blocks of the global heap, locked for their whole life.
#include "setup_memory.h"

namespace {
SETUPALLOCHOOK g_allocHook = nullptr;
}

void FAR* SetupAlloc(DWORD bytes) {
    if (g_allocHook && !g_allocHook(bytes)) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes ? bytes : 1);
    if (!block) return nullptr;
    void FAR* p = GlobalLock(block);
    if (!p) GlobalFree(block);
    return p;
}

void SetupFree(void FAR* block) {
    if (!block) return;
    HGLOBAL handle = GlobalHandle(block);
    if (!handle) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

void SetSetupAllocHook(SETUPALLOCHOOK hook) { g_allocHook = hook; }
