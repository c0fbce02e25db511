// Wave input through the null device recording from a WAV file: the buffers get the
// file's samples in order, the position matches what was delivered, and stop, reset and
// close behave as the recorder relies on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

using Clock = std::chrono::steady_clock;

DWORD Position(HWAVEIN in, UINT type = TIME_SAMPLES) {
    MMTIME t{};
    t.wType = type;
    EXPECT_EQ(waveInGetPosition(in, &t, sizeof t), MMSYSERR_NOERROR);
    return t.u.sample;
}

class WaveInTest : public NullDeviceTest {
protected:
    // Buffers of `bytes` each, prepared and queued.
    void AddBuffers(HWAVEIN in, size_t count, size_t bytes) {
        data.assign(count, std::vector<uint8_t>(bytes, 0xEE));
        headers.assign(count, WAVEHDR{});
        for (size_t i = 0; i < count; ++i) {
            headers[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
            headers[i].dwBufferLength = static_cast<DWORD>(bytes);
            ASSERT_EQ(waveInPrepareHeader(in, &headers[i], sizeof headers[i]), MMSYSERR_NOERROR);
            ASSERT_EQ(waveInAddBuffer(in, &headers[i], sizeof headers[i]), MMSYSERR_NOERROR);
        }
    }
    // What the buffers hold, in order.
    std::vector<uint8_t> Recorded() const {
        std::vector<uint8_t> all;
        for (size_t i = 0; i < headers.size(); ++i)
            all.insert(all.end(), data[i].begin(), data[i].begin() + headers[i].dwBytesRecorded);
        return all;
    }
    void UnprepareAll(HWAVEIN in) {
        for (WAVEHDR& h : headers) EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    }

    std::vector<std::vector<uint8_t>> data;
    std::vector<WAVEHDR> headers;
};

TEST_F(WaveInTest, RecordsTheSourceInOrderAndReportsEachBuffer) {
    std::vector<uint8_t> source = Ramp(1, 16, 11025 / 2);
    WriteWav(Path("source.wav"), 11025, 1, 16, source);
    UseInput(Path("source.wav"));
    const PCMWAVEFORMAT f = PcmFormat(11025, 1, 16);
    MessageWindow window;
    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f.wf, window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    AddBuffers(in, 4, 1102 * 2);  // 0.1 s each
    for (WAVEHDR& h : headers) EXPECT_EQ(h.dwFlags, DWORD(WHDR_PREPARED | WHDR_INQUEUE));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Position(in), 0u) << "recording before waveInStart";
    auto start = Clock::now();
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_WIM_DATA) == 3; }));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(seconds, 0.29) << "recorded faster than real time";
    ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
    DWORD samples = Position(in);
    ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    MessageWindow::PumpPending();
    EXPECT_EQ(Position(in), 0u);
    ASSERT_EQ(window.Count(MM_WIM_DATA), 4u);

    const auto& m = window.messages();
    EXPECT_EQ(m.front().message, UINT(MM_WIM_OPEN));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m[i + 1].wParam, static_cast<WPARAM>(in));
        EXPECT_EQ(m[i + 1].lParam, reinterpret_cast<LPARAM>(&headers[i]));
        EXPECT_EQ(headers[i].dwFlags, DWORD(WHDR_PREPARED | WHDR_DONE));
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(headers[i].dwBytesRecorded, 1102u * 2);
    std::vector<uint8_t> got = Recorded();
    EXPECT_EQ(got.size(), samples * 2u) << "the position is what the buffers received";
    ASSERT_LE(got.size(), source.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), source.begin()));

    UnprepareAll(in);
    ASSERT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    MessageWindow::PumpPending();
    EXPECT_EQ(window.messages().back().message, UINT(MM_WIM_CLOSE));
}

// The recorder's stop: waveInStop hands back the part-filled buffer, the empty ones stay;
// the position then, the reset's returned buffers drained from the queue, and the bytes
// delivered all agree.
TEST_F(WaveInTest, StopReturnsThePartBufferAndResetTheRest) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    MessageWindow window;
    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, 0, &f.wf, window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    AddBuffers(in, 3, 8000);  // a second each
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(waveInClose(in), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
    DWORD samples = Position(in);
    EXPECT_GT(samples, 8000 * 0.05);
    EXPECT_LT(samples, 8000u) << "the first buffer is not full yet";
    EXPECT_EQ(headers[0].dwFlags, DWORD(WHDR_PREPARED | WHDR_DONE));
    EXPECT_EQ(headers[0].dwBytesRecorded, samples);
    EXPECT_EQ(headers[1].dwFlags, DWORD(WHDR_PREPARED | WHDR_INQUEUE));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(Position(in), samples) << "stopped: nothing more is recorded";

    ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    MSG msg;
    size_t returned = 0;
    DWORD delivered = 0;
    while (PeekMessage(&msg, window.hwnd(), MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE | PM_NOYIELD)) {
        ++returned;
        delivered += reinterpret_cast<WAVEHDR*>(msg.lParam)->dwBytesRecorded;
    }
    EXPECT_EQ(returned, 3u);
    EXPECT_EQ(delivered, samples);
    EXPECT_EQ(headers[2].dwBytesRecorded, 0u);
    // No source file: the null device records silence.
    for (DWORD i = 0; i < headers[0].dwBytesRecorded; ++i) ASSERT_EQ(data[0][i], 0x80) << i;
    UnprepareAll(in);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, StartAgainAfterStopGoesOnCounting) {
    std::vector<uint8_t> source = Ramp(2, 16, 4000);
    WriteWav(Path("source.wav"), 16000, 2, 16, source);
    UseInput(Path("source.wav"));
    const PCMWAVEFORMAT f = PcmFormat(16000, 2, 16);
    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    AddBuffers(in, 1, 16000 * 4);
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);  // returns the buffer
    DWORD first = Position(in);
    std::vector<uint8_t> more(16000 * 4);
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(more.data());
    h.dwBufferLength = static_cast<DWORD>(more.size());
    ASSERT_EQ(waveInPrepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
    EXPECT_EQ(Position(in, TIME_BYTES), headers[0].dwBytesRecorded + h.dwBytesRecorded);
    EXPECT_EQ(Position(in, TIME_BYTES), (first * 4) + h.dwBytesRecorded);
    // The second buffer goes on where the first ended: the source is not skipped over.
    std::vector<uint8_t> got = Recorded();
    got.insert(got.end(), more.begin(), more.begin() + h.dwBytesRecorded);
    ASSERT_LE(got.size(), source.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), source.begin()));
    waveInUnprepareHeader(in, &h, sizeof h);
    UnprepareAll(in);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
}

// A source of another rate, width and channel count is converted: a tone keeps its pitch
// and level, and after the source's end comes silence.
TEST_F(WaveInTest, SourceIsConvertedToTheAskedFormatThenSilence) {
    WriteWav(Path("source.wav"), 44100, 2, 16, Sine(44100, 2, 16, 440, 0.1, 0.5));
    UseInput(Path("source.wav"));
    const PCMWAVEFORMAT f = PcmFormat(11025, 1, 8);
    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    AddBuffers(in, 1, 11025 / 5);  // 0.2 s
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return (headers[0].dwFlags & WHDR_DONE) != 0; }));
    ASSERT_EQ(headers[0].dwBytesRecorded, 11025u / 5);
    ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    const std::vector<uint8_t>& got = data[0];
    // The first tenth: the tone.
    double sum = 0;
    int crossings = 0;
    const size_t tone = 1000;  // of the 1102 samples the tone lasts, leaving the edges out
    for (size_t i = 50; i < tone; ++i) {
        double v = (got[i] - 128) / 128.0;
        sum += v * v;
        if ((got[i - 1] < 128) != (got[i] < 128)) ++crossings;
    }
    EXPECT_NEAR(std::sqrt(sum / (tone - 50)), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(crossings / 2.0 / ((tone - 50) / 11025.0), 440, 15);
    // The second tenth: silence.
    for (size_t i = 1200; i < got.size(); ++i) ASSERT_NEAR(got[i], 128, 1) << i;
    UnprepareAll(in);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, BadHandlesAndHeaderStates) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    HWAVEIN in{};
    EXPECT_EQ(waveInOpen(&in, 1, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveInGetNumDevs(), 1u);
    WAVEINCAPS caps{};
    ASSERT_EQ(waveInGetDevCaps(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Null sound device");
    ASSERT_EQ(waveInOpen(&in, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInStart(HWAVEIN(static_cast<WORD>(out))), MMSYSERR_INVALHANDLE) << "an output is no input";
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);

    std::vector<uint8_t> buffer(100);
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(buffer.data());
    h.dwBufferLength = 100;
    EXPECT_EQ(waveInAddBuffer(in, &h, sizeof h), WAVERR_UNPREPARED);
    ASSERT_EQ(waveInPrepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(in, &h, sizeof h), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInClose(in), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    EXPECT_EQ(h.dwBytesRecorded, 0u);
    EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(in), MMSYSERR_INVALHANDLE);
}

}  // namespace
}  // namespace zq::mm::test
