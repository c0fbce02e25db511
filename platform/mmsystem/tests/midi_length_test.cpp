// Lengths by the tempo map against an independent measure: the command-line synthesizer
// renders the song with a marker note struck at the song's last tick, and the marker's
// first sample is where that renderer puts the end. Songs from a Debian package (a real
// file) and songs written here with tempo changes.
#include <fcntl.h>

#include "midi_seq_test_support.h"
#include "mmsystem/midi_smf.h"

namespace zq::mm::midi_test {
namespace {

constexpr const char* kRealSong = "/usr/share/doc/playmidi/examples/bach-invention-01.mid.gz";

uint32_t Be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The song with one more track: a woodblock (program 116) on channel 16, struck at `tick`.
Bytes WithMarker(Bytes smf, uint64_t tick) {
    const uint16_t tracks = static_cast<uint16_t>(smf[10] << 8 | smf[11]);
    smf[8] = 0, smf[9] = 1;  // format 1
    smf[10] = static_cast<uint8_t>((tracks + 1) >> 8), smf[11] = static_cast<uint8_t>(tracks + 1);
    // Whatever follows the declared tracks is cut, so that the marker is read.
    size_t at = 8 + Be32(smf, 4);
    for (unsigned i = 0; i < tracks; ++i) at += 8 + Be32(smf, at + 4);
    smf.resize(at);
    Track marker;
    marker.Program(0, 15, 115).Control(0, 15, 7, 127).NoteOn(static_cast<uint32_t>(tick), 15, 76, 127).End(480);
    Bytes chunk{'M', 'T', 'r', 'k'};
    PutBe32(chunk, static_cast<uint32_t>(marker.bytes().size()));
    chunk.insert(chunk.end(), marker.bytes().begin(), marker.bytes().end());
    smf.insert(smf.end(), chunk.begin(), chunk.end());
    return smf;
}

class MidiLengthTest : public SequencerTest {
protected:
    std::vector<int16_t> Render(const std::string& name, const Bytes& song) {
        mci_test::WriteWholeFile(Native(name + ".mid"), std::string(song.begin(), song.end()));
        EXPECT_EQ(mci_test::RunTool({"fluidsynth", "-ni", "-q", "-F", Native(name + ".wav"), "-r", "44100",
                                     SoundFontPath(), Native(name + ".mid")}),
                  0);
        return ReadSamples(Native(name + ".wav"));
    }

    // Where the renderer puts the song's last tick (ms): the first sample that the marker
    // changes. Before it both renderings are the same sample for sample.
    double ReferenceEndMs(const Bytes& song) {
        MidiSong parsed;
        EXPECT_EQ(ParseSmf(song.data(), song.size(), parsed), 0u);
        const std::vector<int16_t> plain = Render("plain", song);
        const std::vector<int16_t> marked = Render("marked", WithMarker(song, parsed.lengthTicks));
        for (size_t i = 0; i < marked.size(); ++i) {
            const int before = i < plain.size() ? plain[i] : 0;
            if (std::abs(marked[i] - before) > 64) return (i / 2) * 1000.0 / 44100;
        }
        return -1;
    }

    DWORD OurLengthMs(const std::string& name, const Bytes& song) {
        MCIDEVICEID id = 0;
        EXPECT_EQ(OpenSequencer(WriteSong(name, song), id), 0u);
        DWORD length = Status(id, MCI_STATUS_LENGTH);
        mciSendCommand(id, MCI_CLOSE, 0, 0);
        return length;
    }
};

TEST_F(MidiLengthTest, ARealFileLastsAsTheReferenceRendersIt) {
    std::string text;
    ASSERT_EQ(mci_test::RunTool({"gzip", "-dc", kRealSong}, &text), 0)
        << kRealSong << " is missing: scripts/install-deps installs it (package playmidi)";
    const Bytes song(text.begin(), text.end());
    const DWORD ours = OurLengthMs("bach.mid", song);
    EXPECT_GT(ours, 60000u);
    const double ref = ReferenceEndMs(song);
    EXPECT_NEAR(ours, ref, 10);
}

TEST_F(MidiLengthTest, TempoChangesLastAsTheReferenceRendersThem) {
    // Tempo changes at odd ticks, one in the middle of a note, in a track of their own.
    Track tempo;
    tempo.Tempo(0, 600000).Tempo(317, 250000).Tempo(500, 1200000).Tempo(211, 433333).Tempo(1000, 90000).End(777);
    Track notes;
    notes.Program(0, 0, 0).NoteOn(0, 0, 60, 60).NoteOff(700, 0, 60).NoteOn(300, 0, 64, 60).NoteOff(1000, 0, 64).End(300);
    const Bytes song = Smf(1, 384, {tempo, notes});
    const DWORD ours = OurLengthMs("tempo.mid", song);
    // The map worked out by hand: ticks times microseconds a quarter, over 384 ticks a quarter.
    EXPECT_NEAR(ours, (317 * 600000.0 + 500 * 250000.0 + 211 * 1200000.0 + 1000 * 433333.0 + 777 * 90000.0) / 384 / 1000, 1);
    const double ref = ReferenceEndMs(song);
    EXPECT_NEAR(ours, ref, 10);
}

}  // namespace
}  // namespace zq::mm::midi_test
