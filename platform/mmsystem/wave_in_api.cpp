// The wave input functions.
#include <algorithm>
#include <cstring>

#include "mmsystem/audio_devices.h"
#include "mmsystem/wave_common.h"
#include "mmsystem/wave_handles.h"
#include "mmsystem/wave_in_device.h"
#include "mmsystem/wave_mapper_format.h"
#include "mmsystem/wave_mapper_stream.h"
#include "zq/bounded.h"

using namespace zq::mm;

namespace {

std::shared_ptr<WaveInDevice> Find(HWAVEIN hwi) { return FindWaveIn(static_cast<uint16_t>(hwi)); }

}  // namespace

UINT waveInGetNumDevs() { return static_cast<UINT>(AudioDevices(Direction::Input).size()); }

MMRESULT waveInGetDevCaps(UINT uDeviceID, LPWAVEINCAPS pwic, UINT cbwic) {
    if (!pwic) return MMSYSERR_INVALPARAM;
    const AudioDevice* d = AudioDeviceAt(Direction::Input, uDeviceID);
    if (!d) return MMSYSERR_BADDEVICEID;
    WAVEINCAPS caps{};
    caps.wMid = 0;
    caps.wPid = d->backend == Backend::Alsa ? 1 : 2;
    caps.vDriverVersion = 0x0100;
    zq::CopyString(caps.szPname, d->productName);
    caps.dwFormats = kAllStandardFormats;
    caps.wChannels = 2;
    std::memcpy(pwic, &caps, std::min<size_t>(cbwic, sizeof caps));
    return MMSYSERR_NOERROR;
}

MMRESULT waveInGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText) {
    return ErrorText(mmrError, pszText, cchText);
}

MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, LPCWAVEFORMAT pwfx, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                    DWORD fdwOpen) {
    if (MMRESULT r = CheckOpenFlags(fdwOpen, dwCallback)) return r;
    const bool query = fdwOpen & WAVE_FORMAT_QUERY;
    if (!pwfx || (!phwi && !query)) return MMSYSERR_INVALPARAM;
    const AudioDevice* device = AudioDeviceAt(Direction::Input, uDeviceID);
    if (!device) return MMSYSERR_BADDEVICEID;
    // PCM goes to the device as it is; the wave mapper records what else the compression
    // manager offers by encoding the device's PCM.
    PcmFormat format;
    MappedFormat mapped;
    const bool pcm = PcmFormatOf(pwfx, format);
    if (!pcm && !(MapperAsked(uDeviceID, fdwOpen) && MappedFormatOf(pwfx, mapped))) return WAVERR_BADFORMAT;
    if (query) return MMSYSERR_NOERROR;

    MMRESULT error = MMSYSERR_NOERROR;
    std::shared_ptr<WaveInDevice> dev;
    if (pcm) {
        std::unique_ptr<InputStream> stream = OpenInputStream(*device, format, error);
        if (!stream) return error ? error : MMSYSERR_ERROR;
        dev = std::make_shared<WaveInDevice>(ResolveDeviceId(uDeviceID), format, std::move(stream));
    } else {
        std::unique_ptr<MappedInputStream> stream = OpenMappedInput(*device, mapped, error);
        if (!stream) return error ? error : MMSYSERR_ERROR;
        dev = std::make_shared<WaveInDevice>(ResolveDeviceId(uDeviceID), mapped.pcm, std::move(stream));
    }
    uint16_t handle = AddWaveIn(dev);
    if (!handle) return MMSYSERR_NOMEM;
    WaveNotifier notifier{static_cast<DWORD>(fdwOpen & CALLBACK_TYPEMASK), dwCallback, dwInstance, handle};
    if (!dev->Start(notifier)) {
        RemoveWaveIn(handle);
        return MMSYSERR_NOMEM;
    }
    *phwi = HWAVEIN(handle);
    notifier.Send(MM_WIM_OPEN, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN hwi) {
    auto dev = Find(hwi);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = dev->Close()) return r;
    RemoveWaveIn(static_cast<uint16_t>(hwi));
    dev->notifier().Send(MM_WIM_CLOSE, nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
    if (!Find(hwi)) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pwh, cbwh)) return r;
    return PrepareHeader(pwh);
}

MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
    if (!Find(hwi)) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pwh, cbwh)) return r;
    return UnprepareHeader(pwh);
}

MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh) {
    auto dev = Find(hwi);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(pwh, cbwh)) return r;
    if (MMRESULT r = CheckQueueable(pwh)) return r;
    return dev->AddBuffer(pwh);
}

MMRESULT waveInStart(HWAVEIN hwi) {
    auto dev = Find(hwi);
    return dev ? dev->StartRecording() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveInStop(HWAVEIN hwi) {
    auto dev = Find(hwi);
    return dev ? dev->StopRecording() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveInReset(HWAVEIN hwi) {
    auto dev = Find(hwi);
    return dev ? dev->Reset() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveInGetPosition(HWAVEIN hwi, LPMMTIME pmmt, UINT cbmmt) {
    auto dev = Find(hwi);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (!pmmt) return MMSYSERR_INVALPARAM;
    const WaveInDevice::Position recorded = dev->Recorded();
    return FillTime(dev->format().rate, recorded.frames, recorded.bytes, pmmt, cbmmt);
}

MMRESULT waveInGetID(HWAVEIN hwi, LPUINT puDeviceID) {
    auto dev = Find(hwi);
    if (!dev) return MMSYSERR_INVALHANDLE;
    if (!puDeviceID) return MMSYSERR_INVALPARAM;
    *puDeviceID = dev->deviceId();
    return MMSYSERR_NOERROR;
}
