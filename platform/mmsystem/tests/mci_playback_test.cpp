// The waveaudio device end to end through the wave output's null device, which plays at
// wall-clock pace and writes what it played to a WAV file: positions during play, the
// notification at the end, and the samples that came out.
#include <sndfile.h>

#include "mci_test_support.h"
#include "mmsystem/mci_wave_file.h"

namespace zq::mm::mci_test {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class MciPlaybackTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        setenv("ZQ_NULL_OUTPUT", Native("played.wav").c_str(), 1);
        hwnd = MakeNotifyWindow();
    }
    void TearDown() override {
        MciTest::TearDown();
        DestroyWindow(hwnd);
        unsetenv("ZQ_NULL_OUTPUT");
    }

    std::vector<int16_t> Decoded(const std::string& name) {
        std::unique_ptr<WaveFile> f;
        EXPECT_EQ(WaveFile::Open(Native(name), f), 0u);
        if (!f) return {};
        std::vector<int16_t> s(f->Frames() * f->Channels());
        f->Read(s.data(), f->Frames());
        return s;
    }
    // The samples the null device wrote, as 16-bit.
    std::vector<int16_t> Played(unsigned* rate = nullptr, unsigned* channels = nullptr) {
        SF_INFO info{};
        SNDFILE* f = sf_open(Native("played.wav").c_str(), SFM_READ, &info);
        if (!f) return {};
        std::vector<int16_t> s(static_cast<size_t>(info.frames * info.channels));
        sf_readf_short(f, s.data(), info.frames);
        sf_close(f);
        if (rate) *rate = static_cast<unsigned>(info.samplerate);
        if (channels) *channels = static_cast<unsigned>(info.channels);
        return s;
    }
    MCIERROR Send(const std::string& command, char* result = nullptr, UINT size = 0) {
        return mciSendString(command.c_str(), result, size, hwnd);
    }
    DWORD StatusNumber(const std::string& item) {
        char text[32];
        EXPECT_EQ(Send("status tune " + item, text, sizeof text), 0u);
        return static_cast<DWORD>(std::stoul(text));
    }

    HWND hwnd{};
};

TEST_F(MciPlaybackTest, PositionsFollowTheWallClockAndTheEndIsNotified) {
    MakeTone("tone.wav", 22050, 2, 0.4);
    ASSERT_EQ(Send("open \"" + Dos("tone.wav") + "\" alias tune"), 0u);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(Send("play tune notify"), 0u);
    const double called = MsSince(start);
    EXPECT_LT(called, 50.0);  // play returns at once

    std::vector<double> lag;
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(45));
        const double before = MsSince(start);
        const double position = StatusNumber("position");
        const double after = MsSince(start);
        // What was played can neither run ahead of the clock nor fall far behind it.
        EXPECT_LE(position, after + 2.0) << i;
        EXPECT_GE(position, before - 8.0) << i;
        lag.push_back(before - position);
    }
    EXPECT_NEAR(lag.back(), lag.front(), 4.0);  // the pace is the clock's

    ASSERT_TRUE(PumpUntil([] { return !Notifications().empty(); }, std::chrono::seconds(3)));
    EXPECT_NEAR(MsSince(start), 400.0, 60.0);
    EXPECT_EQ(NotifyFlags(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    EXPECT_EQ(Notifications()[0].device, 1u);
    char mode[32];
    ASSERT_EQ(Send("status tune mode", mode, sizeof mode), 0u);
    EXPECT_STREQ(mode, "stopped");
    EXPECT_EQ(StatusNumber("position"), 400u);

    unsigned rate = 0, channels = 0;
    const std::vector<int16_t> played = Played(&rate, &channels);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(channels, 2u);
    EXPECT_EQ(played, Decoded("tone.wav"));  // every sample, in order, without gaps
}

TEST_F(MciPlaybackTest, ConvertedFormatsPlayTheirDecodedSamples) {
    struct Case {
        const char* name;
        unsigned rate, channels;
        std::vector<std::string> encoding;
    };
    const std::vector<Case> cases{
        {"u8.wav", 11025, 1, {"-b", "8", "-e", "unsigned-integer"}},
        {"float.wav", 8000, 2, {"-b", "32", "-e", "floating-point"}},
        {"ima.wav", 8000, 1, {"-e", "ima-adpcm"}},
        {"tone.flac", 16000, 1, {}},
        {"quad.wav", 8000, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTone(c.name, c.rate, c.channels, 0.15);
        ASSERT_EQ(Send("open \"" + Dos(c.name) + "\" type waveaudio alias tune"), 0u);
        ASSERT_EQ(Send("play tune wait"), 0u);
        ASSERT_EQ(Send("close tune"), 0u);
        EXPECT_EQ(Played(), Decoded(c.name));
    }
}

TEST_F(MciPlaybackTest, PauseHoldsThePosition) {
    MakeTone("tone.wav", 8000, 1, 0.4);
    ASSERT_EQ(Send("open \"" + Dos("tone.wav") + "\" alias tune"), 0u);
    ASSERT_EQ(Send("play tune from 100"), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_EQ(Send("pause tune"), 0u);
    const DWORD paused = StatusNumber("position");
    EXPECT_NEAR(paused, 160.0, 20.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(StatusNumber("position"), paused);
    const Clock::time_point resumed = Clock::now();
    ASSERT_EQ(Send("resume tune"), 0u);
    ASSERT_TRUE(PumpUntil([&] {
        char mode[32];
        return Send("status tune mode", mode, sizeof mode) == 0 && std::string(mode) == "stopped";
    }));
    EXPECT_NEAR(MsSince(resumed), 400.0 - paused, 40.0);
    EXPECT_EQ(StatusNumber("position"), 400u);
    ASSERT_EQ(Send("close tune"), 0u);
    // What was heard: 100 ms to the pause, then the rest, without a gap or a repeat.
    const std::vector<int16_t> all = Decoded("tone.wav");
    EXPECT_EQ(Played(), std::vector<int16_t>(all.begin() + 800, all.end()));
}

TEST_F(MciPlaybackTest, AProgramMayEndWhilePlaying) {
    MakeTone("tone.wav", 8000, 1, 0.4);
    const std::string command = "open \"" + Dos("tone.wav") + "\" alias tune";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mciSendString(command.c_str(), nullptr, 0, HWND());
            mciSendString("play tune", nullptr, 0, HWND());
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace zq::mm::mci_test
