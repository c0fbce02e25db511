// CPU cost of MIDI playback with the built-in synthesizer, per stretch of song, against
// rendering the same stretch with the same synthesizer and soundfont straight into memory
// (the synthesizer's own cost, with no sequencer, threads or wave output around it).
// Times are the process's CPU time, every thread included: playing is paced by the wall
// clock, so its real time says nothing. "core" is the share of one core playback takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mmsystem.h"
#include "mmsystem/midi_smf.h"
#include "mmsystem/midi_synth.h"
#include "mmsystem/midi_synth_fluid.h"
#include "ratio_report.h"

namespace {

// A real General MIDI song, from a Debian package scripts/install-deps installs.
constexpr const char* kSongGz = "/usr/share/doc/playmidi/examples/bach-invention-01.mid.gz";
constexpr uint64_t kStretchUs = 500000;  // song played per iteration
constexpr uint64_t kStartUs = 2000000;   // where the first stretch starts

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

const std::string& SongPath() {
    static const std::string path = [] {
        const std::string out = (std::filesystem::temp_directory_path() / "zq_midi_bench.mid").string();
        const std::string command = std::string("gzip -dc ") + kSongGz + " > " + out;
        return std::system(command.c_str()) == 0 ? out : std::string();
    }();
    return path;
}

// The reference: each stretch rendered in 10 ms blocks with its events applied, as the
// synthesizer's thread renders it.
void BM_Render(benchmark::State& state) {
    zq::mm::MidiSong song;
    zq::mm::FluidSynthCore core;
    if (SongPath().empty() || zq::mm::LoadSmf(SongPath(), song) || !core.Load(zq::mm::SoundFontPath())) {
        state.SkipWithError("no song or no soundfont");
        return;
    }
    constexpr size_t kBlock = zq::mm::kSynthRate / 100;
    std::vector<int16_t> frames(kBlock * 2);
    size_t next = 0;
    uint64_t at = 0;
    auto renderUntil = [&](uint64_t end) {
        for (; at < end; at += 10000) {
            for (; next < song.events.size() && song.events[next].timeUs < at + 10000; ++next)
                if (!song.events[next].IsSysex()) core.Short(song.events[next].message);
            core.Render(frames.data(), kBlock);
        }
    };
    renderUntil(kStartUs);  // where the play starts, outside the figures
    for (auto _ : state) {
        const double start = CpuSeconds();
        renderUntil(at + kStretchUs);
        state.SetIterationTime(CpuSeconds() - start);
    }
}
BENCHMARK(BM_Render)->Name("render in memory")->UseManualTime()->Iterations(8);

// The MCI sequencer playing the song through the MIDI Mapper into the null device.
void BM_Play(benchmark::State& state) {
    setenv("ZQ_AUDIO_BACKEND", "null", 1);
    unsetenv("ZQ_NULL_OUTPUT");
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = SongPath().c_str();
    if (SongPath().empty() || mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open))) {
        state.SkipWithError("the song does not open");
        return;
    }
    // A first short play loads the soundfont and opens the output, outside the figures,
    // as the reference loads its soundfont before it starts.
    MCI_PLAY_PARMS play{};
    play.dwTo = 50;
    mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_FROM | MCI_TO | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&play));
    // Then one play through the stretches, as a song plays: each iteration is the CPU the
    // process spends while the next half second of it is heard.
    play.dwFrom = kStartUs / 1000;
    play.dwTo = play.dwFrom + static_cast<DWORD>(kStretchUs / 1000 * 10);
    if (mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play))) {
        state.SkipWithError("the song does not play");
        mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        std::this_thread::sleep_for(std::chrono::microseconds(kStretchUs));
        const double used = CpuSeconds() - start;
        cpu += used;
        state.SetIterationTime(used);
    }
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
    zq::mm::WaitForSynthIdle(std::chrono::seconds(4));
    if (state.iterations() > 0)
        state.counters["core"] = benchmark::Counter(cpu / (kStretchUs / 1e6 * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_Play)->Name("play through the mapper")->UseManualTime()->Iterations(8);

}  // namespace

int main(int argc, char** argv) { return zq::bench::RunWithRatios(argc, argv, "render in memory/iterations:8/manual_time"); }
