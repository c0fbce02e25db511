// The MIDI output functions: the device list (the mapper and the devices standing in for
// the ALSA ports), caps as the MIDI Player reads them, what a device is sent, and errors.
#include <alsa/asoundlib.h>

#include "midi_seq_test_support.h"
#include "mmsystem/midi_alsa_seq.h"

namespace zq::mm::midi_test {
namespace {

using Entry = DeviceLog::Entry;

class MidiOutTest : public SequencerTest {};

TEST_F(MidiOutTest, TheMapperAndTheDevicesAreListedByName) {
    EXPECT_EQ(midiOutGetNumDevs(), 0u);  // no ports looked for
    auto logs = UseRecordingDevices(2);
    ASSERT_EQ(midiOutGetNumDevs(), 2u);
    // The MIDI Player asks with 50 bytes, the 16-bit size: everything up to the name's end fits.
    struct Case {
        UINT id;
        const char* name;
        WORD technology;
    } cases[] = {{MIDI_MAPPER, "MIDI Mapper", MOD_MAPPER}, {0, "Recorder 0", MOD_MIDIPORT}, {1, "Recorder 1", MOD_MIDIPORT}};
    for (const Case& c : cases) {
        MIDIOUTCAPS caps{};
        ASSERT_EQ(midiOutGetDevCaps(c.id, &caps, 50), 0u) << c.name;
        EXPECT_STREQ(caps.szPname, c.name);
        EXPECT_EQ(caps.wTechnology, c.technology) << c.name;
    }
    MIDIOUTCAPS caps{};
    EXPECT_EQ(midiOutGetDevCaps(2, &caps, sizeof caps), DWORD(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(midiOutGetDevCaps(0, nullptr, sizeof caps), DWORD(MMSYSERR_INVALPARAM));
    HMIDIOUT out{};
    EXPECT_EQ(midiOutOpen(&out, 2, DWORD_PTR(0), 0, CALLBACK_NULL), DWORD(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(midiOutOpen(&out, 0, DWORD_PTR(0), 0, 0x00100000), DWORD(MMSYSERR_INVALFLAG));
}

TEST_F(MidiOutTest, ADeviceGetsWhatIsSentAndItsNotesEndAtReset) {
    auto logs = UseRecordingDevices(1);
    HMIDIOUT out{};
    ASSERT_EQ(midiOutOpen(&out, 0, DWORD_PTR(0), 0, CALLBACK_NULL), 0u);
    HMIDIOUT again{};
    EXPECT_EQ(midiOutOpen(&again, 0, DWORD_PTR(0), 0, CALLBACK_NULL), DWORD(MMSYSERR_ALLOCATED));
    ASSERT_EQ(midiOutShortMsg(out, 0x40C1), 0u);
    ASSERT_EQ(midiOutShortMsg(out, 0x643C91), 0u);
    ASSERT_EQ(midiOutShortMsg(out, 0x6440), 0u);  // running status: another note-on
    ASSERT_EQ(midiOutReset(out), 0u);
    EXPECT_EQ(midiOutShortMsg(out, 0x6440), DWORD(MMSYSERR_INVALPARAM));  // reset ends running status
    const std::vector<Entry> log = logs[0]->Entries();
    ASSERT_GE(log.size(), 5u + 48u);
    EXPECT_EQ(log[0].message, 0x40C1u);
    EXPECT_EQ(log[1].message, 0x643C91u);
    EXPECT_EQ(log[2].message, 0x644091u);
    // Each note struck gets its note-off, then every channel its sound-off messages.
    EXPECT_EQ(log[3].message, 0x3C81u);
    EXPECT_EQ(log[4].message, 0x4081u);
    EXPECT_EQ(log[5].message, 0x40B0u);
    ASSERT_EQ(midiOutClose(out), 0u);
    EXPECT_EQ(midiOutClose(out), DWORD(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(midiOutShortMsg(out, 0x90), DWORD(MMSYSERR_INVALHANDLE));
}

TEST_F(MidiOutTest, ClosingEndsTheNotesLeftOn) {
    auto logs = UseRecordingDevices(1);
    HMIDIOUT out{};
    ASSERT_EQ(midiOutOpen(&out, 0, DWORD_PTR(0), 0, CALLBACK_NULL), 0u);
    ASSERT_EQ(midiOutShortMsg(out, 0x643C90), 0u);
    ASSERT_EQ(midiOutShortMsg(out, 0x643C90), 0u);  // struck twice, ended twice
    ASSERT_EQ(midiOutClose(out), 0u);
    const std::vector<Entry> log = logs[0]->Entries();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].message, 0x3C80u);
    EXPECT_EQ(log[3].message, 0x3C80u);
}

TEST_F(MidiOutTest, ErrorTextsAreThere) {
    char text[MAXERRORLENGTH];
    for (MMRESULT code : {MMRESULT(MMSYSERR_ALLOCATED), MMRESULT(MIDIERR_NODEVICE), MMRESULT(MIDIERR_UNPREPARED)}) {
        ASSERT_EQ(midiOutGetErrorText(code, text, sizeof text), 0u) << code;
        EXPECT_GT(strlen(text), 10u) << code;
    }
    EXPECT_EQ(midiOutGetErrorText(WAVERR_BADFORMAT, text, sizeof text), DWORD(MMSYSERR_BADERRNUM));
    EXPECT_EQ(midiOutGetErrorText(MIDIERR_NODEVICE, text, 8), 0u);
    EXPECT_EQ(strlen(text), 7u);
}

TEST(MidiAlsaPorts, OnlyPortsThatMakeSoundAreListed) {
    constexpr unsigned kTakes = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    struct Case {
        AlsaSeqPortInfo port;
        bool listed;
        const char* name;
    } cases[] = {
        {{128, 0, "FLUID Synth (4242)", "Synth input port (4242:0)", kTakes, 0}, true,
         "FLUID Synth (4242):Synth input port (4242:0)"},
        {{129, 0, "TiMidity", "TiMidity", kTakes, 0}, true, "TiMidity"},
        {{14, 0, "Midi Through", "Midi Through Port-0", kTakes, 0}, false, ""},
        {{0, 1, "System", "Announce", SND_SEQ_PORT_CAP_READ, 0}, false, ""},
        {{130, 0, "Keyboard", "Keys", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, 0}, false, ""},
        {{131, 0, "Hidden", "Out", kTakes | SND_SEQ_PORT_CAP_NO_EXPORT, 0}, false, ""},
        {{140, 0, "ZQ MIDI", "ZQ MIDI out", kTakes, 0}, false, ""},  // our own client
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMidiOutputPort(c.port, 140), c.listed) << c.port.clientName;
        if (c.listed) {
            EXPECT_EQ(MidiOutputName(c.port), c.name);
        }
    }
}

}  // namespace
}  // namespace zq::mm::midi_test
