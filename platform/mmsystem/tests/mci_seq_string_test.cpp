// The sequencer through command strings and from the command line: mciSendString, the
// mci tool and zqmidi.
#include <filesystem>

#include "midi_seq_test_support.h"

namespace zq::mm::midi_test {
namespace {

// 120 ticks a quarter at 120 bpm: 0.4 s.
Bytes ShortSong() {
    Track t;
    t.NoteOn(0, 0, 60).NoteOff(96, 0, 60).End(0);
    return Smf(0, 120, {t});
}

class SequencerStringTest : public SequencerTest {
protected:
    std::string Send(const std::string& command, MCIERROR expected = 0) {
        char text[128] = "";
        EXPECT_EQ(mciSendString(command.c_str(), text, sizeof text, HWND()), expected) << command;
        return text;
    }
};

TEST_F(SequencerStringTest, PortsTimeFormatsAndStatusAsText) {
    const std::string file = WriteSong("short.mid", ShortSong());
    EXPECT_EQ(Send("open " + file + " type sequencer alias m"), "1");
    EXPECT_EQ(Send("status m port"), "mapper");
    EXPECT_EQ(Send("set m port none"), "");
    EXPECT_EQ(Send("status m port"), "none");
    EXPECT_EQ(Send("set m port 0", MCIERR_SEQ_PORT_NONEXISTENT), "");
    EXPECT_EQ(Send("set m port", MCIERR_MISSING_PARAMETER), "");
    EXPECT_EQ(Send("set m port loud", MCIERR_BAD_INTEGER), "");
    EXPECT_EQ(Send("set m time format ms"), "");
    EXPECT_EQ(Send("status m length"), "400");
    EXPECT_EQ(Send("status m division type"), "PPQN");
    EXPECT_EQ(Send("status m tempo"), "120");
    EXPECT_EQ(Send("set m time format song pointer"), "");
    EXPECT_EQ(Send("status m time format"), "song pointer");
    EXPECT_EQ(Send("status m length"), "3");  // 3.2 sixteenths, in whole ones
    EXPECT_EQ(Send("set m time format milliseconds"), "");
    EXPECT_EQ(Send("play m from 100 wait"), "");
    EXPECT_EQ(Send("status m position"), "400");
    EXPECT_EQ(Send("status m mode"), "stopped");
    EXPECT_EQ(Send("seek m to 250"), "");
    EXPECT_EQ(Send("status m position"), "250");
    EXPECT_EQ(Send("close m"), "");
    // A file's extension names its type.
    EXPECT_EQ(Send("open " + file + " alias n"), "1");
    EXPECT_EQ(Send("status n length"), "400");
}

std::string ToolPath(const std::string& name) {
    if (const char* dir = std::getenv("ZQ_BIN_DIR")) return std::string(dir) + "/" + name;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / name).string();
}
std::string MciToolPath() { return ToolPath("mci"); }

TEST_F(SequencerStringTest, TheMciToolDrivesTheSequencer) {
    ASSERT_TRUE(std::filesystem::exists(MciToolPath())) << MciToolPath() << " is not built";
    WriteSong("short.mid", ShortSong());
    std::string out, err;
    EXPECT_EQ(mci_test::RunTool({MciToolPath(), "open " + Native("short.mid") + " type sequencer alias m",
                                 "set m time format ms", "set m port none", "status m length", "play m wait",
                                 "status m position", "status m mode", "status m port", "close m"},
                                &out, &err),
              0);
    EXPECT_EQ(out, "1\n400\n400\nstopped\nnone\n");
    EXPECT_EQ(err, "");
}

// 1.5 s of notes at 120 bpm (480 ticks a quarter): a chord held, then one note.
Bytes ChordSong() {
    Track t;
    t.Program(0, 0, 0).NoteOn(0, 0, 60, 100).NoteOn(0, 0, 64, 100).NoteOff(960, 0, 60).NoteOff(0, 0, 64);
    t.NoteOn(0, 0, 67, 100).NoteOff(480, 0, 67).End(0);
    return Smf(0, 480, {t});
}

TEST_F(SequencerStringTest, ZqmidiListsTheOutputsPlaysSeeksAndStops) {
    ASSERT_TRUE(std::filesystem::exists(ToolPath("zqmidi"))) << ToolPath("zqmidi") << " is not built";
    WriteSong("chord.mid", ChordSong());
    const std::string song = Native("chord.mid");
    std::string out, err;
    EXPECT_EQ(mci_test::RunTool({ToolPath("zqmidi"), "devices"}, &out, &err), 0);
    EXPECT_NE(out.find("mapper: MIDI Mapper"), std::string::npos) << out;

    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lines;  // expected among the output, in order
        double minSeconds, maxSeconds;   // of what the null device wrote
    } cases[] = {
        {{"--from", "500"}, {"length 0:01.500 (1500 ms)", "seek to 0:00.500: position 0:00.500", "ended at 0:01.500"}, 1.0, 4.5},
        {{"--for", "300"}, {"length 0:01.500", "stopped at 0:00."}, 0.2, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0]);
        setenv("ZQ_NULL_OUTPUT", Native("played.wav").c_str(), 1);
        std::vector<std::string> args{ToolPath("zqmidi"), "play", song};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(mci_test::RunTool(args, &out, &err), 0) << err;
        unsetenv("ZQ_NULL_OUTPUT");
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = out.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " not in:\n" << out;
        }
        unsigned rate = 0;
        const std::vector<int16_t> played = ReadSamples(Native("played.wav"), &rate);
        ASSERT_GT(rate, 0u);
        const double seconds = played.size() / 2.0 / rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_GE(FirstSoundMs(played, rate, 300), 0) << "nothing was heard";
    }

    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } failures[] = {
        {{"play", Native("absent.mid")}, 1, "cannot be found"},
        {{"play", song, "--port", "7"}, 1, "does not exist"},
        {{"play", song, "--from", "9000"}, 1, "cannot seek"},
        {{"play", song, "--port", "loud"}, 2, "not a port"},
        {{"play"}, 2, "wrong number of arguments"},
    };
    for (const auto& f : failures) {
        std::vector<std::string> args{ToolPath("zqmidi")};
        args.insert(args.end(), f.args.begin(), f.args.end());
        EXPECT_EQ(mci_test::RunTool(args, &out, &err), f.status) << args.back();
        EXPECT_NE(err.find(f.message), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace zq::mm::midi_test
