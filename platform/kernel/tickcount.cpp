// GetTickCount and GetCurrentTime: milliseconds since the system started, wrapping at 2^32.
#include <ctime>

#include "windows.h"

DWORD GetTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000u +
                            static_cast<unsigned long long>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);  // keeps the low 32 bits: the counter wraps as in Windows
}

DWORD GetCurrentTime() { return GetTickCount(); }
