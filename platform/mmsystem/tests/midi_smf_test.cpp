// The Standard MIDI File reader: event times through the tempo map and SMPTE divisions,
// the merge of tracks, RIFF-wrapped files, and damaged files.
#include <gtest/gtest.h>

#include "midi_test_support.h"
#include "mmsystem/midi_smf.h"

namespace zq::mm::midi_test {
namespace {

MidiSong Parse(const Bytes& b, MCIERROR expected = 0) {
    MidiSong song;
    EXPECT_EQ(ParseSmf(b.data(), b.size(), song), expected);
    return song;
}

TEST(MidiSmf, TempoChangesTimeEventsAndLength) {
    // 96 ticks a quarter: two quarters at 120 bpm (1 s), one at 240 bpm (0.25 s), one at
    // 60 bpm (1 s).
    Track tempo;
    tempo.Tempo(0, 500000).Tempo(192, 250000).Tempo(96, 1000000).End(96);
    Track notes;
    notes.NoteOn(0, 0, 60).NoteOff(192, 0, 60).NoteOn(96, 0, 62).NoteOff(96, 0, 62).End();
    MidiSong s = Parse(Smf(1, 96, {tempo, notes}));
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.tracks, 2u);
    EXPECT_EQ(s.events[0].timeUs, 0u);
    EXPECT_EQ(s.events[1].timeUs, 1000000u);
    EXPECT_EQ(s.events[2].timeUs, 1250000u);
    EXPECT_EQ(s.events[3].timeUs, 2250000u);
    EXPECT_EQ(s.lengthTicks, 384u);
    EXPECT_EQ(s.lengthUs, 2250000u);
    EXPECT_EQ(s.UsToTick(1250000), 288u);
    EXPECT_EQ(s.UsToTick(1125000), 240u);
    EXPECT_EQ(s.TempoAtUs(1100000), 250000u);
    EXPECT_EQ(s.TempoAtUs(2000000), 1000000u);
    EXPECT_EQ(s.FirstEventAtOrAfter(1000001), 2u);
}

TEST(MidiSmf, TheLengthRunsToTheLastEndOfTrack) {
    Track a, b;
    a.NoteOn(0, 0, 60).NoteOff(48, 0, 60).End(480);  // ends 528 ticks in
    b.NoteOn(0, 1, 60).End(96);
    MidiSong s = Parse(Smf(1, 96, {a, b}));
    EXPECT_EQ(s.lengthUs, 528u * 500000 / 96);
}

TEST(MidiSmf, SmpteDivisionsCountFramesNotBeats) {
    struct Case {
        int fps, ticksPerFrame;
        uint32_t ticks;
        uint64_t us;
    } cases[] = {
        {25, 40, 1000, 1000000}, {24, 10, 240, 1000000}, {30, 4, 120, 1000000},
        {29, 100, 2997, 999999},  // 29.97 frames a second: 2997 ticks fall just short of a second
    };
    for (const Case& c : cases) {
        Track t;
        t.Tempo(0, 100000).NoteOn(0, 0, 60).NoteOff(c.ticks, 0, 60).End();  // the tempo is ignored
        MidiSong s = Parse(Smf(0, SmpteDivision(c.fps, c.ticksPerFrame), {t}));
        ASSERT_EQ(s.events.size(), 2u) << c.fps;
        EXPECT_EQ(s.events[1].timeUs, c.us) << c.fps;
        EXPECT_EQ(s.lengthUs, c.us) << c.fps;
        EXPECT_NEAR(static_cast<double>(s.UsToTick(c.us)), c.ticks, 1.0) << c.fps;
    }
}

TEST(MidiSmf, TracksMergeInTimeThenTrackOrder) {
    Track a, b;
    a.Control(0, 0, 7, 1).Control(10, 0, 7, 2).Control(0, 0, 7, 3).End();
    b.Control(5, 1, 7, 4).Control(5, 1, 7, 5).End();
    MidiSong s = Parse(Smf(1, 96, {a, b}));
    std::vector<int> order;
    for (const MidiEvent& e : s.events) order.push_back(e.Data2());
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 3, 5}));
}

TEST(MidiSmf, RunningStatusAndSysexAreRead) {
    Track t;
    t.NoteOn(0, 2, 60).Raw(10, {62, 90});                         // running status
    t.Raw(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});          // GM on: kept
    t.Raw(0, {0xF0, 0x02, 0x41, 0x10});                             // sent in parts: dropped
    t.Raw(0, {64, 80});                                            // running status still holds
    t.End();
    MidiSong s = Parse(Smf(0, 96, {t}));
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[1].message, 0x5A3E92u);
    ASSERT_TRUE(s.events[2].IsSysex());
    EXPECT_EQ(Bytes(s.sysex.begin() + s.events[2].sysexOffset,
                    s.sysex.begin() + s.events[2].sysexOffset + s.events[2].sysexLength),
              (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(s.events[3].message, 0x504092u);
}

TEST(MidiSmf, RmidFilesHoldTheSameSong) {
    Track t;
    t.Program(0, 0, 5).NoteOn(0, 0, 60).NoteOff(480, 0, 60).End();
    const Bytes smf = Smf(0, 480, {t});
    MidiSong plain = Parse(smf), wrapped = Parse(Rmid(smf));
    ASSERT_EQ(wrapped.events.size(), plain.events.size());
    EXPECT_EQ(wrapped.lengthUs, plain.lengthUs);
    EXPECT_EQ(wrapped.lengthUs, 500000u);
}

TEST(MidiSmf, DamagedFilesAreRefusedOrReadUpToTheDamage) {
    Track good;
    good.NoteOn(0, 0, 60).NoteOff(96, 0, 60).End();
    Track runningFirst;
    runningFirst.Raw(0, {60, 100}).NoteOn(0, 0, 61).End();
    Track longVlq;
    longVlq.NoteOn(0, 0, 60).Append({0x80, 0x80, 0x80, 0x80, 0x00, 0x80, 60, 0});
    Track badData;
    badData.NoteOn(0, 0, 60).Raw(10, {0x90, 0x90, 0x10}).NoteOff(0, 0, 60).End();
    Track systemCommon;
    systemCommon.NoteOn(0, 0, 60).Raw(5, {0xF8}).NoteOff(0, 0, 60).End();
    Track zeroTempo;
    zeroTempo.Tempo(0, 0).NoteOn(0, 0, 60).NoteOff(96, 0, 60).End();
    Track hugeDelta;  // 2^28 - 1 ticks of a quarter each at the slowest tempo: years
    hugeDelta.Tempo(0, 0xFFFFFF).NoteOn(0x0FFFFFFF, 0, 60).End();
    Track longMeta;
    longMeta.NoteOn(0, 0, 60).Raw(10, {0xFF, 0x01, 0x7F, 'x'});

    struct Case {
        const char* name;
        Bytes file;
        MCIERROR error;
        size_t events;        // when it opens
        uint64_t lengthUs;
    } cases[] = {
        {"empty", {}, MCIERR_INVALID_FILE, 0, 0},
        {"not a MIDI file", Bytes(40, 'x'), MCIERR_INVALID_FILE, 0, 0},
        {"format 2", Smf(2, 96, {good}), MCIERR_INVALID_FILE, 0, 0},
        {"division 0", Smf(0, 0, {good}), MCIERR_INVALID_FILE, 0, 0},
        {"SMPTE at 23 frames", Smf(0, SmpteDivision(23, 10), {good}), MCIERR_INVALID_FILE, 0, 0},
        {"SMPTE with 0 ticks a frame", Smf(0, SmpteDivision(25, 0), {good}), MCIERR_INVALID_FILE, 0, 0},
        {"no tracks", Smf(0, 96, {}), MCIERR_INVALID_FILE, 0, 0},
        {"header counts no track", Smf(0, 96, {good}, 0, 0), MCIERR_INVALID_FILE, 0, 0},
        {"header counts more tracks than there are", Smf(1, 96, {good}, 0, 9), 0, 2, 500000},
        {"chunk length past the end", Smf(0, 96, {good}, 1000), 0, 2, 500000},
        {"chunk length cuts an event", Smf(0, 96, {good}, -6), 0, 1, 0},
        {"running status first", Smf(0, 96, {runningFirst}), 0, 0, 0},
        {"five-byte delta", Smf(0, 96, {longVlq}), 0, 1, 0},
        {"status where data belongs", Smf(0, 96, {badData}), 0, 1, 0},
        {"timing clock in a track", Smf(0, 96, {systemCommon}), 0, 1, 0},
        {"meta longer than the track", Smf(0, 96, {longMeta}), 0, 1, 0},
        {"tempo 0 is ignored", Smf(0, 96, {zeroTempo}), 0, 2, 500000},
        {"longer than 2^32 ms", Smf(0, 1, {hugeDelta}), MCIERR_INVALID_FILE, 0, 0},
        {"RIFF without data", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D'}, MCIERR_INVALID_FILE, 0, 0},
    };
    for (const Case& c : cases) {
        MidiSong s;
        EXPECT_EQ(ParseSmf(c.file.data(), c.file.size(), s), c.error) << c.name;
        EXPECT_EQ(s.events.size(), c.events) << c.name;
        EXPECT_EQ(s.lengthUs, c.lengthUs) << c.name;
    }
}

TEST(MidiSmf, ThousandsOfTracksAreMerged) {
    std::vector<Track> tracks(3000);
    for (size_t i = 0; i < tracks.size(); ++i)
        tracks[i].NoteOn(static_cast<uint32_t>(i % 7), static_cast<int>(i % 16), 60).End(1);
    MidiSong s = Parse(Smf(1, 96, tracks));
    ASSERT_EQ(s.events.size(), 3000u);
    EXPECT_EQ(s.tracks, 3000u);
    for (size_t i = 1; i < s.events.size(); ++i) ASSERT_LE(s.events[i - 1].tick, s.events[i].tick);
    EXPECT_EQ(s.lengthTicks, 7u);
}

}  // namespace
}  // namespace zq::mm::midi_test
