// Which mixer source a wave output stream of the suite plays into. Every stream is a
// "wave" stream until told otherwise; the MIDI synthesizer, which renders into a wave
// output of its own, marks its stream so that the mixer's MIDI line governs it.
#pragma once

#include <cstdint>

#include "win/wave.h"

namespace zq::mm {

enum class MixerSource : uint8_t { Wave, Synth };

// Makes an open wave output count as `source` for the mixer (its volume, mute and peak
// meter); false when the handle names no open wave output.
bool SetWaveOutMixerSource(HWAVEOUT hwo, MixerSource source);

}  // namespace zq::mm
