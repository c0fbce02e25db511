// Memory of the installer: fixed blocks taken from the global heap. Out of memory is a
// result the callers report (the copy engine's mask 0x8000, GunzipFile's 10), so tests can
// make any allocation fail through a hook.
#pragma once

#include <windows.h>

void FAR* SetupAlloc(DWORD bytes);  // NULL when there is no memory
void SetupFree(void FAR* block);    // NULL is ignored

// Asked before every allocation; FALSE makes it fail. NULL (the default) allows all.
typedef BOOL (*SETUPALLOCHOOK)(DWORD bytes);
void SetSetupAllocHook(SETUPALLOCHOOK hook);
