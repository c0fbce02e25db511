// Wave output through the null device: what it writes to its file is what was played, in
// order and without gaps; buffers, flags, messages, positions, pause, reset and close.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

WAVEHDR Header(std::vector<uint8_t>& data) {
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(data.data());
    h.dwBufferLength = static_cast<DWORD>(data.size());
    return h;
}

DWORD Position(HWAVEOUT out, UINT type) {
    MMTIME t{};
    t.wType = type;
    EXPECT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
    EXPECT_EQ(t.wType, type);
    return t.u.ms;  // every DWORD member of the union is the same word
}

class WaveOutTest : public NullDeviceTest {
protected:
    HWAVEOUT Open(const PCMWAVEFORMAT& f, DWORD_PTR callback = 0, DWORD flags = CALLBACK_NULL) {
        HWAVEOUT out{};
        EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, callback, 0, flags), MMSYSERR_NOERROR);
        return out;
    }
};

// The main path: buffers of different sizes, written at once, are played back to back.
// The device reports open, each buffer in order, and close to its window.
TEST_F(WaveOutTest, BuffersPlayInOrderWithoutGapsAndReportToTheWindow) {
    const PCMWAVEFORMAT f = PcmFormat(22050, 2, 16);
    // Three parts of one ramp, each continuing the count of the one before.
    std::vector<uint8_t> all = Ramp(2, 16, 6205);
    std::vector<std::vector<uint8_t>> parts;
    parts.emplace_back(all.begin(), all.begin() + 4000);
    parts.emplace_back(all.begin() + 4000, all.begin() + 4000 + 8820);
    parts.emplace_back(all.begin() + 12820, all.end());

    MessageWindow window;
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::vector<WAVEHDR> headers;
    for (auto& p : parts) headers.push_back(Header(p));
    auto start = Clock::now();
    for (WAVEHDR& h : headers) {
        ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
        EXPECT_EQ(h.dwFlags, DWORD(WHDR_PREPARED));
        ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
        EXPECT_TRUE(h.dwFlags & WHDR_INQUEUE);
    }
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_WOM_DONE) == 3; }));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(seconds, 6205 / 22050.0 - 0.02) << "played faster than real time";

    for (WAVEHDR& h : headers) {
        EXPECT_EQ(h.dwFlags, DWORD(WHDR_PREPARED | WHDR_DONE));
        EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
        EXPECT_EQ(h.dwFlags, DWORD(WHDR_DONE));
    }
    EXPECT_EQ(Position(out, TIME_SAMPLES), 6205u);
    EXPECT_EQ(Position(out, TIME_BYTES), 6205u * 4);
    EXPECT_EQ(Position(out, TIME_MS), 6205u * 1000 / 22050);
    MMTIME t{};
    t.wType = TIME_SMPTE;  // not kept by the device: given as bytes
    ASSERT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
    EXPECT_EQ(t.wType, UINT(TIME_BYTES));
    EXPECT_EQ(t.u.cb, 6205u * 4);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    MessageWindow::PumpPending();

    const auto& m = window.messages();
    ASSERT_EQ(window.MessageNumbers(), (std::vector<UINT>{MM_WOM_OPEN, MM_WOM_DONE, MM_WOM_DONE, MM_WOM_DONE, MM_WOM_CLOSE}));
    for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].wParam, static_cast<WPARAM>(out));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m[i + 1].lParam, reinterpret_cast<LPARAM>(&headers[i]));

    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    EXPECT_EQ(played.rate, 22050u);
    EXPECT_EQ(played.channels, 2u);
    EXPECT_TRUE(played.bytes == all) << "played " << played.bytes.size() << " bytes of " << all.size();
}

TEST_F(WaveOutTest, PositionFollowsTheWallClock) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    std::vector<uint8_t> data = Sine(8000, 1, 8, 440, 0.4);
    WAVEHDR h = Header(data);
    HWAVEOUT out = Open(f);
    ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    auto start = Clock::now();
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
    DWORD last = 0;
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        auto before = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        DWORD ms = Position(out, TIME_MS);
        auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_LE(ms, static_cast<DWORD>(after) + 1) << "ahead of the clock";
        EXPECT_GE(ms + 150, static_cast<DWORD>(before)) << "behind the clock";
        EXPECT_GE(ms, last);
        last = ms;
    }
    ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(Position(out, TIME_SAMPLES), 0u);
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

// Reset returns every buffer at once, each with its report already queued, and the file
// holds only what was heard: a prefix of the data.
TEST_F(WaveOutTest, ResetReturnsEveryBufferAndKeepsOnlyWhatWasPlayed) {
    const PCMWAVEFORMAT f = PcmFormat(11025, 1, 16);
    std::vector<uint8_t> all = Ramp(1, 16, 11025);
    std::vector<std::vector<uint8_t>> parts;
    for (int i = 0; i < 4; ++i) parts.emplace_back(all.begin() + i * 5512, all.begin() + (i + 1) * 5512);
    MessageWindow window;
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::vector<WAVEHDR> headers;
    for (auto& p : parts) headers.push_back(Header(p));
    for (WAVEHDR& h : headers) {
        ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(waveOutClose(out), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(out, &headers[3], sizeof headers[3]), WAVERR_STILLPLAYING);
    DWORD heard = Position(out, TIME_BYTES);
    ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    for (WAVEHDR& h : headers) EXPECT_EQ(h.dwFlags, DWORD(WHDR_PREPARED | WHDR_DONE));
    EXPECT_EQ(Position(out, TIME_BYTES), 0u);

    // The reports are in the queue when the reset returns: no waiting needed.
    MSG msg;
    std::vector<LPARAM> done;
    while (PeekMessage(&msg, window.hwnd(), MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) done.push_back(msg.lParam);
    ASSERT_EQ(done.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(done[i], reinterpret_cast<LPARAM>(&headers[i]));

    for (WAVEHDR& h : headers) EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    EXPECT_GE(played.bytes.size(), heard);
    EXPECT_LT(played.bytes.size(), all.size() / 2) << "more was written than heard before the reset";
    ASSERT_GT(played.bytes.size(), 0u);
    EXPECT_TRUE(std::equal(played.bytes.begin(), played.bytes.end(), all.begin()));
}

TEST_F(WaveOutTest, PauseHoldsThePositionAndRestartGoesOnWithoutLoss) {
    const PCMWAVEFORMAT f = PcmFormat(22050, 1, 16);
    std::vector<uint8_t> all = Ramp(1, 16, 11025);  // 0.5 s
    WAVEHDR h = Header(all);
    HWAVEOUT out = Open(f);
    ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(waveOutPause(out), MMSYSERR_NOERROR);
    DWORD paused = Position(out, TIME_SAMPLES);
    EXPECT_GT(paused, 0u);
    EXPECT_LT(paused, 11025u);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(Position(out, TIME_SAMPLES), paused);
    EXPECT_FALSE(h.dwFlags & WHDR_DONE);
    ASSERT_EQ(waveOutRestart(out), MMSYSERR_NOERROR);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!(h.dwFlags & WHDR_DONE) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(h.dwFlags & WHDR_DONE);
    EXPECT_EQ(Position(out, TIME_SAMPLES), 11025u);
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    EXPECT_TRUE(played.bytes == all) << "played " << played.bytes.size() << " bytes of " << all.size();
}

TEST_F(WaveOutTest, WritesWhilePausedWaitForRestart) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    std::vector<uint8_t> data = Ramp(1, 8, 400);
    WAVEHDR h = Header(data);
    HWAVEOUT out = Open(f);
    ASSERT_EQ(waveOutPause(out), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // longer than the buffer
    EXPECT_EQ(Position(out, TIME_SAMPLES), 0u);
    EXPECT_EQ(h.dwFlags, DWORD(WHDR_PREPARED | WHDR_INQUEUE));
    ASSERT_EQ(waveOutRestart(out), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return (h.dwFlags & WHDR_DONE) != 0; }));
    EXPECT_EQ(Position(out, TIME_SAMPLES), 400u);
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, HeaderStatesAreChecked) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    std::vector<uint8_t> data = Ramp(1, 8, 800);
    WAVEHDR h = Header(data);
    HWAVEOUT out = Open(f);
    EXPECT_EQ(waveOutWrite(out, &h, sizeof h), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);  // not prepared: nothing to undo
    ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);  // twice is harmless
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(out, &h, sizeof h), WAVERR_STILLPLAYING) << "queued twice";
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(out), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(out, &h, sizeof h), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

// A buffer whose length is not whole frames loses only its trailing bytes; the buffer
// after it stays aligned. An empty buffer comes back in its turn.
TEST_F(WaveOutTest, PartFramesAreLeftOutAndEmptyBuffersReturnInOrder) {
    const PCMWAVEFORMAT f = PcmFormat(22050, 2, 16);
    std::vector<uint8_t> first = Ramp(2, 16, 300), second = Ramp(2, 16, 200);
    first.insert(first.end(), {0x11, 0x22, 0x33});
    std::vector<uint8_t> none;
    WAVEHDR h1 = Header(first), h0 = Header(none), h2 = Header(second);
    h0.lpData = nullptr;
    std::vector<WAVEHDR*> order;
    MessageWindow window;
    window.onMessage = [&](const MessageWindow::Message& m) {
        if (m.message == MM_WOM_DONE) order.push_back(reinterpret_cast<WAVEHDR*>(m.lParam));
    };
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    for (WAVEHDR* h : {&h1, &h0, &h2}) {
        ASSERT_EQ(waveOutPrepareHeader(out, h, sizeof *h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(out, h, sizeof *h), MMSYSERR_NOERROR);
    }
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<WAVEHDR*>{&h1, &h0, &h2}));
    EXPECT_EQ(Position(out, TIME_SAMPLES), 500u);
    for (WAVEHDR* h : {&h1, &h0, &h2}) waveOutUnprepareHeader(out, h, sizeof *h);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    first.resize(first.size() - 3);
    EXPECT_TRUE(played.bytes == Concat({first, second}));
}

// The exit hook stops the audio threads of devices left open and finishes their streams:
// the null device's file is complete, holding what was heard.
TEST_F(WaveOutTest, AProgramThatEndsWithADeviceOpenLeavesAFinishedFile) {
    std::vector<uint8_t> all = Ramp(1, 16, 22050);
    EXPECT_EXIT(
        {
            const PCMWAVEFORMAT f = PcmFormat(22050, 1, 16);
            WAVEHDR h = Header(all);
            HWAVEOUT out{};
            waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL);
            waveOutPrepareHeader(out, &h, sizeof h);
            waveOutWrite(out, &h, sizeof h);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
    std::ifstream file(OutputPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GT(bytes.size(), 8u);
    const auto riffSize = static_cast<uint32_t>(static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8 |
                                                static_cast<uint8_t>(bytes[6]) << 16 |
                                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[7])) << 24);
    EXPECT_EQ(riffSize, bytes.size() - 8) << "the header was not finished";
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    EXPECT_GT(played.bytes.size(), 0u);
    EXPECT_LT(played.bytes.size(), all.size());
    EXPECT_TRUE(std::equal(played.bytes.begin(), played.bytes.end(), all.begin()));
}

struct CallbackLog {
    std::mutex lock;
    std::vector<std::pair<UINT, DWORD_PTR>> events;
    std::vector<std::thread::id> threads;
};

void CALLBACK RecordEvent(HDRVR, UINT message, DWORD_PTR user, DWORD_PTR p1, DWORD_PTR) {
    auto* log = reinterpret_cast<CallbackLog*>(user);
    std::lock_guard guard(log->lock);
    log->events.emplace_back(message, p1);
    log->threads.push_back(std::this_thread::get_id());
}

TEST_F(WaveOutTest, CallbackFunctionIsCalledForEveryEvent) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    std::vector<uint8_t> data = Ramp(1, 8, 240);
    WAVEHDR h = Header(data);
    CallbackLog log;
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, reinterpret_cast<DWORD_PTR>(&RecordEvent), reinterpret_cast<DWORD_PTR>(&log),
                          CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    ASSERT_TRUE(PlayAndWait(out, h));
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    std::lock_guard guard(log.lock);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], std::make_pair(UINT(WOM_OPEN), DWORD_PTR(0)));
    EXPECT_EQ(log.events[1], std::make_pair(UINT(WOM_DONE), reinterpret_cast<DWORD_PTR>(&h)));
    EXPECT_EQ(log.events[2], std::make_pair(UINT(WOM_CLOSE), DWORD_PTR(0)));
    EXPECT_NE(log.threads[1], std::this_thread::get_id()) << "done is reported from the audio thread";
}

TEST_F(WaveOutTest, VolumeScalesEachChannel) {
    const PCMWAVEFORMAT f = PcmFormat(8000, 2, 16);
    std::vector<uint8_t> data;
    for (int i = 0; i < 400; ++i) data.insert(data.end(), {0x00, 0x40, 0x00, 0xC0});  // +16384, -16384
    WAVEHDR h = Header(data);
    ASSERT_EQ(waveOutSetVolume(0u, 0x4000'8000), MMSYSERR_NOERROR);
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(0u, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x4000'8000u);
    EXPECT_EQ(waveOutSetVolume(1u, 0), MMSYSERR_BADDEVICEID);
    HWAVEOUT out = Open(f);
    ASSERT_TRUE(PlayAndWait(out, h));
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    waveOutSetVolume(0u, 0xFFFFFFFF);
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    ASSERT_EQ(played.bytes.size(), data.size());
    auto sample = [&](size_t i) { return static_cast<int16_t>(played.bytes[2 * i] | (played.bytes[2 * i + 1] << 8)); };
    EXPECT_NEAR(sample(0), 16384 * 0x8000 / 0xFFFF, 1);
    EXPECT_NEAR(sample(1), -16384 * 0x4000 / 0xFFFF, 1);
}

TEST_F(WaveOutTest, EightBitMonoIsWrittenAsIs) {
    const PCMWAVEFORMAT f = PcmFormat(11025, 1, 8);
    std::vector<uint8_t> data = Sine(11025, 1, 8, 1000, 0.05);
    WAVEHDR h = Header(data);
    HWAVEOUT out = Open(f);
    ASSERT_TRUE(PlayAndWait(out, h));
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    EXPECT_EQ(played.rate, 11025u);
    EXPECT_TRUE(played.bytes == data);
}

}  // namespace
}  // namespace zq::mm::test
