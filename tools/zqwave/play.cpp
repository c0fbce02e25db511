// zqwave play: a WAV file read with libsndfile as 16-bit frames, played through a few
// buffers that are refilled as the device returns them (polled: no window needed).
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

struct SoundFile {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    ~SoundFile() {
        if (file) sf_close(file);
    }
};

}  // namespace

int Play(const Command& c) {
    SoundFile in;
    in.file = sf_open(c.file.c_str(), SFM_READ, &in.info);
    if (!in.file) {
        std::fprintf(stderr, "zqwave: %s: %s\n", c.file.c_str(), sf_strerror(nullptr));
        return 1;
    }
    if (in.info.channels > 2) {
        std::fprintf(stderr, "zqwave: %s has %d channels; the devices play 1 or 2\n", c.file.c_str(), in.info.channels);
        return 1;
    }
    sf_command(in.file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    const unsigned channels = static_cast<unsigned>(in.info.channels), rate = static_cast<unsigned>(in.info.samplerate);
    PCMWAVEFORMAT f{};
    f.wf.wFormatTag = WAVE_FORMAT_PCM;
    f.wf.nChannels = static_cast<WORD>(channels);
    f.wf.nSamplesPerSec = rate;
    f.wf.nBlockAlign = static_cast<WORD>(channels * 2);
    f.wf.nAvgBytesPerSec = rate * f.wf.nBlockAlign;
    f.wBitsPerSample = 16;
    HWAVEOUT out{};
    if (MMRESULT r = waveOutOpen(&out, c.device, &f.wf, DWORD_PTR(0), 0, CALLBACK_NULL))
        return Fail("cannot play " + c.file, r, false);

    const size_t frames = rate * kBufferMs / 1000;
    std::vector<std::vector<int16_t>> data(kBuffers, std::vector<int16_t>(frames * channels));
    std::vector<WAVEHDR> headers(kBuffers);
    for (unsigned i = 0; i < kBuffers; ++i) {
        headers[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
        headers[i].dwBufferLength = static_cast<DWORD>(frames * f.wf.nBlockAlign);
        waveOutPrepareHeader(out, &headers[i], sizeof headers[i]);
    }
    const double total = double(in.info.frames) / rate;
    bool ended = false;
    MMRESULT failure = MMSYSERR_NOERROR;
    for (;;) {
        bool busy = false;
        for (unsigned i = 0; i < kBuffers; ++i) {
            WAVEHDR& h = headers[i];
            if (!(h.dwFlags & WHDR_INQUEUE) && !ended && !failure) {
                sf_count_t n = sf_readf_short(in.file, data[i].data(), static_cast<sf_count_t>(frames));
                if (n <= 0) {
                    ended = true;
                } else {
                    h.dwBufferLength = static_cast<DWORD>(n) * f.wf.nBlockAlign;
                    failure = waveOutWrite(out, &h, sizeof h);
                }
            }
            busy = busy || (h.dwFlags & WHDR_INQUEUE);
        }
        MMTIME t{};
        t.wType = TIME_MS;
        waveOutGetPosition(out, &t, sizeof t);
        std::printf("\rplaying %s: %6.2f / %.2f s", c.file.c_str(), t.u.ms / 1000.0, total);
        std::fflush(stdout);
        if (!busy) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("\n");
    waveOutReset(out);
    for (WAVEHDR& h : headers) waveOutUnprepareHeader(out, &h, sizeof h);
    waveOutClose(out);
    return failure ? Fail("playing " + c.file, failure, false) : 0;
}

}  // namespace zq::zqwave
