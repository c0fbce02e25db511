// The sound libraries are opened by the work that needs them, not when a program starts;
// and on a machine without one of them a program goes on without that part: no ALSA
// devices (the null device and the virtual mixer stand in, as on a machine without a
// card), no sound files, no rate conversion, no synthesizer. A missing library is played
// by an empty library linked under its soname in a folder LD_LIBRARY_PATH names first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio_sound_server.h"
#include "midi_test_support.h"
#include "mmsystem.h"
#include "mmsystem/audio_convert.h"
#include "mmsystem/midi_synth_fluid.h"
#include "testsupport/temp_root.h"
#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

std::string Program(const char* name) {
    const char* dir = std::getenv("ZQ_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

bool Mapped(const char* soname) {
    std::ifstream maps("/proc/self/maps");
    const std::string file = std::string("/") + soname;
    for (std::string line; std::getline(maps, line);)
        if (line.find(file) != std::string::npos) return true;
    return false;
}

// This program links libsndfile itself (its helpers write sound files); the other three
// are the platform's alone. Ends the process: 0 when each library was opened by its own
// work and not before.
[[noreturn]] void DoEachWorkAndExit() {
    struct Step {
        const char* soname;
        std::function<void()> work;
    };
    const Step steps[] = {
        {ZQ_ALSA_SONAME, [] { waveOutGetNumDevs(); }},
        {ZQ_SAMPLERATE_SONAME, [] { PcmConverter converter(22050, 1, {44100, 1, 16}); }},
        {ZQ_FLUIDSYNTH_SONAME,
         [] {
             FluidSynthCore core;
             core.Load(SoundFontPath());
         }},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (size_t k = i; k < std::size(steps); ++k)
            if (Mapped(steps[k].soname)) {
                std::fprintf(stderr, "%s is open before its work\n", steps[k].soname);
                std::_Exit(1);
            }
        steps[i].work();
        if (!Mapped(steps[i].soname)) {
            std::fprintf(stderr, "%s is not open after its work\n", steps[i].soname);
            std::_Exit(1);
        }
    }
    std::_Exit(0);
}

TEST(SoundLibrariesDeathTest, AreOpenedByTheFirstWorkThatNeedsThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing opened before
    zq::test::TempRoot root;
    AudioEnvironment env;
    env.Set("ZQ_AUDIO_BACKEND", "auto");
    EXPECT_EXIT(DoEachWorkAndExit(), testing::ExitedWithCode(0), "");
}

struct Run {
    const char* what;
    std::vector<const char*> missing;  // sonames
    std::vector<std::string> argv;
    int status;
    std::string says;
};

// Runs each program with its libraries replaced by the empty one. A call that reached a
// missing library would end the program with a signal (status -1).
void RunWithout(const std::string& dir, const std::vector<Run>& runs) {
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        const std::string libs = dir + "/without-" + std::to_string(i);
        std::filesystem::create_directories(libs);
        for (const char* soname : r.missing) std::filesystem::create_symlink(ZQ_EMPTY_LIBRARY, libs + "/" + soname);
        AudioEnvironment env;
        env.Set("LD_LIBRARY_PATH", libs);
        std::string out;
        EXPECT_EQ(RunProgram(r.argv, &out), r.status) << r.what << ":\n" << out;
        EXPECT_NE(out.find(r.says), std::string::npos) << r.what << ":\n" << out;
    }
}

class MissingSoundLibraryTest : public NullDeviceTest {};

TEST_F(MissingSoundLibraryTest, FilesRatesAndTheSynthesizerFailAsTheyDoWhenTheyCannotWork) {
    WriteWav(Path("tone.wav"), 22050, 1, 16, Sine(22050, 1, 16, 440, 0.5));
    midi_test::Track song;
    song.NoteOn(0, 0, 60).NoteOff(96, 0, 60).End(0);
    const midi_test::Bytes smf = midi_test::Smf(0, 120, {song});
    std::ofstream(Path("song.mid"), std::ios::binary).write(reinterpret_cast<const char*>(smf.data()), smf.size());
    UseInput(Path("tone.wav"));

    RunWithout(root.dir(), {
        {"a sound file", {ZQ_SNDFILE_SONAME}, {Program("mci"), "open " + Path("tone.wav") + " alias t"}, 1,
         "The file could not be read"},
        {"the synthesizer", {ZQ_FLUIDSYNTH_SONAME}, {Program("zqmidi"), "play", Path("song.mid"), "--for", "300"}, 1,
         "names an output that is not installed"},
        // Recording at another rate than the input file's: the converter has nothing to
        // give, and the recording is silence.
        {"a rate conversion", {ZQ_SAMPLERATE_SONAME},
         {Program("zqwave"), "record", Path("rec.wav"), "0.2", "--rate", "8000"}, 0, "0.20 / 0.20 s"},
    });
}

class MissingAlsaTest : public SoundServerTest {
protected:
    zq::test::TempRoot root;
    AudioEnvironment env;
};

// With a sound server ALSA has a device and a mixer; without libasound they are the null
// device and the virtual mixer. (The sequencer has no ports here either way.)
TEST_F(MissingAlsaTest, TheNullDeviceAndTheVirtualMixerStandIn) {
    env.Set("ZQ_AUDIO_BACKEND", "auto");
    env.Set("ZQ_ALSA_DEVICE", "default");
    env.Set("ZQ_MIXER_BACKEND", "auto");
    env.Unset("ZQ_ALSA_MIXER");
    RunWithout(root.dir(), {
        {"the wave devices", {ZQ_ALSA_SONAME}, {Program("zqwave"), "devices"}, 0,
         "output devices: 1\n  0: Null sound device"},
        {"the mixer", {ZQ_ALSA_SONAME}, {Program("zqmixer"), "list"}, 0, "mixer 0: Virtual Mixer"},
        {"the MIDI ports", {ZQ_ALSA_SONAME}, {Program("zqmidi"), "devices"}, 0, "MIDI outputs: 0 and the mapper"},
    });
}

}  // namespace
}  // namespace zq::mm::test
