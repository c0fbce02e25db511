// The MIDI output functions over the devices of midi_devices.h. Handles are values of the
// kernel's handle table (kind Other) known to this file's table.
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "kernel/handles.h"
#include "mmsystem/midi_devices.h"
#include "mmsystem/wave_common.h"
#include "mmsystem/wave_notify.h"
#include "zq/bounded.h"

namespace zq::mm {
namespace {

struct MidiOut {
    std::unique_ptr<MidiPort> port;
    UINT id = 0;
    WaveNotifier notifier;  // the same reports as wave output, with MOM_* messages
    std::mutex mutex;       // one call at a time on the device
    uint8_t runningStatus = 0;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<uint16_t, std::shared_ptr<MidiOut>> open;
};

Table& Outs() {
    static auto* t = new Table;  // handles left open at exit are the program's to leak
    return *t;
}

std::shared_ptr<MidiOut> Find(HMIDIOUT h) {
    Table& t = Outs();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(static_cast<uint16_t>(h));
    return it == t.open.end() ? nullptr : it->second;
}

// The header pointer travels as the report's parameter, as a wave header does.
void Report(const MidiOut& out, UINT message, MIDIHDR* header) {
    out.notifier.Send(message, reinterpret_cast<WAVEHDR*>(header));
}

MMRESULT CheckHeader(const MIDIHDR* h, UINT size) {
    if (!h || size < sizeof(MIDIHDR) || !h->lpData || h->dwBufferLength == 0) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

struct ErrorEntry {
    MMRESULT code;
    const char* text;
};

constexpr ErrorEntry kMidiErrors[] = {
    {MIDIERR_UNPREPARED, "The buffer was not prepared for the MIDI device."},
    {MIDIERR_STILLPLAYING, "The MIDI device is still sending the buffer. Reset it first."},
    {MIDIERR_NOMAP, "There is no MIDI map to play through."},
    {MIDIERR_NOTREADY, "The MIDI device is busy. Wait until it is free, then try again."},
    {MIDIERR_NODEVICE, "The MIDI output is not there any more, or its synthesizer could not be started."},
    {MIDIERR_INVALIDSETUP, "The MIDI setup is damaged."},
};

}  // namespace
}  // namespace zq::mm

using namespace zq::mm;

UINT midiOutGetNumDevs() { return RefreshMidiOutDevices(); }

MMRESULT midiOutGetDevCaps(UINT uDeviceID, LPMIDIOUTCAPS pmoc, UINT cbmoc) {
    if (!pmoc) return MMSYSERR_INVALPARAM;
    MIDIOUTCAPS caps;
    if (!MidiOutCapsOf(uDeviceID, caps)) return MMSYSERR_BADDEVICEID;
    std::memcpy(pmoc, &caps, std::min<size_t>(cbmoc, sizeof caps));
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText) {
    if (!pszText || cchText == 0) return MMSYSERR_INVALPARAM;
    for (const ErrorEntry& e : kMidiErrors)
        if (e.code == mmrError) {
            zq::CopyString(pszText, cchText, e.text);
            return MMSYSERR_NOERROR;
        }
    if (mmrError > MMSYSERR_LASTERROR) {
        pszText[0] = '\0';
        return MMSYSERR_BADERRNUM;
    }
    return ErrorText(mmrError, pszText, cchText);
}

MMRESULT midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen) {
    if (!phmo) return MMSYSERR_INVALPARAM;
    *phmo = HMIDIOUT();
    if (fdwOpen & ~CALLBACK_TYPEMASK) return MMSYSERR_INVALFLAG;
    if (MMRESULT r = CheckOpenFlags(fdwOpen, dwCallback)) return r;
    auto out = std::make_shared<MidiOut>();
    if (MMRESULT r = OpenMidiOutDevice(uDeviceID, out->port)) return r;
    out->id = uDeviceID;
    out->notifier.kind = fdwOpen & CALLBACK_TYPEMASK;
    out->notifier.callback = dwCallback;
    out->notifier.instance = dwInstance;
    Table& t = Outs();
    uint16_t h = 0;
    {
        std::lock_guard lock(t.mutex);
        h = zq::kernel::AllocHandle(zq::kernel::HandleKind::Other, out.get());
        if (!h) return MMSYSERR_NOMEM;
        t.open.emplace(h, out);
    }
    out->notifier.handle = h;
    *phmo = HMIDIOUT(h);
    Report(*out, MOM_OPEN, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT hmo) {
    std::shared_ptr<MidiOut> out;
    {
        Table& t = Outs();
        std::lock_guard lock(t.mutex);
        auto it = t.open.find(static_cast<uint16_t>(hmo));
        if (it == t.open.end()) return MMSYSERR_INVALHANDLE;
        out = it->second;
        t.open.erase(it);
        zq::kernel::FreeHandle(static_cast<uint16_t>(hmo), zq::kernel::HandleKind::Other);
    }
    {
        std::lock_guard lock(out->mutex);
        out->port.reset();
    }
    Report(*out, MOM_CLOSE, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg) {
    auto out = Find(hmo);
    if (!out) return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(out->mutex);
    uint32_t message = dwMsg & 0xFFFFFF;
    const uint8_t status = static_cast<uint8_t>(message);
    if (status < 0x80) {  // running status: the data bytes of the last channel message's kind
        if (!out->runningStatus) return MMSYSERR_INVALPARAM;
        message = out->runningStatus | (message & 0xFFFF) << 8;
    } else if (status < 0xF0) {
        out->runningStatus = status;
    } else if (status < 0xF8) {
        out->runningStatus = 0;  // system common messages end running status
    }
    return out->port->SendShort(message);
}

MMRESULT midiOutPrepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh) {
    if (!Find(hmo)) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pmh, cbmh)) return r;
    pmh->dwFlags = (pmh->dwFlags & ~MHDR_DONE) | MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh) {
    if (!Find(hmo)) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pmh, cbmh)) return r;
    if (pmh->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    pmh->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh) {
    auto out = Find(hmo);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pmh, cbmh)) return r;
    if (!(pmh->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    MMRESULT r;
    {
        std::lock_guard lock(out->mutex);
        // Sent at once, so the buffer is done before the call returns.
        pmh->dwFlags &= ~MHDR_DONE;
        r = out->port->SendLong(reinterpret_cast<const uint8_t*>(pmh->lpData), pmh->dwBufferLength);
        out->runningStatus = 0;
        pmh->dwFlags |= MHDR_DONE;
    }
    if (r == MMSYSERR_NOERROR) Report(*out, MOM_DONE, pmh);
    return r;
}

MMRESULT midiOutReset(HMIDIOUT hmo) {
    auto out = Find(hmo);
    if (!out) return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(out->mutex);
    out->port->Silence();
    out->runningStatus = 0;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetID(HMIDIOUT hmo, LPUINT puDeviceID) {
    auto out = Find(hmo);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (!puDeviceID) return MMSYSERR_INVALPARAM;
    *puDeviceID = out->id;
    return MMSYSERR_NOERROR;
}
