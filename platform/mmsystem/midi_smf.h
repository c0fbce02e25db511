// A Standard MIDI File (format 0 or 1, or one wrapped in a RIFF 'RMID' file) read into
// what the sequencer plays: the channel and system-exclusive events of every track merged
// in time order, each with its time in microseconds by the file's tempo map, and the
// song's length.
//
// Written by hand rather than taken from the synthesizer library: its file player gives
// positions in ticks only, with no conversion through the tempo map to time, cannot start
// at an arbitrary time with the controllers of that moment restored, and plays only into
// its own synthesizer, while the sequencer also drives ALSA sequencer ports.
//
// Every count and length read from the file is checked against the bytes that are there
// and against fixed limits, so a damaged file costs work in proportion to its size:
//   - a file larger than kMaxSmfBytes, a header that is not MThd, format 2, a division of
//     0 or an unknown SMPTE rate, no track, or a song longer than 2^32 - 1 ms: invalid;
//   - a track is read up to its first malformed event (a data byte where a status byte
//     must be, running status with no status before it, a variable-length number of more
//     than four bytes, a length past the end) or the end of its bytes: what came before
//     plays. A chunk whose length runs past the file is read up to the end of the file;
//   - a tempo of 0 is ignored; tempo events of a file timed in SMPTE frames are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mmsystem.h"

namespace zq::mm {

inline constexpr size_t kMaxSmfBytes = 16u << 20;
inline constexpr size_t kMaxSmfEvents = 4u << 20;

struct MidiEvent {
    uint64_t timeUs = 0;     // from the start of the song
    uint64_t tick = 0;
    uint32_t message = 0;    // channel message as midiOutShortMsg packs it; 0 for a sysex
    uint32_t sysexOffset = 0;  // a system-exclusive message: its bytes in MidiSong::sysex,
    uint32_t sysexLength = 0;  //   F0 included

    bool IsSysex() const { return message == 0; }
    uint8_t Status() const { return static_cast<uint8_t>(message); }
    uint8_t Channel() const { return static_cast<uint8_t>(message & 0x0F); }
    uint8_t Data1() const { return static_cast<uint8_t>(message >> 8); }
    uint8_t Data2() const { return static_cast<uint8_t>(message >> 16); }
};

enum class MidiDivisionType { Ppqn, Smpte24, Smpte25, Smpte30Drop, Smpte30 };

struct MidiTempoChange {
    uint64_t tick = 0;
    uint64_t timeUs = 0;
    uint32_t usPerQuarter = 500000;
};

struct MidiSong {
    unsigned format = 0;
    unsigned tracks = 0;             // tracks read
    MidiDivisionType divisionType = MidiDivisionType::Ppqn;
    unsigned ticksPerQuarter = 0;    // Ppqn
    unsigned ticksPerFrame = 0;      // Smpte*
    std::vector<MidiEvent> events;   // in time order; at one tick in track order
    std::vector<uint8_t> sysex;
    std::vector<MidiTempoChange> tempo;  // Ppqn: the first at tick 0
    uint64_t lengthTicks = 0;
    uint64_t lengthUs = 0;

    uint64_t TickToUs(uint64_t tick) const;
    // The last tick that starts at or before `us`.
    uint64_t UsToTick(uint64_t us) const;
    // Microseconds per quarter note in effect at `us` (Ppqn).
    uint32_t TempoAtUs(uint64_t us) const;
    // The first event at or after `us`.
    size_t FirstEventAtOrAfter(uint64_t us) const;
};

// Reads a file's bytes: 0, or MCIERR_INVALID_FILE / MCIERR_OUT_OF_MEMORY.
MCIERROR ParseSmf(const uint8_t* data, size_t size, MidiSong& song);
// Reads a native file: also MCIERR_FILE_NOT_FOUND, MCIERR_FILE_READ.
MCIERROR LoadSmf(const std::string& nativePath, MidiSong& song);

}  // namespace zq::mm
