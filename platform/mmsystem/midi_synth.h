// The built-in synthesizer (the MIDI Mapper): one FluidSynth for the process, rendering on
// a thread of its own into the wave output (WAVE_MAPPER, 44.1 kHz stereo 16-bit) in blocks
// of 10 ms, eight of them queued. It is held by one port at a time.
//
// The wave output is opened with the first port. When the port closes, every note is let
// go and the synthesizer renders on until what still sounds has faded (at most three
// seconds), then closes the wave output; a port opened meanwhile goes on in the same
// output, so tracks played one after another reach the null device's file together.
#pragma once

#include <chrono>
#include <memory>

#include "mmsystem/midi_port.h"

namespace zq::mm {

// MMSYSERR_NOERROR; MMSYSERR_ALLOCATED while another port holds the synthesizer;
// MIDIERR_NODEVICE without a soundfont it can load; or the wave output's error.
MMRESULT OpenSynthPort(std::unique_ptr<MidiPort>& port);

// Whether a soundfont is there to be loaded (the mapper's caps say what it can do).
bool SynthAvailable();

// Waits until the synthesizer has let go of the wave output; false on timeout. Tests and
// tools use it before they read what the null device wrote.
bool WaitForSynthIdle(std::chrono::milliseconds limit);

}  // namespace zq::mm
