// The virtual mixer shared by the programs of the suite: a change made in one program
// reaches the others as a notification at once, and what one program plays shows in
// another's peak meter (through zqmixer and zqwave, separate processes).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mixer_test_support.h"

namespace zq::mm::test {
namespace {

using Clock = std::chrono::steady_clock;

class MixerProcessesTest : public VirtualMixerTest {
protected:
    void SetUp() override { ASSERT_EQ(mixerOpen(&mixer, 0, (DWORD_PTR)(WORD)window.hwnd(), 0, CALLBACK_WINDOW), 0u); }
    void TearDown() override { mixerClose(mixer); }
    MixerWindow window;
    HMIXER mixer;
};

TEST_F(MixerProcessesTest, TheToolListsTheCardAndRefusesWhatItCannotDo) {
    std::string out;
    ASSERT_EQ(RunProgram({ToolPath("zqmixer"), "list"}, &out), 0) << out;
    for (const char* line : {"mixer 0: Virtual Mixer (2 destinations)\n",
                             "destination 0: Speakers [line 0xFFFF0000, speakers, 2 channels, 6 sources, active]\n",
                             "  source 4: Microphone [line 0x00040000, microphone, 1 channel]\n",
                             "Master Volume (VOLUME, 0..65535, 32 steps) = 65535,65535\n",
                             "Recording Source (MUX, uniform, items: Microphone, Line In, CD Audio, MIDI Synthesizer) "
                             "= 1,0,0,0\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(RunProgram({ToolPath("zqmixer"), "set", "Recording Source", "1,1,0,0"}, &out), 1) << out;
    EXPECT_EQ(RunProgram({ToolPath("zqmixer"), "set", "No Such Control", "1"}, &out), 1) << out;
    EXPECT_EQ(RunProgram({ToolPath("zqmixer"), "set", "Bass", "loud"}, &out), 2) << out;
    EXPECT_EQ(RunProgram({ToolPath("zqmixer"), "frobnicate"}, &out), 2) << out;
}

TEST_F(MixerProcessesTest, AValueAnotherProgramWritesArrivesHere) {
    const MIXERCONTROL volume = ControlNamed(mixer, "Wave Output Volume");
    std::string out;
    const auto start = Clock::now();
    ASSERT_EQ(RunProgram({ToolPath("zqmixer"), "set", "Wave Output Volume", "1000,2000"}, &out), 0) << out;
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_CONTROL_CHANGE, volume.dwControlID) == 1; }));
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0) << "at once";
    EXPECT_EQ(window.notes()[0].wParam, static_cast<WPARAM>(mixer));
    EXPECT_EQ(GetValues(mixer, volume, 2), (std::vector<LONG>{1000, 2000}));
    EXPECT_EQ(window.notes().size(), 1u) << "only the control that changed";
}

TEST_F(MixerProcessesTest, AValueWrittenHereArrivesInAnotherProgram) {
    BackgroundProgram watch({ToolPath("zqmixer"), "watch", "--count", "2", "--seconds", "10"});
    ASSERT_TRUE(watch.WaitForOutput("ready\n")) << watch.output();
    const MIXERCONTROL mux = ControlNamed(mixer, "Recording Source");
    const MIXERCONTROL loudness = ControlNamed(mixer, "Loudness");
    ASSERT_EQ(SetValues(mixer, mux, {0, 1, 0, 0}, 1), MMSYSERR_NOERROR);
    ASSERT_EQ(SetValues(mixer, loudness, {1}, 1), MMSYSERR_NOERROR);
    ASSERT_EQ(watch.Wait(), 0) << watch.output();
    EXPECT_NE(watch.output().find("control " + std::to_string(mux.dwControlID) + " Recording Source = 0,1,0,0\n"),
              std::string::npos)
        << watch.output();
    EXPECT_NE(watch.output().find("control " + std::to_string(loudness.dwControlID) + " Loudness = 1\n"),
              std::string::npos)
        << watch.output();
    // The other program read the value of its own copy: it agrees with this one's.
    std::string out;
    ASSERT_EQ(RunProgram({ToolPath("zqmixer"), "get", "Loudness"}, &out), 0);
    EXPECT_EQ(out, "1\n");
}

TEST_F(MixerProcessesTest, WhatAnotherProgramPlaysShowsInThePeakMeterHere) {
    WriteWav(Path("tone.wav"), 22050, 1, 16, Sine(22050, 1, 16, 440, 1.0, 0.25));
    const MIXERLINE wave = Source(mixer, 0, 0);
    const MIXERCONTROL meter = ControlNamed(mixer, "Master Peak Meter");
    BackgroundProgram player({ToolPath("zqwave"), "play", Path("tone.wav")});
    ASSERT_TRUE(player.started());
    // The player's stream opens: the wave line carries a signal, and the meter shows it.
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_LINE_CHANGE, wave.dwLineID) >= 1; }));
    EXPECT_TRUE(Source(mixer, 0, 0).fdwLine & MIXERLINE_LINEF_ACTIVE);
    LONG loudest = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline && loudest < 8000) {
        loudest = std::max(loudest, GetValues(mixer, meter, 1)[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NEAR(loudest, 8192, 150);
    ASSERT_EQ(player.Wait(), 0) << player.output();
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_LINE_CHANGE, wave.dwLineID) >= 2; }));
    EXPECT_FALSE(Source(mixer, 0, 0).fdwLine & MIXERLINE_LINEF_ACTIVE);
}

}  // namespace
}  // namespace zq::mm::test
