// Header checks, MMTIME positions and the result codes' texts.
#include "mmsystem/wave_common.h"

#include <atomic>

#include "zq/bounded.h"

namespace zq::mm {

DWORD FlagsOf(const WAVEHDR* h) {
    return std::atomic_ref<DWORD>(const_cast<WAVEHDR*>(h)->dwFlags).load(std::memory_order_acquire);
}

MMRESULT CheckHeader(const WAVEHDR* h, UINT size) {
    if (!h || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    if (!h->lpData && h->dwBufferLength) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT PrepareHeader(WAVEHDR* h) {
    DWORD flags = FlagsOf(h);
    if (flags & WHDR_PREPARED) return MMSYSERR_NOERROR;
    // A header that was never prepared cannot be queued, whatever its flags say.
    h->dwFlags = (flags & ~WHDR_INQUEUE) | WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT UnprepareHeader(WAVEHDR* h) {
    DWORD flags = FlagsOf(h);
    if (flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    h->dwFlags = flags & ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT CheckQueueable(const WAVEHDR* h) {
    DWORD flags = FlagsOf(h);
    if (!(flags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    return MMSYSERR_NOERROR;
}

MMRESULT FillTime(const PcmFormat& f, uint64_t frames, MMTIME* t, UINT size) {
    return FillTime(f.rate, frames, frames * f.frameBytes(), t, size);
}

MMRESULT FillTime(unsigned rate, uint64_t frames, uint64_t bytes, MMTIME* t, UINT size) {
    // wType and one DWORD of the union: the formats given here need no more.
    constexpr UINT kNeeded = offsetof(MMTIME, u) + sizeof(DWORD);
    if (!t || size < kNeeded) return MMSYSERR_INVALPARAM;
    switch (t->wType) {
    case TIME_SAMPLES:
        t->u.sample = static_cast<DWORD>(frames);
        break;
    case TIME_MS:
        t->u.ms = static_cast<DWORD>(FramesToMs(frames, rate));
        break;
    default:
        t->wType = TIME_BYTES;
        t->u.cb = static_cast<DWORD>(bytes);
        break;
    }
    return MMSYSERR_NOERROR;
}

namespace {

struct ErrorEntry {
    MMRESULT code;
    const char* text;
};

constexpr ErrorEntry kErrors[] = {
    {MMSYSERR_NOERROR, "The command was carried out."},
    {MMSYSERR_ERROR, "An unspecified error occurred in the sound device."},
    {MMSYSERR_BADDEVICEID, "There is no sound device with that number."},
    {MMSYSERR_NOTENABLED, "The sound device could not be started."},
    {MMSYSERR_ALLOCATED, "The sound device is already in use. Wait until it is free, then try again."},
    {MMSYSERR_INVALHANDLE, "The handle does not name an open sound device."},
    {MMSYSERR_NODRIVER, "There is no sound device installed."},
    {MMSYSERR_NOMEM, "There is not enough memory for this operation. Close programs to free memory, then try again."},
    {MMSYSERR_NOTSUPPORTED, "The sound device does not support this function."},
    {MMSYSERR_BADERRNUM, "The error number is not known."},
    {MMSYSERR_INVALFLAG, "An invalid flag was passed to the sound device."},
    {MMSYSERR_INVALPARAM, "An invalid parameter was passed to the sound device."},
    {MMSYSERR_HANDLEBUSY, "The sound device is in use by another part of the program. Try again later."},
    {MMSYSERR_INVALIDALIAS, "The name given is not a known sound name."},
    {MMSYSERR_BADDB, "The sound settings are damaged."},
    {MMSYSERR_KEYNOTFOUND, "The sound setting was not found."},
    {MMSYSERR_READERROR, "The sound settings could not be read."},
    {MMSYSERR_WRITEERROR, "The sound settings could not be written."},
    {MMSYSERR_DELETEERROR, "The sound setting could not be deleted."},
    {MMSYSERR_VALNOTFOUND, "The sound setting has no value."},
    {MMSYSERR_NODRIVERCB, "The sound device did not report back."},
    {WAVERR_BADFORMAT, "The sound device does not support this sound format."},
    {WAVERR_STILLPLAYING, "The sound device still has buffers queued. Stop or reset it first."},
    {WAVERR_UNPREPARED, "The buffer was not prepared for the sound device."},
    {WAVERR_SYNC, "The sound device works only synchronously, which was not allowed."},
};

}  // namespace

MMRESULT ErrorText(MMRESULT code, LPSTR text, UINT size) {
    if (!text || size == 0) return MMSYSERR_INVALPARAM;
    for (const ErrorEntry& e : kErrors)
        if (e.code == code) {
            CopyString(text, size, e.text);
            return MMSYSERR_NOERROR;
        }
    text[0] = '\0';
    return MMSYSERR_BADERRNUM;
}

}  // namespace zq::mm
