// zqwave record: records for a number of seconds through a few buffers that are written
// to a WAV file (libsndfile) as the device returns them, and given back while recording.
#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "zqwave.h"

namespace zq::zqwave {
namespace {

constexpr unsigned kBuffers = 4;
constexpr unsigned kBufferMs = 250;

}  // namespace

int Record(const Command& c) {
    PCMWAVEFORMAT f{};
    f.wf.wFormatTag = WAVE_FORMAT_PCM;
    f.wf.nChannels = static_cast<WORD>(c.channels);
    f.wf.nSamplesPerSec = c.rate;
    f.wf.nBlockAlign = static_cast<WORD>(c.channels * (c.bits / 8));
    f.wf.nAvgBytesPerSec = c.rate * f.wf.nBlockAlign;
    f.wBitsPerSample = static_cast<WORD>(c.bits);
    HWAVEIN in{};
    if (MMRESULT r = waveInOpen(&in, c.device, &f.wf, DWORD_PTR(0), 0, CALLBACK_NULL))
        return Fail("cannot record", r, true);

    SF_INFO info{};
    info.samplerate = static_cast<int>(c.rate);
    info.channels = static_cast<int>(c.channels);
    info.format = SF_FORMAT_WAV | (c.bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    SNDFILE* out = sf_open(c.file.c_str(), SFM_WRITE, &info);
    if (!out) {
        std::fprintf(stderr, "zqwave: %s: %s\n", c.file.c_str(), sf_strerror(nullptr));
        waveInClose(in);
        return 1;
    }

    const size_t bytes = c.rate * kBufferMs / 1000 * f.wf.nBlockAlign;
    std::vector<std::vector<char>> data(kBuffers, std::vector<char>(bytes));
    std::vector<WAVEHDR> headers(kBuffers);
    for (unsigned i = 0; i < kBuffers; ++i) {
        headers[i].lpData = data[i].data();
        headers[i].dwBufferLength = static_cast<DWORD>(bytes);
        waveInPrepareHeader(in, &headers[i], sizeof headers[i]);
        waveInAddBuffer(in, &headers[i], sizeof headers[i]);
    }
    size_t next = 0;  // buffers come back in the order they were given
    // Writes the buffers the device has returned; gives them back while `again`.
    auto drain = [&](bool again) {
        while (headers[next].dwFlags & WHDR_DONE) {
            WAVEHDR& h = headers[next];
            sf_write_raw(out, h.lpData, h.dwBytesRecorded);
            h.dwFlags &= ~WHDR_DONE;
            if (again) waveInAddBuffer(in, &h, sizeof h);
            next = (next + 1) % kBuffers;
            if (!again && !(headers[next].dwFlags & WHDR_DONE)) break;
        }
    };
    MMRESULT r = waveInStart(in);
    const DWORD wanted = static_cast<DWORD>(c.seconds * c.rate);
    MMTIME t{};
    while (r == MMSYSERR_NOERROR) {
        drain(true);
        t.wType = TIME_SAMPLES;
        waveInGetPosition(in, &t, sizeof t);
        std::printf("\rrecording %s: %6.2f / %.2f s", c.file.c_str(), double(t.u.sample) / c.rate, c.seconds);
        std::fflush(stdout);
        if (t.u.sample >= wanted) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("\n");
    waveInStop(in);
    waveInReset(in);  // every buffer comes back, the partly filled one with what it holds
    drain(false);
    for (WAVEHDR& h : headers) waveInUnprepareHeader(in, &h, sizeof h);
    waveInClose(in);
    sf_close(out);
    return r ? Fail("recording", r, true) : 0;
}

}  // namespace zq::zqwave
