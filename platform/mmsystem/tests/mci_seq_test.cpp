// The "sequencer" MCI device: lengths and positions by the tempo map, time formats,
// seeking, ports, and what a play sends to a device (chase, silencing, port changes),
// checked on recording devices that stand in for the ALSA ports.
#include <algorithm>

#include "midi_seq_test_support.h"

namespace zq::mm::midi_test {
namespace {

using Entry = DeviceLog::Entry;

// 480 ticks a quarter; 120 bpm for two quarters (1 s), then 240 bpm for two (0.5 s):
// 1.5 s in all. A program, a controller and a pitch bend are set on channel 0 before
// its second note, at 1 s.
Bytes TempoSong() {
    Track tempo;
    tempo.Tempo(0, 500000).Tempo(960, 250000).End(960);
    Track notes;
    notes.Program(0, 0, 10).NoteOn(0, 0, 60).NoteOff(480, 0, 60);
    notes.Program(240, 0, 20).Control(0, 0, 7, 90).Control(0, 0, 7, 80).PitchBend(0, 0, 0x3000);
    notes.NoteOn(240, 0, 64).NoteOff(960, 0, 64).End();
    return Smf(1, 480, {tempo, notes});
}

bool Has(const std::vector<Entry>& log, uint32_t message) {
    return std::any_of(log.begin(), log.end(), [&](const Entry& e) { return e.message == message; });
}

class MciSequencerTest : public SequencerTest {};

TEST_F(MciSequencerTest, LengthPositionAndTimeFormatsFollowTheTempoMap) {
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 1500u);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), DWORD(MCI_SEQ_MAPPER));
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_DIVTYPE), DWORD(MCI_SEQ_DIV_PPQN));
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_TEMPO), 120u);

    ASSERT_EQ(Seek(id, 1250), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1250u);
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_TEMPO), 240u);
    EXPECT_EQ(Seek(id, 1501), DWORD(MCIERR_OUTOFRANGE));

    // Song pointers count sixteenth notes: 16 of them, the seek at 1.25 s is the 12th.
    ASSERT_EQ(SetTimeFormat(id, MCI_SEQ_FORMAT_SONGPTR), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 16u);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 12u);
    EXPECT_EQ(Status(id, MCI_STATUS_TIME_FORMAT), DWORD(MCI_SEQ_FORMAT_SONGPTR));
    ASSERT_EQ(Seek(id, 4), 0u);
    ASSERT_EQ(SetTimeFormat(id, MCI_FORMAT_MILLISECONDS), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 500u);
    EXPECT_EQ(SetTimeFormat(id, MCI_FORMAT_SAMPLES), DWORD(MCIERR_BAD_TIME_FORMAT));
}

TEST_F(MciSequencerTest, SmpteFilesTimeByFramesAndRefuseSongPointers) {
    Track t;
    t.NoteOn(0, 0, 60).NoteOff(2500, 0, 60).End();  // 25 frames of 40 ticks a second: 2.5 s
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("smpte.mid", Smf(0, SmpteDivision(25, 40), {t})), id), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 2500u);
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_DIVTYPE), DWORD(MCI_SEQ_DIV_SMPTE_25));
    EXPECT_EQ(SetTimeFormat(id, MCI_SEQ_FORMAT_SONGPTR), DWORD(MCIERR_SEQ_DIV_INCOMPATIBLE));
}

TEST_F(MciSequencerTest, FilesThatAreNoSongAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        MCIERROR error;
    } cases[] = {
        {"text.mid", Bytes{'h', 'e', 'l', 'l', 'o'}, MCIERR_INVALID_FILE},
        {"zero.mid", Smf(0, 0, {Track().End()}), MCIERR_INVALID_FILE},
        {"format2.mid", Smf(2, 96, {Track().End()}), MCIERR_INVALID_FILE},
    };
    for (const Case& c : cases) {
        MCIDEVICEID id = 0;
        EXPECT_EQ(OpenSequencer(WriteSong(c.name, c.bytes), id), c.error) << c.name;
    }
    MCIDEVICEID id = 0;
    EXPECT_EQ(OpenSequencer(Dos("missing.mid"), id), DWORD(MCIERR_FILE_NOT_FOUND));
}

TEST_F(MciSequencerTest, PortsAreCheckedAndReported) {
    auto logs = UseRecordingDevices(2);
    EXPECT_EQ(midiOutGetNumDevs(), 2u);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    EXPECT_EQ(SetPort(id, 2), DWORD(MCIERR_SEQ_PORT_NONEXISTENT));
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), DWORD(MCI_SEQ_MAPPER));
    EXPECT_EQ(SetPort(id, 1), 0u);
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), 1u);
    EXPECT_EQ(SetPort(id, MCI_SEQ_NONE), 0u);
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), DWORD(MCI_SEQ_NONE));

    // A port that another holder has is refused when the play starts.
    HMIDIOUT held{};
    ASSERT_EQ(midiOutOpen(&held, 0, DWORD_PTR(0), 0, CALLBACK_NULL), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    EXPECT_EQ(Play(id), DWORD(MCIERR_SEQ_PORT_INUSE));
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    midiOutClose(held);
}

TEST_F(MciSequencerTest, PlayRunsToTheEndAndNotifies) {
    auto logs = UseRecordingDevices(1);
    HWND hwnd = mci_test::MakeNotifyWindow();
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Play(id, MCI_NOTIFY, 0, 0, hwnd), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const DWORD position = Status(id, MCI_STATUS_POSITION);
    EXPECT_GE(position, 550u);
    EXPECT_LE(position, 700u);
    ASSERT_TRUE(mci_test::PumpUntil([] { return !mci_test::Notifications().empty(); }));
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NEAR(took, 1500, 100);
    EXPECT_EQ(mci_test::NotifyFlags(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1500u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));

    // The notes came when the tempo map puts them: 0, 0.5, 1.0, 1.5 s.
    std::vector<double> notes;
    for (const Entry& e : logs[0]->Entries())
        if ((e.message & 0xE0) == 0x80) notes.push_back(e.ms);
    ASSERT_EQ(notes.size(), 4u);
    const double expected[] = {0, 500, 1000, 1500};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(notes[i] - notes[0], expected[i], 15) << i;
    EXPECT_EQ(logs[0]->closes, 1);  // the port is let go at the end
    DestroyWindow(hwnd);
}

TEST_F(MciSequencerTest, PlayFromAPositionChasesTheStateThere) {
    auto logs = UseRecordingDevices(1);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    ASSERT_EQ(Seek(id, 1100), 0u);
    ASSERT_EQ(Play(id, MCI_WAIT), 0u);
    const std::vector<Entry> log = logs[0]->Entries();
    // Defaults first (program 1 on every channel), then the last program, volume and bend
    // set before 1.1 s; the volume of 90 that the 80 replaced is not sent.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().message, 0x0079B0u);  // reset all controllers, channel 1
    EXPECT_TRUE(Has(log, 0x14C0));
    EXPECT_TRUE(Has(log, 0x5007B0));
    EXPECT_FALSE(Has(log, 0x5A07B0));
    EXPECT_TRUE(Has(log, 0x6000E0));
    EXPECT_FALSE(Has(log, 0x643C90));  // the first note is before the position
    EXPECT_FALSE(Has(log, 0x644090));  // nor the one struck at 1 s: notes are not struck again;
    EXPECT_TRUE(Has(log, 0x004080));   // only its note-off comes
}

TEST_F(MciSequencerTest, StopEndsEveryNoteOnTheDevice) {
    auto logs = UseRecordingDevices(1);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    ASSERT_EQ(Play(id), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first note sounds
    ASSERT_EQ(Stop(id), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    const DWORD stoppedAt = Status(id, MCI_STATUS_POSITION);
    EXPECT_GE(stoppedAt, 150u);
    EXPECT_LE(stoppedAt, 300u);
    const std::vector<Entry> log = logs[0]->Entries();
    // Its note-off, then sustain off, all sound off and all notes off on every channel.
    auto off = std::find_if(log.begin(), log.end(), [](const Entry& e) { return e.message == 0x3C80; });
    ASSERT_NE(off, log.end());
    for (uint32_t ch = 0; ch < 16; ++ch) {
        EXPECT_TRUE(Has(log, 0xB0 | ch | 120 << 8)) << ch;
        EXPECT_TRUE(Has(log, 0xB0 | ch | 123 << 8)) << ch;
    }
    EXPECT_EQ(logs[0]->closes, 1);
    // Nothing more comes after the stop.
    const size_t count = log.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(logs[0]->Entries().size(), count);
    // Playing on goes on from where it stopped.
    logs[0]->Clear();
    ASSERT_EQ(Play(id, MCI_WAIT), 0u);
    EXPECT_FALSE(Has(logs[0]->Entries(), 0x643C90));
    EXPECT_TRUE(Has(logs[0]->Entries(), 0x644090));
}

TEST_F(MciSequencerTest, ChangingThePortWhilePlayingMovesTheMusic) {
    auto logs = UseRecordingDevices(2);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    ASSERT_EQ(Play(id), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(SetPort(id, 1), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    const DWORD at = Status(id, MCI_STATUS_POSITION);
    EXPECT_GE(at, 250u);
    EXPECT_LE(at, 450u);
    // The old device had its note ended and was let go at once.
    EXPECT_EQ(logs[0]->closes, 1);
    EXPECT_TRUE(Has(logs[0]->Entries(), 0x3C80));
    EXPECT_FALSE(Has(logs[0]->Entries(), 0x644090));
    ASSERT_TRUE(WaitForMode(id, MCI_MODE_STOP));
    // The new one got the state of the channel and the rest of the song.
    const std::vector<Entry> log = logs[1]->Entries();
    EXPECT_TRUE(Has(log, 0x0AC0));
    EXPECT_TRUE(Has(log, 0x644090));
    EXPECT_FALSE(Has(log, 0x643C90));

    // A port that cannot be opened leaves the play where it is.
    HMIDIOUT held{};
    ASSERT_EQ(midiOutOpen(&held, 0, DWORD_PTR(0), 0, CALLBACK_NULL), 0u);
    ASSERT_EQ(Seek(id, 0), 0u);
    ASSERT_EQ(Play(id), 0u);
    EXPECT_EQ(SetPort(id, 0), DWORD(MCIERR_SEQ_PORT_INUSE));
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), 1u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    midiOutClose(held);
}

TEST_F(MciSequencerTest, PauseHoldsThePositionAndResumeGoesOn) {
    auto logs = UseRecordingDevices(1);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    ASSERT_EQ(Play(id), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(mciSendCommand(id, MCI_PAUSE, 0, 0), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PAUSE));
    const DWORD paused = Status(id, MCI_STATUS_POSITION);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), paused);
    EXPECT_TRUE(Has(logs[0]->Entries(), 0x3C80));  // its note ended
    ASSERT_EQ(mciSendCommand(id, MCI_RESUME, 0, 0), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    ASSERT_TRUE(WaitForMode(id, MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1500u);
    EXPECT_EQ(logs[0]->opens, 1);  // held across the pause
}

TEST_F(MciSequencerTest, PlaysToAndFromGivenTimes) {
    auto logs = UseRecordingDevices(1);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenSequencer(WriteSong("tempo.mid", TempoSong()), id), 0u);
    ASSERT_EQ(SetPort(id, 0), 0u);
    EXPECT_EQ(Play(id, MCI_FROM | MCI_TO, 400, 300), DWORD(MCIERR_OUTOFRANGE));
    EXPECT_EQ(Play(id, MCI_TO, 0, 1600), DWORD(MCIERR_OUTOFRANGE));
    ASSERT_EQ(Play(id, MCI_FROM | MCI_TO | MCI_WAIT, 900, 1200), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1200u);
    const std::vector<Entry> log = logs[0]->Entries();
    EXPECT_TRUE(Has(log, 0x644090));
    EXPECT_TRUE(Has(log, 0x4080));  // the note left sounding at the end is ended
    EXPECT_FALSE(Has(log, 0x643C90));
}

}  // namespace
}  // namespace zq::mm::midi_test
