// Wave output and input through ALSA's default device, served by a private PulseAudio
// server: what is played arrives at the sink (its monitor recorded with parec), and what
// plays into the sink is recorded back through ALSA.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio_sound_server.h"
#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

using Clock = std::chrono::steady_clock;

class WaveAlsaTest : public SoundServerTest {
protected:
    void SetUp() override {
        SoundServerTest::SetUp();
        if (IsSkipped()) return;
        env.Set("ZQ_AUDIO_BACKEND", "alsa");
        env.Set("ZQ_ALSA_DEVICE", "default");
    }
    AudioEnvironment env;
};

TEST_F(WaveAlsaTest, TheAlsaDeviceComesFirstAndTheNullDeviceSecond) {
    ASSERT_EQ(waveOutGetNumDevs(), 2u);
    ASSERT_EQ(waveInGetNumDevs(), 2u);
    WAVEOUTCAPS out{};
    ASSERT_EQ(waveOutGetDevCaps(0, &out, sizeof out), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.szPname, "Default sound device");
    ASSERT_EQ(waveOutGetDevCaps(1, &out, sizeof out), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.szPname, "Null sound device");
    WAVEINCAPS in{};
    ASSERT_EQ(waveInGetDevCaps(0, &in, sizeof in), MMSYSERR_NOERROR);
    EXPECT_STREQ(in.szPname, "Default sound device");
}

TEST_F(WaveAlsaTest, PlayedToneArrivesAtTheSink) {
    const PCMWAVEFORMAT f = PcmFormat(22050, 1, 16);
    std::vector<uint8_t> tone = Sine(22050, 1, 16, 1000, 0.4, 0.5);
    // Two buffers back to back: the join must not show as a gap in the sink.
    std::vector<uint8_t> a(tone.begin(), tone.begin() + tone.size() / 2), b(tone.begin() + tone.size() / 2, tone.end());
    WAVEHDR ha{}, hb{};
    ha.lpData = reinterpret_cast<LPSTR>(a.data());
    ha.dwBufferLength = static_cast<DWORD>(a.size());
    hb.lpData = reinterpret_cast<LPSTR>(b.data());
    hb.dwBufferLength = static_cast<DWORD>(b.size());

    ASSERT_TRUE(server().StartMonitorRecording());
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    auto start = Clock::now();
    for (WAVEHDR* h : {&ha, &hb}) {
        ASSERT_EQ(waveOutPrepareHeader(out, h, sizeof *h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(out, h, sizeof *h), MMSYSERR_NOERROR);
    }
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return (hb.dwFlags & WHDR_DONE) != 0; }));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The sound server's delay is an estimate, a few tens of milliseconds short at times
    // while its stream starts: "done" may come that much before the last sample is heard,
    // never long before.
    EXPECT_GE(seconds, 0.33) << "done before it could have been heard";
    EXPECT_TRUE(ha.dwFlags & WHDR_DONE);
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    ASSERT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
    EXPECT_EQ(t.u.sample, tone.size() / 2);
    for (WAVEHDR* h : {&ha, &hb}) EXPECT_EQ(waveOutUnprepareHeader(out, h, sizeof *h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);

    std::vector<int16_t> heard = server().StopMonitorRecording();
    // The sink's monitor may lose a little at the edges of a sound: most of it must be
    // there, at its pitch and level, and no more than it.
    ToneMeasure m = MeasureTone(heard, SoundServer::kMonitorRate);
    EXPECT_GT(m.activeFrames / double(SoundServer::kMonitorRate), 0.3);
    EXPECT_LT(m.activeFrames / double(SoundServer::kMonitorRate), 0.45);
    EXPECT_NEAR(m.frequency, 1000, 10);
    EXPECT_NEAR(m.rms, 0.5 / std::sqrt(2.0), 0.03);
}

// A reset cuts a long tone short and returns its buffer at once; the device then plays
// the next sound as usual.
TEST_F(WaveAlsaTest, ResetCutsTheSoundShortAndTheDeviceGoesOn) {
    const PCMWAVEFORMAT f = PcmFormat(44100, 2, 16);
    std::vector<uint8_t> low = Sine(44100, 2, 16, 500, 2.0, 0.5), high = Sine(44100, 2, 16, 1000, 0.3, 0.5);
    WAVEHDR hl{}, hh{};
    hl.lpData = reinterpret_cast<LPSTR>(low.data());
    hl.dwBufferLength = static_cast<DWORD>(low.size());
    hh.lpData = reinterpret_cast<LPSTR>(high.data());
    hh.dwBufferLength = static_cast<DWORD>(high.size());
    ASSERT_TRUE(server().StartMonitorRecording());
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutPrepareHeader(out, &hl, sizeof hl), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &hl, sizeof hl), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(hl.dwFlags, DWORD(WHDR_PREPARED | WHDR_DONE));
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    ASSERT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
    EXPECT_EQ(t.u.sample, 0u);
    ASSERT_EQ(waveOutPrepareHeader(out, &hh, sizeof hh), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &hh, sizeof hh), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return (hh.dwFlags & WHDR_DONE) != 0; }));
    for (WAVEHDR* h : {&hl, &hh}) EXPECT_EQ(waveOutUnprepareHeader(out, h, sizeof *h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    std::vector<int16_t> heard = server().StopMonitorRecording();
    EXPECT_LT(SecondsAt(heard, SoundServer::kMonitorRate, 500), 0.8) << "the first tone went on after the reset";
    EXPECT_GT(SecondsAt(heard, SoundServer::kMonitorRate, 1000), 0.1) << "the second tone did not arrive";
}

TEST_F(WaveAlsaTest, RecordsWhatPlaysIntoTheSink) {
    const std::string tone = server().dir() + "/tone.wav";
    WriteWav(tone, 44100, 1, 16, Sine(44100, 1, 16, 700, 1.0, 0.5));
    const PCMWAVEFORMAT f = PcmFormat(22050, 1, 16);
    MessageWindow window;
    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f.wf, window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::vector<std::vector<uint8_t>> data(4, std::vector<uint8_t>(4410));  // 0.1 s each
    std::vector<WAVEHDR> headers(4);
    for (size_t i = 0; i < 4; ++i) {
        headers[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
        headers[i].dwBufferLength = static_cast<DWORD>(data[i].size());
        ASSERT_EQ(waveInPrepareHeader(in, &headers[i], sizeof headers[i]), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(in, &headers[i], sizeof headers[i]), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    ASSERT_TRUE(server().StartPlayer(tone));
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_WIM_DATA) >= 3; }, 8000));
    ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    MessageWindow::PumpPending();
    EXPECT_EQ(window.Count(MM_WIM_DATA), 4u);
    for (WAVEHDR& h : headers) EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    server().WaitPlayer();

    std::vector<int16_t> recorded;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(headers[i].dwBytesRecorded, 4410u);
        for (size_t j = 0; j + 1 < 4410; j += 2) recorded.push_back(static_cast<int16_t>(data[i][j] | (data[i][j + 1] << 8)));
    }
    ToneMeasure m = MeasureTone(recorded, 22050);
    EXPECT_GT(m.activeFrames, 22050u / 10);
    EXPECT_NEAR(m.frequency, 700, 15);
    EXPECT_NEAR(m.rms, 0.5 / std::sqrt(2.0), 0.05);
}

}  // namespace
}  // namespace zq::mm::test
