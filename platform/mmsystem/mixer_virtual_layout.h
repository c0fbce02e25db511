// The virtual mixer's lines and controls: a sound card of the early nineties. Speakers
// (master volume, mute, bass, treble, loudness, peak meter) fed by wave output, the MIDI
// synthesizer, CD audio, line in, the microphone and the PC speaker; a recording
// destination with its volume and a MUX choosing one of microphone, line in, CD audio
// and the synthesizer. Every control has a key, its name in the state file.
#pragma once

#include "mmsystem/mixer_model.h"

namespace zq::mm {

// The keys the virtual mixer acts on.
inline constexpr const char* kMasterVolumeKey = "Speakers.Volume";
inline constexpr const char* kMasterMuteKey = "Speakers.Mute";
inline constexpr const char* kWaveVolumeKey = "Wave.Volume";
inline constexpr const char* kWaveMuteKey = "Wave.Mute";
inline constexpr const char* kSynthVolumeKey = "MIDI.Volume";
inline constexpr const char* kSynthMuteKey = "MIDI.Mute";
// Line keys of the sources the suite plays into.
inline constexpr const char* kWaveLineKey = "Wave";
inline constexpr const char* kSynthLineKey = "MIDI";

MixerModel BuildVirtualMixerModel();

}  // namespace zq::mm
