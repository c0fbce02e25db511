// An opened MIDI output, as midiOutOpen and the MCI sequencer use it: the built-in
// synthesizer, an ALSA sequencer port, or (the sequencer's "none") no output at all.
//
// A port plays messages sent to it at once, and a timeline in time: the sequencer hands
// the port a MidiTimeline, and the port's own thread asks it for the events due up to the
// time it is about to play (the synthesizer: the end of the block it renders next, so
// events land on their exact sample; an ALSA port: now, by the wall clock). Positions are
// read from the port's clock, which counts what has been heard.
//
// Locking: a port takes its own lock around its calls of the timeline, and the timeline
// takes only its own lock inside them; so the sequencer calls the port without holding
// the timeline's lock, and a port's methods never call back into the sequencer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "mmsystem.h"

namespace zq::mm {

// Where a timeline's events go, each with its time on the port's clock.
class MidiEventSink {
public:
    virtual ~MidiEventSink() = default;
    virtual void Short(uint64_t atUs, uint32_t message) = 0;
    virtual void Long(uint64_t atUs, const uint8_t* data, size_t length) = 0;
};

class MidiTimeline {
public:
    virtual ~MidiTimeline() = default;
    // The events due before `untilUs` on the port's clock, in order. `fromUs` is where the
    // port's playing stands (the first call starts the timeline there).
    virtual void Pull(uint64_t fromUs, uint64_t untilUs, MidiEventSink& sink) = 0;
    // When the next event is due on the port's clock; 0 before the first Pull, UINT64_MAX
    // when no event is left.
    virtual uint64_t NextDueUs() = 0;
};

class MidiPort {
public:
    virtual ~MidiPort() = default;  // closes the port (what still sounds is left to fade)
    // Plays a message now; MMSYSERR_NOERROR or the error of the device.
    virtual MMRESULT SendShort(uint32_t message) = 0;
    virtual MMRESULT SendLong(const uint8_t* data, size_t length) = 0;
    // Forgets what the port holds unplayed and turns every note off at once: note-offs for
    // the notes this port was given, then sustain off, all notes off and all sound off on
    // every channel.
    virtual void Silence() = 0;
    // The port's clock: microseconds heard since the port was opened.
    virtual uint64_t HeardUs() = 0;
    // Plays this timeline from now on (nullptr: none). When it returns, the port no longer
    // calls the previous timeline.
    virtual void SetTimeline(std::shared_ptr<MidiTimeline> timeline) = 0;
};

// Notes a port was given and has not turned off, to end them (a note-on with velocity 0
// is a note-off; a note struck twice needs two note-offs).
class MidiNoteTracker {
public:
    void Note(uint32_t message);
    // Calls `send` with a note-off for each sounding note, then forgets them.
    template <class Send>
    void ReleaseAll(Send&& send) {
        for (unsigned ch = 0; ch < 16; ++ch)
            for (unsigned key = 0; key < 128; ++key)
                for (; counts_[ch][key] > 0; --counts_[ch][key]) send(0x80u | ch | key << 8);
    }

private:
    uint8_t counts_[16][128] = {};
};

// The messages that end every sound after the note-offs: per channel sustain off (64),
// all sound off (120), all notes off (123).
template <class Send>
void SendChannelsOff(Send&& send) {
    for (uint32_t ch = 0; ch < 16; ++ch) {
        send(0xB0u | ch | 64u << 8);
        send(0xB0u | ch | 120u << 8);
        send(0xB0u | ch | 123u << 8);
    }
}

}  // namespace zq::mm
