// The waveaudio device's sink over the platform's wave output: WAVE_MAPPER, no callback.
// Blocks are polled: waveOutUnprepareHeader succeeds once the device is done with a
// block (WAVERR_STILLPLAYING before), which reads the header's state through the wave
// output's own locking rather than racing its audio thread on dwFlags.
#include <mutex>

#include "mmsystem/mci_table.h"
#include "mmsystem/mci_wave_sink.h"

namespace zq::mm {
namespace {

MCIERROR FromWaveError(MMRESULT r) {
    switch (r) {
    case MMSYSERR_NOERROR:
        return 0;
    case MMSYSERR_ALLOCATED:
        return MCIERR_WAVE_OUTPUTSINUSE;
    case WAVERR_BADFORMAT:
        return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    case MMSYSERR_NOMEM:
        return MCIERR_OUT_OF_MEMORY;
    default:
        return MCIERR_HARDWARE;
    }
}

class WaveOutSink final : public WaveSink {
public:
    ~WaveOutSink() override { Close(); }

    MCIERROR Open(unsigned rate, unsigned channels) override {
        Close();
        PCMWAVEFORMAT f{};
        f.wf.wFormatTag = WAVE_FORMAT_PCM;
        f.wf.nChannels = static_cast<WORD>(channels);
        f.wf.nSamplesPerSec = rate;
        f.wf.nBlockAlign = static_cast<WORD>(channels * 2);
        f.wf.nAvgBytesPerSec = rate * f.wf.nBlockAlign;
        f.wBitsPerSample = 16;
        HWAVEOUT h{};
        MMRESULT r = waveOutOpen(&h, WAVE_MAPPER, reinterpret_cast<LPCWAVEFORMAT>(&f), DWORD_PTR(0), 0, CALLBACK_NULL);
        if (r != MMSYSERR_NOERROR) return FromWaveError(r);
        InstallMciExitHook();
        out_ = h;
        frameBytes_ = f.wf.nBlockAlign;
        ResetCount();
        return 0;
    }

    MCIERROR Write(size_t index, const int16_t* data, size_t frames) override {
        WAVEHDR& h = headers_[index];
        if (prepared_[index]) Unprepare(index);
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(data));
        h.dwBufferLength = static_cast<DWORD>(frames * frameBytes_);
        MMRESULT r = waveOutPrepareHeader(out_, &h, sizeof h);
        if (r == MMSYSERR_NOERROR) {
            prepared_[index] = true;
            r = waveOutWrite(out_, &h, sizeof h);
        }
        return FromWaveError(r);
    }

    bool IsDone(size_t index) override { return !prepared_[index] || Unprepare(index); }

    uint64_t PlayedFrames() override {
        MMTIME t{};
        t.wType = TIME_BYTES;
        if (!out_ || waveOutGetPosition(out_, &t, sizeof t) != MMSYSERR_NOERROR) return played_;
        DWORD bytes = t.wType == TIME_BYTES ? t.u.cb : t.u.sample * frameBytes_;
        played_ += static_cast<DWORD>(bytes - lastBytes_) / frameBytes_;  // the counter may wrap
        lastBytes_ = bytes - static_cast<DWORD>(bytes - lastBytes_) % frameBytes_;
        return played_;
    }

    void Pause() override {
        if (out_) waveOutPause(out_);
    }
    void Restart() override {
        if (out_) waveOutRestart(out_);
    }

    void Reset() override {
        if (!out_) return;
        waveOutReset(out_);
        for (size_t i = 0; i < kWaveSinkBlocks; ++i)
            if (prepared_[i]) Unprepare(i);
        ResetCount();
    }

    void Close() override {
        if (!out_) return;
        Reset();
        waveOutClose(out_);
        out_ = HWAVEOUT();
    }

private:
    bool Unprepare(size_t index) {
        if (waveOutUnprepareHeader(out_, &headers_[index], sizeof headers_[index]) != MMSYSERR_NOERROR) return false;
        prepared_[index] = false;
        return true;
    }
    void ResetCount() {
        played_ = 0;
        lastBytes_ = 0;
    }

    HWAVEOUT out_{};
    unsigned frameBytes_ = 4;
    WAVEHDR headers_[kWaveSinkBlocks]{};
    bool prepared_[kWaveSinkBlocks]{};
    uint64_t played_ = 0;
    DWORD lastBytes_ = 0;
};

std::mutex g_factoryMutex;
WaveSinkFactory& Factory() {
    static WaveSinkFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<WaveSink> MakeWaveSink() {
    std::lock_guard lock(g_factoryMutex);
    if (Factory()) return Factory()();
    return std::make_unique<WaveOutSink>();
}

void SetWaveSinkFactory(WaveSinkFactory factory) {
    std::lock_guard lock(g_factoryMutex);
    Factory() = std::move(factory);
}

}  // namespace zq::mm
