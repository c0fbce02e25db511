// The virtual mixer: the card of mixer_virtual_layout.h, whose values every program of the
// suite shares through the state file (mixer_state_file.h) and whose wave and MIDI volumes,
// mutes and master volume scale what the suite plays (mixer_tap.h).
//
// Each process keeps a copy of the values and of which lines carry a signal. A thread
// sleeps on an inotify watch of the mixer's folder: when another program renames a new
// state file in, or a stream of any program opens, closes or changes its source (the
// peaks file, mixer_peaks.h), it reads again, and posts MM_MIXM_CONTROL_CHANGE for every
// control whose values changed and MM_MIXM_LINE_CHANGE for every line whose flags did.
// A write of this process posts its notifications at once.
#pragma once

#include <memory>

#include "mmsystem/mixer_backend.h"
#include "mmsystem/mixer_settings.h"

namespace zq::mm {

std::shared_ptr<MixerBackend> OpenVirtualMixer(const MixerSettings& settings);

}  // namespace zq::mm
