// How an open wave device reports to its program: a window message, a message to the
// program's queue, a callback function, or nothing.
#pragma once

#include <cstdint>

#include "win/mmsystem_types.h"
#include "win/wave.h"

namespace zq::mm {

struct WaveNotifier {
    DWORD kind = CALLBACK_NULL;  // CALLBACK_NULL, _WINDOW, _TASK or _FUNCTION
    DWORD_PTR callback = 0;      // the window (as its 16-bit value) or the function
    DWORD_PTR instance = 0;      // the program's instance value, for the function
    uint16_t handle = 0;         // the device's handle

    // Posts (or calls) the report; `header` for DONE and DATA, else nullptr. Safe from any
    // thread; a window that is gone is skipped.
    void Send(UINT message, WAVEHDR* header) const;
};

// Checks an open's flags and callback. MMSYSERR_NOERROR, MMSYSERR_INVALFLAG for an unknown
// flag or callback type, MMSYSERR_INVALPARAM for a callback window that does not exist.
MMRESULT CheckOpenFlags(DWORD fdwOpen, DWORD_PTR callback);

}  // namespace zq::mm
