// Delivery of the wave devices' reports.
#include "mmsystem/wave_notify.h"

#include "windows.h"

namespace zq::mm {

void WaveNotifier::Send(UINT message, WAVEHDR* header) const {
    const auto lParam = reinterpret_cast<LPARAM>(header);
    switch (kind) {
    case CALLBACK_WINDOW:
        if (callback) PostMessage(HWND(static_cast<WORD>(callback)), message, static_cast<WPARAM>(handle), lParam);
        break;
    case CALLBACK_TASK:
        PostAppMessage(HTASK(), message, static_cast<WPARAM>(handle), lParam);
        break;
    case CALLBACK_FUNCTION:
        if (callback)
            reinterpret_cast<LPDRVCALLBACK>(callback)(HDRVR(handle), message, instance,
                                                      reinterpret_cast<DWORD_PTR>(header), 0);
        break;
    default:
        break;
    }
}

MMRESULT CheckOpenFlags(DWORD fdwOpen, DWORD_PTR callback) {
    constexpr DWORD kKnown = CALLBACK_TYPEMASK | WAVE_FORMAT_QUERY | WAVE_ALLOWSYNC | WAVE_MAPPED | WAVE_FORMAT_DIRECT;
    if (fdwOpen & ~kKnown) return MMSYSERR_INVALFLAG;
    DWORD kind = fdwOpen & CALLBACK_TYPEMASK;
    if (kind > CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
    if (kind == CALLBACK_WINDOW && callback) {
        if (callback > 0xFFFF || !IsWindow(HWND(static_cast<WORD>(callback)))) return MMSYSERR_INVALPARAM;
    }
    return MMSYSERR_NOERROR;
}

}  // namespace zq::mm
