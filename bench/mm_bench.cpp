// CPU cost of playback through the null device, per stretch of audio, against writing the
// same audio to a WAV file (what the null device does with it in the end). Times are the
// process's CPU time, audio thread included: playing is paced by the wall clock, so its
// real time says nothing. The "core" counter is the share of one core playback takes.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "mmsystem.h"
#include "ratio_report.h"

namespace {

constexpr unsigned kRate = 44100, kChannels = 2;
constexpr double kSeconds = 0.25;  // audio per iteration
constexpr size_t kFrames = static_cast<size_t>(kRate * kSeconds);

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

const std::vector<int16_t>& Audio() {
    static std::vector<int16_t> audio = [] {
        std::vector<int16_t> a(kFrames * kChannels);
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440 * static_cast<double>(i / kChannels) / kRate));
        return a;
    }();
    return audio;
}

std::string TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The reference: the same audio written to a WAV file with libsndfile.
void BM_WriteFile(benchmark::State& state) {
    const std::string path = TempFile("zq_mm_bench_ref.wav");
    for (auto _ : state) {
        double start = CpuSeconds();
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = kChannels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        sf_write_raw(f, Audio().data(), static_cast<sf_count_t>(Audio().size() * 2));
        sf_close(f);
        state.SetIterationTime(CpuSeconds() - start);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteFile)->Name("write file")->UseManualTime();

// One open, four buffers, played to the end and closed.
void Play(benchmark::State& state, bool toFile) {
    const std::string path = TempFile("zq_mm_bench_play.wav");
    setenv("ZQ_AUDIO_BACKEND", "null", 1);
    if (toFile)
        setenv("ZQ_NULL_OUTPUT", path.c_str(), 1);
    else
        unsetenv("ZQ_NULL_OUTPUT");
    PCMWAVEFORMAT f{};
    f.wf.wFormatTag = WAVE_FORMAT_PCM;
    f.wf.nChannels = kChannels;
    f.wf.nSamplesPerSec = kRate;
    f.wf.nBlockAlign = kChannels * 2;
    f.wf.nAvgBytesPerSec = kRate * kChannels * 2;
    f.wBitsPerSample = 16;
    double cpu = 0;
    for (auto _ : state) {
        double start = CpuSeconds();
        HWAVEOUT out{};
        if (waveOutOpen(&out, WAVE_MAPPER, &f.wf, DWORD_PTR(0), 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
            state.SkipWithError("no null device");
            return;
        }
        WAVEHDR h[4]{};
        for (size_t i = 0; i < 4; ++i) {
            h[i].lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(Audio().data() + i * Audio().size() / 4));
            h[i].dwBufferLength = static_cast<DWORD>(Audio().size() / 4 * 2);
            waveOutPrepareHeader(out, &h[i], sizeof h[i]);
            waveOutWrite(out, &h[i], sizeof h[i]);
        }
        // The program's side as a window program has it: it looks now and then.
        while (!(h[3].dwFlags & WHDR_DONE)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (WAVEHDR& x : h) waveOutUnprepareHeader(out, &x, sizeof x);
        waveOutClose(out);
        double used = CpuSeconds() - start;
        cpu += used;
        state.SetIterationTime(used);
    }
    state.counters["core"] = benchmark::Counter(cpu / (kSeconds * state.iterations()));
    std::filesystem::remove(path);
}

void BM_PlayDiscard(benchmark::State& state) { Play(state, false); }
void BM_PlayToFile(benchmark::State& state) { Play(state, true); }
BENCHMARK(BM_PlayDiscard)->Name("play null device")->UseManualTime()->Iterations(4);
BENCHMARK(BM_PlayToFile)->Name("play null device to file")->UseManualTime()->Iterations(4);

}  // namespace

int main(int argc, char** argv) { return zq::bench::RunWithRatios(argc, argv, "write file/manual_time"); }
