// What the mixer functions share: finding the device a mixer object names, and the
// flag checks every function makes.
#pragma once

#include <memory>

#include "mmsystem/mixer_backend.h"
#include "win/mixer.h"

namespace zq::mm {

struct ResolvedMixer {
    std::shared_ptr<MixerBackend> backend;
    std::shared_ptr<const MixerModel> model;
    UINT deviceId = 0;
};

// The device of a mixer object: an open mixer handle or a device number (MIXER_OBJECTF_MIXER
// takes either, _HMIXER only a handle), or a wave device whose mixer is wanted.
// MMSYSERR_INVALHANDLE, MMSYSERR_BADDEVICEID, MMSYSERR_NODRIVER (a device without a mixer:
// MIDI and auxiliary devices) or MMSYSERR_INVALFLAG for an unknown object type.
MMRESULT ResolveMixerObject(HMIXEROBJ object, DWORD flags, ResolvedMixer& out);

// MMSYSERR_INVALFLAG when flags holds bits other than an object type and the query bits.
MMRESULT CheckMixerFlags(DWORD flags, DWORD queryMask = 0x0000000F);

}  // namespace zq::mm
