// Sound devices that fail: an output that cannot be opened, and a sound server that dies
// in the middle of playback. Programs get error codes at once, their buffers back, and
// nothing waits on a device that is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio_sound_server.h"
#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double SecondsOf(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class AudioServerDeath : public SoundServerTest {
protected:
    void SetUp() override {
        SoundServerTest::SetUp();
        if (IsSkipped()) return;
        env.Set("ZQ_AUDIO_BACKEND", "alsa");
        env.Set("ZQ_ALSA_DEVICE", "default");
        ReloadAudioConfiguration();
    }
    // Kills the server once `ms` of playing have passed.
    std::thread KillAfter(unsigned ms) {
        return std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            killedAt = Clock::now();
            server().Kill();
        });
    }
    AudioEnvironment env;
    Clock::time_point killedAt{};
};

// The device was there when the program looked (it is listed), and is gone when it opens.
TEST_F(AudioServerDeath, AnOutputThatCannotOpenGivesAnErrorAtOnce) {
    ASSERT_EQ(waveOutGetNumDevs(), 2u) << "the sound server's device is listed";
    zq::test::TempRoot root;
    const std::string wav = root.root() + "/tone.wav";
    WriteWav(wav, 22050, 1, 16, Sine(22050, 1, 16, 440, 0.5));
    server().Kill();

    const PCMWAVEFORMAT f = PcmFormat(22050, 1, 16);
    HWAVEOUT out{};
    MMRESULT opened = MMSYSERR_NOERROR;
    EXPECT_LT(SecondsOf([&] { opened = waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL); }), 2.0);
    EXPECT_NE(opened, MMSYSERR_NOERROR);
    char text[MAXERRORLENGTH] = "";
    EXPECT_EQ(waveOutGetErrorText(opened, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STRNE(text, "");

    // What plays through the mapper fails as clearly: sndPlaySound, and the mci device.
    EXPECT_FALSE(sndPlaySound(wav.c_str(), SND_SYNC | SND_NODEFAULT));
    char result[64];
    ASSERT_EQ(mciSendString(("open " + wav + " alias t").c_str(), result, sizeof result, HWND()), 0u);
    MCIERROR err = 0;
    EXPECT_LT(SecondsOf([&] { err = mciSendString("play t wait", result, sizeof result, HWND()); }), 2.0);
    EXPECT_NE(err, 0u);
    mciSendString("close t", nullptr, 0, HWND());
}

TEST_F(AudioServerDeath, QueuedBuffersComeBackAndFurtherWritesFail) {
    const PCMWAVEFORMAT f = PcmFormat(22050, 1, 16);
    constexpr size_t kBuffers = 12;  // 3 s in all
    std::vector<std::vector<uint8_t>> data(kBuffers, Sine(22050, 1, 16, 440, 0.25));
    std::vector<WAVEHDR> h(kBuffers);
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    for (size_t i = 0; i < kBuffers; ++i) {
        h[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
        h[i].dwBufferLength = static_cast<DWORD>(data[i].size());
        ASSERT_EQ(waveOutPrepareHeader(out, &h[i], sizeof h[i]), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(out, &h[i], sizeof h[i]), MMSYSERR_NOERROR);
    }
    std::thread killer = KillAfter(500);
    killer.join();
    // Every buffer is handed back soon after, long before the 3 s they hold.
    const auto deadline = killedAt + std::chrono::milliseconds(1500);
    auto allDone = [&] {
        for (const WAVEHDR& x : h)
            if (!(x.dwFlags & WHDR_DONE)) return false;
        return true;
    };
    while (!allDone() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(allDone()) << "buffers held by a device that is gone";
    // The device says it is gone rather than taking more and pretending to play it.
    WAVEHDR more{};
    more.lpData = reinterpret_cast<LPSTR>(data[0].data());
    more.dwBufferLength = static_cast<DWORD>(data[0].size());
    ASSERT_EQ(waveOutPrepareHeader(out, &more, sizeof more), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(out, &more, sizeof more), MMSYSERR_NODRIVER);
    for (WAVEHDR& x : h) EXPECT_EQ(waveOutUnprepareHeader(out, &x, sizeof x), MMSYSERR_NOERROR);
    waveOutUnprepareHeader(out, &more, sizeof more);
    EXPECT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(AudioServerDeath, AnMciPlayEndsAndDoesNotClaimTheWholeFile) {
    zq::test::TempRoot root;
    const std::string wav = root.root() + "/long.wav";
    WriteWav(wav, 22050, 1, 16, Sine(22050, 1, 16, 440, 4.0));
    char result[64];
    ASSERT_EQ(mciSendString(("open " + wav + " alias t").c_str(), result, sizeof result, HWND()), 0u);
    std::thread killer = KillAfter(500);
    MCIERROR err = 0;
    const double seconds = SecondsOf([&] { err = mciSendString("play t wait", result, sizeof result, HWND()); });
    killer.join();
    EXPECT_LT(seconds, 2.5) << "the play waited on a device that is gone";
    ASSERT_EQ(mciSendString("status t mode", result, sizeof result, HWND()), 0u);
    EXPECT_STREQ(result, "stopped");
    ASSERT_EQ(mciSendString("status t position", result, sizeof result, HWND()), 0u);
    EXPECT_LT(std::atoi(result), 3000) << "the position claims what was never played (play gave " << err << ")";
    mciSendString("close t", nullptr, 0, HWND());
}

}  // namespace
}  // namespace zq::mm::test
