// What the sequencer sends before it plays from a position: every channel put back to
// the General MIDI defaults, then the events before that position that set the state of
// a channel (controllers, programs, pitch bends, channel pressure, system-exclusive
// messages), so the music sounds there as it would have had it played from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mmsystem/midi_smf.h"

namespace zq::mm {

// Per channel: reset all controllers, then volume 100, pan 64, expression 127, no
// modulation, sustain off, reverb 40, chorus 0, bank 0, program 1, pitch bend centred and
// a bend range of two semitones.
void AppendChannelDefaults(std::vector<uint32_t>& messages);

// The events before `end` (an index into song.events) that rebuild the state in effect
// there, in their order. Of controllers that hold a value, only the last of each is
// taken; bank selects, parameter numbers, data entry and reset-all-controllers are taken
// in full, since what they do depends on what came before them. Notes and key pressure
// are not taken.
void ChaseEvents(const MidiSong& song, size_t end, std::vector<size_t>& indices);

}  // namespace zq::mm
