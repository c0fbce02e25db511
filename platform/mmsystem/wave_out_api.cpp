// The wave output functions.
#include <algorithm>
#include <cstring>

#include "mmsystem/audio_devices.h"
#include "mmsystem/wave_common.h"
#include "mmsystem/wave_handles.h"
#include "mmsystem/wave_out_device.h"
#include "mmsystem/wave_volume.h"
#include "zq/bounded.h"

using namespace zq::mm;

namespace {

std::shared_ptr<WaveOutDevice> Find(HWAVEOUT hwo) { return FindWaveOut(static_cast<uint16_t>(hwo)); }

}  // namespace

UINT waveOutGetNumDevs() { return static_cast<UINT>(AudioDevices(Direction::Output).size()); }

MMRESULT waveOutGetDevCaps(UINT uDeviceID, LPWAVEOUTCAPS pwoc, UINT cbwoc) {
    if (!pwoc) return MMSYSERR_INVALPARAM;
    const AudioDevice* d = AudioDeviceAt(Direction::Output, uDeviceID);
    if (!d) return MMSYSERR_BADDEVICEID;
    WAVEOUTCAPS caps{};
    caps.wMid = 0;
    caps.wPid = d->backend == Backend::Alsa ? 1 : 2;
    caps.vDriverVersion = 0x0100;
    zq::CopyString(caps.szPname, d->productName);
    caps.dwFormats = kAllStandardFormats;
    caps.wChannels = 2;
    caps.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SAMPLEACCURATE;
    std::memcpy(pwoc, &caps, std::min<size_t>(cbwoc, sizeof caps));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText) {
    return ErrorText(mmrError, pszText, cchText);
}

MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, LPCWAVEFORMAT pwfx, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                     DWORD fdwOpen) {
    if (MMRESULT r = CheckOpenFlags(fdwOpen, dwCallback)) return r;
    const bool query = fdwOpen & WAVE_FORMAT_QUERY;
    if (!pwfx || (!phwo && !query)) return MMSYSERR_INVALPARAM;
    const AudioDevice* device = AudioDeviceAt(Direction::Output, uDeviceID);
    if (!device) return MMSYSERR_BADDEVICEID;
    PcmFormat format;
    if (!PcmFormatOf(pwfx, format)) return WAVERR_BADFORMAT;
    if (query) return MMSYSERR_NOERROR;

    MMRESULT error = MMSYSERR_NOERROR;
    std::unique_ptr<OutputStream> stream = OpenOutputStream(*device, format, error);
    if (!stream) return error ? error : MMSYSERR_ERROR;
    auto dev = std::make_shared<WaveOutDevice>(ResolveDeviceId(uDeviceID), format, std::move(stream));
    uint16_t handle = AddWaveOut(dev);
    if (!handle) return MMSYSERR_NOMEM;
    WaveNotifier notifier{static_cast<DWORD>(fdwOpen & CALLBACK_TYPEMASK), dwCallback, dwInstance, handle};
    if (!dev->Start(notifier)) {
        RemoveWaveOut(handle);
        return MMSYSERR_NOMEM;
    }
    *phwo = HWAVEOUT(handle);
    notifier.Send(MM_WOM_OPEN, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo) {
    auto dev = Find(hwo);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = dev->Close()) return r;
    RemoveWaveOut(static_cast<uint16_t>(hwo));
    dev->notifier().Send(MM_WOM_CLOSE, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    if (!Find(hwo)) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pwh, cbwh)) return r;
    return PrepareHeader(pwh);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    if (!Find(hwo)) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pwh, cbwh)) return r;
    return UnprepareHeader(pwh);
}

MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    auto dev = Find(hwo);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pwh, cbwh)) return r;
    if (MMRESULT r = CheckQueueable(pwh)) return r;
    return dev->Write(pwh);
}

MMRESULT waveOutPause(HWAVEOUT hwo) {
    auto dev = Find(hwo);
    return dev ? dev->Pause() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutRestart(HWAVEOUT hwo) {
    auto dev = Find(hwo);
    return dev ? dev->Restart() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutReset(HWAVEOUT hwo) {
    auto dev = Find(hwo);
    return dev ? dev->Reset() : MMSYSERR_INVALHANDLE;
}

// Loops are played once, so there is never one to break.
MMRESULT waveOutBreakLoop(HWAVEOUT hwo) { return Find(hwo) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE; }

MMRESULT waveOutGetPosition(HWAVEOUT hwo, LPMMTIME pmmt, UINT cbmmt) {
    auto dev = Find(hwo);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (!pmmt) return MMSYSERR_INVALPARAM;
    return FillTime(dev->format(), dev->PlayedFrames(), pmmt, cbmmt);
}

MMRESULT waveOutGetPitch(HWAVEOUT hwo, LPDWORD) { return Find(hwo) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE; }
MMRESULT waveOutSetPitch(HWAVEOUT hwo, DWORD) { return Find(hwo) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE; }
MMRESULT waveOutGetPlaybackRate(HWAVEOUT hwo, LPDWORD) {
    return Find(hwo) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}
MMRESULT waveOutSetPlaybackRate(HWAVEOUT hwo, DWORD) {
    return Find(hwo) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutGetID(HWAVEOUT hwo, LPUINT puDeviceID) {
    auto dev = Find(hwo);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (!puDeviceID) return MMSYSERR_INVALPARAM;
    *puDeviceID = dev->deviceId();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(UINT uDeviceID, LPDWORD pdwVolume) {
    if (!AudioDeviceAt(Direction::Output, uDeviceID)) return MMSYSERR_BADDEVICEID;
    if (!pdwVolume) return MMSYSERR_INVALPARAM;
    *pdwVolume = DeviceVolume(ResolveDeviceId(uDeviceID));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(UINT uDeviceID, DWORD dwVolume) {
    if (!AudioDeviceAt(Direction::Output, uDeviceID)) return MMSYSERR_BADDEVICEID;
    SetDeviceVolume(ResolveDeviceId(uDeviceID), dwVolume);
    return MMSYSERR_NOERROR;
}
