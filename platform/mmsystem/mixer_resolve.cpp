// Mixer objects: handles, device numbers and wave devices.
#include "mmsystem/mixer_resolve.h"

#include "mmsystem/audio_devices.h"
#include "mmsystem/mixer_backends.h"
#include "mmsystem/mixer_handles.h"
#include "mmsystem/wave_handles.h"
#include "win/wave.h"

namespace zq::mm {
namespace {

// Mixer device 0, for an object that is not a mixer handle.
MMRESULT DeviceZero(ResolvedMixer& out, MMRESULT missing) {
    out.backend = ActiveMixerBackend();
    if (!out.backend) return missing;
    out.model = out.backend->Model();
    out.deviceId = 0;
    return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT CheckMixerFlags(DWORD flags, DWORD queryMask) {
    return (flags & ~(MIXER_OBJECTF_TYPEMASK | queryMask)) ? MMSYSERR_INVALFLAG : MMSYSERR_NOERROR;
}

MMRESULT ResolveMixerObject(HMIXEROBJ object, DWORD flags, ResolvedMixer& out) {
    const uint16_t value = static_cast<uint16_t>(object);
    switch (flags & MIXER_OBJECTF_TYPEMASK) {
    case MIXER_OBJECTF_MIXER:
    case MIXER_OBJECTF_HMIXER:
        if (std::optional<MixerHandle> h = FindMixerHandle(value)) {
            out.backend = h->backend;
            out.model = out.backend->Model();
            out.deviceId = h->deviceId;
            return MMSYSERR_NOERROR;
        }
        if (flags & MIXER_OBJECTF_HANDLE) return MMSYSERR_INVALHANDLE;
        if (value != 0) return MMSYSERR_BADDEVICEID;
        return DeviceZero(out, MMSYSERR_BADDEVICEID);
    case MIXER_OBJECTF_WAVEOUT:
        // A 16-bit object holds WAVE_MAPPER as 0xFFFF.
        if (value != 0xFFFF && !AudioDeviceAt(Direction::Output, value)) return MMSYSERR_BADDEVICEID;
        return DeviceZero(out, MMSYSERR_NODRIVER);
    case MIXER_OBJECTF_HWAVEOUT:
        if (!FindWaveOut(value)) return MMSYSERR_INVALHANDLE;
        return DeviceZero(out, MMSYSERR_NODRIVER);
    case MIXER_OBJECTF_WAVEIN:
        if (value != 0xFFFF && !AudioDeviceAt(Direction::Input, value)) return MMSYSERR_BADDEVICEID;
        return DeviceZero(out, MMSYSERR_NODRIVER);
    case MIXER_OBJECTF_HWAVEIN:
        if (!FindWaveIn(value)) return MMSYSERR_INVALHANDLE;
        return DeviceZero(out, MMSYSERR_NODRIVER);
    case MIXER_OBJECTF_MIDIOUT:
        // The MIDI Mapper is the synthesizer that plays into the mixer's MIDI line.
        if (value == 0xFFFF) return DeviceZero(out, MMSYSERR_NODRIVER);
        return MMSYSERR_NODRIVER;
    case MIXER_OBJECTF_HMIDIOUT:
    case MIXER_OBJECTF_MIDIIN:
    case MIXER_OBJECTF_HMIDIIN:
    case MIXER_OBJECTF_AUX:
        // The MIDI ports (the sequencer's) and auxiliary devices have no mixer here.
        return MMSYSERR_NODRIVER;
    default:
        return MMSYSERR_INVALFLAG;
    }
}

}  // namespace zq::mm
