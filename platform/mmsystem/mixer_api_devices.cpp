// The mixer functions for devices and handles: count, caps, identifiers, open, close,
// driver messages.
#include <algorithm>
#include <cstring>

#include "mmsystem/mixer_backends.h"
#include "mmsystem/mixer_handles.h"
#include "mmsystem/mixer_resolve.h"
#include "windows.h"
#include "win/mixer.h"

using namespace zq::mm;

UINT mixerGetNumDevs() { return ActiveMixerBackend() ? 1 : 0; }

MMRESULT mixerGetDevCaps(UINT uMxId, LPMIXERCAPS pmxcaps, UINT cbmxcaps) {
    if (!pmxcaps) return MMSYSERR_INVALPARAM;
    if (uMxId > 0xFFFF) return MMSYSERR_BADDEVICEID;
    ResolvedMixer m;
    // A device number, or an open handle passed in its place.
    if (MMRESULT r = ResolveMixerObject(HMIXEROBJ(uMxId), MIXER_OBJECTF_MIXER, m)) return r;
    std::memcpy(pmxcaps, &m.model->caps, std::min<size_t>(cbmxcaps, sizeof(MIXERCAPS)));
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetID(HMIXEROBJ hmxobj, UINT* puMxId, DWORD fdwId) {
    if (!puMxId) return MMSYSERR_INVALPARAM;
    if (MMRESULT r = CheckMixerFlags(fdwId, 0)) return r;
    ResolvedMixer m;
    if (MMRESULT r = ResolveMixerObject(hmxobj, fdwId, m)) return r;
    *puMxId = m.deviceId;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(LPHMIXER phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR /*dwInstance*/, DWORD fdwOpen) {
    if (!phmx) return MMSYSERR_INVALPARAM;
    const DWORD callback = fdwOpen & CALLBACK_TYPEMASK;
    if ((fdwOpen & ~(CALLBACK_TYPEMASK | MIXER_OBJECTF_TYPEMASK)) != 0) return MMSYSERR_INVALFLAG;
    // The notifications are window messages; a mixer calls no function and no task.
    if (callback != CALLBACK_NULL && callback != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
    HWND window;
    if (callback == CALLBACK_WINDOW) {
        window = HWND(static_cast<WORD>(dwCallback));
        if (dwCallback > 0xFFFF || !IsWindow(window)) return MMSYSERR_INVALPARAM;
    }
    if (uMxId > 0xFFFF) return MMSYSERR_BADDEVICEID;
    ResolvedMixer m;
    if (MMRESULT r = ResolveMixerObject(HMIXEROBJ(uMxId), fdwOpen & MIXER_OBJECTF_TYPEMASK, m)) return r;
    uint16_t h = AddMixerHandle({m.backend, m.deviceId, window});
    if (!h) return MMSYSERR_NOMEM;
    *phmx = HMIXER(h);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER hmx) {
    return RemoveMixerHandle(static_cast<uint16_t>(hmx)) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

DWORD mixerMessage(HMIXER hmx, UINT /*uMsg*/, DWORD_PTR /*dwParam1*/, DWORD_PTR /*dwParam2*/) {
    ResolvedMixer m;
    if (MMRESULT r = ResolveMixerObject(hmx, MIXER_OBJECTF_HMIXER, m)) return r;
    return MMSYSERR_NOTSUPPORTED;
}
