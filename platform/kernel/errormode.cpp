// SetErrorMode: the platform shows no critical-error boxes, so the mode is only kept.
#include <atomic>

#include "win/kernel.h"

namespace {
std::atomic<UINT> g_errorMode{0};
}

UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }
