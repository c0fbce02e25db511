// The built-in synthesizer through the null device: what a play writes into the null
// device's file (sound where the song has notes, silence after its end and after a stop),
// compared with the command-line synthesizer's own rendering of the same file.
#include "midi_seq_test_support.h"
#include "wave_test_support.h"

namespace zq::mm::midi_test {
namespace {

constexpr int kAudible = 256;  // -42 dB: above any fading tail's last whisper
constexpr int kSilent = 8;

class MidiSynthTest : public SequencerTest {
protected:
    void SetUp() override {
        SequencerTest::SetUp();
        setenv("ZQ_NULL_OUTPUT", Native("played.wav").c_str(), 1);
    }
    void TearDown() override {
        SequencerTest::TearDown();
        unsetenv("ZQ_NULL_OUTPUT");
    }
    std::vector<int16_t> Played(unsigned* rate = nullptr) {
        EXPECT_TRUE(WaitForSynthIdle(std::chrono::seconds(5)));
        return ReadSamples(Native("played.wav"), rate);
    }
};

// A piano chord from 0 to 0.6 s, a second one from 0.6 to 0.9 s; the file ends at 1 s.
Bytes ChordSong() {
    Track t;
    t.Program(0, 0, 0);
    t.NoteOn(0, 0, 60).NoteOn(0, 0, 64).NoteOn(0, 0, 67);
    t.NoteOff(576, 0, 60).NoteOff(0, 0, 64).NoteOff(0, 0, 67);  // 480 ticks a quarter at 120 bpm: 0.6 s
    t.NoteOn(0, 0, 62).NoteOn(0, 0, 65);
    t.NoteOff(288, 0, 62).NoteOff(0, 0, 65).End(96);
    return Smf(0, 480, {t});
}

TEST_F(MidiSynthTest, ASongPlaysIntoTheWaveOutputAsTheReferenceRendersIt) {
    MCIDEVICEID id = 0;
    const std::string dos = WriteSong("chords.mid", ChordSong());
    ASSERT_EQ(OpenSequencer(dos, id), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 1000u);
    ASSERT_EQ(Play(id, MCI_WAIT), 0u);
    unsigned rate = 0;
    const std::vector<int16_t> ours = Played(&rate);
    ASSERT_EQ(rate, 44100u);
    ASSERT_FALSE(ours.empty());

    ASSERT_EQ(mci_test::RunTool({"fluidsynth", "-ni", "-q", "-F", Native("reference.wav"), "-r", "44100",
                                 SoundFontPath(), Native("chords.mid")}),
              0);
    const std::vector<int16_t> reference = ReadSamples(Native("reference.wav"));
    ASSERT_FALSE(reference.empty());
    // Sound starts at once and fades out after the last note-off at 0.9 s, where the
    // reference's does.
    EXPECT_LT(FirstSoundMs(ours, rate, kAudible), 15);
    const double ourEnd = LastSoundMs(ours, rate, kAudible), referenceEnd = LastSoundMs(reference, 44100, kAudible);
    EXPECT_GT(ourEnd, 900);
    EXPECT_NEAR(ourEnd, referenceEnd, 20);
}

TEST_F(MidiSynthTest, NothingSoundsAfterAStop) {
    // An organ chord held for five seconds, with reverb and the sustain pedal down.
    Track t;
    t.Program(0, 0, 19).Control(0, 0, 91, 127).Control(0, 0, 64, 127);
    t.NoteOn(0, 0, 48).NoteOn(0, 0, 55).NoteOn(0, 0, 60).NoteOff(4800, 0, 48).End();
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("organ.mid", Smf(0, 480, {t})), id), 0u);
    ASSERT_EQ(Play(id), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Stop(id), 0u);
    const double stoppedAt = Status(id, MCI_STATUS_POSITION);
    EXPECT_NEAR(stoppedAt, 500, 60);
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    unsigned rate = 0;
    const std::vector<int16_t> s = Played(&rate);
    ASSERT_FALSE(s.empty());
    // Sound up to the stop, none from a few milliseconds after it: no note, no pedal and
    // no reverb tail rings on. (The file's time is the song's from the first sound.)
    const double start = FirstSoundMs(s, rate, kSilent);
    EXPECT_LT(start, 15);
    EXPECT_GT(LastSoundMs(s, rate, kAudible) - start, stoppedAt - 30);
    EXPECT_LT(LastSoundMs(s, rate, kSilent) - start, stoppedAt + 20);
}

TEST_F(MidiSynthTest, TheMapperPlaysWhatAProgramSends) {
    MIDIOUTCAPS caps{};
    ASSERT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), 0u);
    EXPECT_STREQ(caps.szPname, "MIDI Mapper");
    EXPECT_EQ(caps.wTechnology, MOD_MAPPER);
    mci_test::Notifications().clear();
    test::MessageWindow window;
    HMIDIOUT out{};
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, window.hwnd(), 0, CALLBACK_WINDOW), 0u);
    HMIDIOUT second{};
    EXPECT_EQ(midiOutOpen(&second, MIDI_MAPPER, DWORD_PTR(0), 0, CALLBACK_NULL), DWORD(MMSYSERR_ALLOCATED));
    UINT device = 0;
    ASSERT_EQ(midiOutGetID(out, &device), 0u);
    EXPECT_EQ(device, MIDI_MAPPER);

    // A GM reset, then a note on the strings; running status strikes a second one.
    char gmOn[] = {char(0xF0), 0x7E, 0x7F, 0x09, 0x01, char(0xF7)};
    MIDIHDR header{};
    header.lpData = gmOn;
    header.dwBufferLength = sizeof gmOn;
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), DWORD(MIDIERR_UNPREPARED));
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), 0u);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), 0u);
    EXPECT_TRUE(header.dwFlags & MHDR_DONE);
    ASSERT_EQ(midiOutShortMsg(out, 0x30C0), 0u);
    ASSERT_EQ(midiOutShortMsg(out, 0x7F3C90), 0u);
    ASSERT_EQ(midiOutShortMsg(out, 0x7F43), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(midiOutReset(out), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), 0u);
    ASSERT_EQ(midiOutClose(out), 0u);
    ASSERT_TRUE(test::MessageWindow::PumpUntil([&] { return window.Count(MM_MOM_CLOSE) == 1; }));
    EXPECT_EQ(window.MessageNumbers(), (std::vector<UINT>{MM_MOM_OPEN, MM_MOM_DONE, MM_MOM_CLOSE}));

    unsigned rate = 0;
    const std::vector<int16_t> s = Played(&rate);
    // The notes sounded at once, until the reset, and nothing after it.
    const double first = FirstSoundMs(s, rate, kSilent), last = LastSoundMs(s, rate, kSilent);
    EXPECT_LT(first, 20);
    EXPECT_GT(last - first, 250);
    EXPECT_LT(last - first, 400);
}

}  // namespace
}  // namespace zq::mm::midi_test
