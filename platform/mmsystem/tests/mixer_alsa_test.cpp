// The ALSA mixer backend against a private PulseAudio server reached through ALSA's pulse
// plugin: the sink's volume is the master volume, in both directions, with notifications
// for changes made outside the suite (pactl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "audio_sound_server.h"
#include "mixer_test_support.h"
#include "mmsystem/mixer_backends.h"

namespace zq::mm::test {
namespace {

class MixerAlsaTest : public SoundServerTest {
protected:
    void SetUp() override {
        SoundServerTest::SetUp();
        if (IsSkipped()) return;
        env.Set("ZQ_MIXER_BACKEND", "alsa");
        env.Set("ZQ_AUDIO_BACKEND", "alsa");
        env.Unset("ZQ_ALSA_MIXER");
        ReloadMixerConfiguration();
        ASSERT_EQ(mixerGetNumDevs(), 1u);
        ASSERT_EQ(mixerOpen(&mixer, 0, (DWORD_PTR)(WORD)window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    }
    void TearDown() override {
        if (mixer) mixerClose(mixer);
        ReloadMixerConfiguration();
        SoundServerTest::TearDown();
    }

    // The sink's raw volume per channel (65536 = 100%) and its mute, as pactl reports them.
    std::vector<long> SinkVolume() {
        std::string out;
        EXPECT_EQ(RunProgram({ProgramOnPath("pactl"), "get-sink-volume", SoundServer::kSink}, &out), 0) << out;
        std::vector<long> raw;
        static const std::regex kChannel(": (\\d+) /");
        for (std::sregex_iterator it(out.begin(), out.end(), kChannel), end; it != end; ++it)
            raw.push_back(std::stol((*it)[1]));
        return raw;
    }
    bool SinkMuted() {
        std::string out;
        EXPECT_EQ(RunProgram({ProgramOnPath("pactl"), "get-sink-mute", SoundServer::kSink}, &out), 0) << out;
        return out.find("yes") != std::string::npos;
    }

    zq::test::TempRoot root;
    AudioEnvironment env;
    MixerWindow window;
    HMIXER mixer{};
};

TEST_F(MixerAlsaTest, TheSinkIsTheSpeakersAndItsSourceTheRecording) {
    MIXERLINE speakers = Destination(mixer, 0), recording = Destination(mixer, 1);
    EXPECT_EQ(speakers.dwComponentType, (DWORD)MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(speakers.cChannels, 2u);
    EXPECT_EQ(recording.dwComponentType, (DWORD)MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    EXPECT_NE(ControlOfType(mixer, speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME).dwControlID, 0u);
    EXPECT_NE(ControlOfType(mixer, speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE).dwControlID, 0u);
    EXPECT_NE(ControlOfType(mixer, speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_PEAKMETER).dwControlID, 0u);
    EXPECT_NE(ControlOfType(mixer, recording.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME).dwControlID, 0u);
}

TEST_F(MixerAlsaTest, TheMasterVolumeAgreesWithPactlBothWays) {
    const MIXERLINE speakers = Destination(mixer, 0);
    const MIXERCONTROL volume = ControlOfType(mixer, speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const MIXERCONTROL mute = ControlOfType(mixer, speakers.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE);

    // Written here, read by the sound server (its 100% is 65536, ours 65535).
    ASSERT_EQ(SetValues(mixer, volume, {32768, 16384}, 2), MMSYSERR_NOERROR);
    std::vector<long> raw = SinkVolume();
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_NEAR(raw[0], 32768, 1);
    EXPECT_NEAR(raw[1], 16384, 1);
    ASSERT_EQ(SetValues(mixer, mute, {1}, 1), MMSYSERR_NOERROR);
    EXPECT_TRUE(SinkMuted());
    ASSERT_EQ(SetValues(mixer, mute, {0}, 1), MMSYSERR_NOERROR);
    EXPECT_FALSE(SinkMuted());

    // Changed outside the suite: the notification comes, and the value agrees. (The
    // server's reports of the writes above come first and are let pass.)
    MessageWindow::PumpUntil([] { return false; }, 300);
    window.Clear();
    ASSERT_EQ(RunProgram({ProgramOnPath("pactl"), "set-sink-volume", SoundServer::kSink, "13107"}), 0);
    std::vector<LONG> v;
    EXPECT_TRUE(MessageWindow::PumpUntil([&] {
        v = GetValues(mixer, volume, 2);
        return window.Count(MM_MIXM_CONTROL_CHANGE, volume.dwControlID) >= 1 && std::abs(v[0] - 13107) <= 1 &&
               std::abs(v[1] - 13107) <= 1;
    })) << v[0] << "," << v[1];
    ASSERT_EQ(RunProgram({ProgramOnPath("pactl"), "set-sink-mute", SoundServer::kSink, "1"}), 0);
    EXPECT_TRUE(MessageWindow::PumpUntil([&] {
        return window.Count(MM_MIXM_CONTROL_CHANGE, mute.dwControlID) >= 1 && GetValues(mixer, mute, 1)[0] == 1;
    }));
}

TEST_F(MixerAlsaTest, TheToolListsTheAlsaMixer) {
    std::string out;
    ASSERT_EQ(RunProgram({ToolPath("zqmixer"), "list"}, &out), 0) << out;
    for (const char* line : {"mixer 0: PulseAudio (2 destinations)\n", "destination 1: Recording [line 0xFFFF0001",
                             "  control 1: Master Volume (VOLUME, 0..65535, 65535 steps) = "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_F(MixerAlsaTest, AnotherProgramSeesAChangeMadeHere) {
    BackgroundProgram watch({ToolPath("zqmixer"), "watch", "--seconds", "10"});
    ASSERT_TRUE(watch.WaitForOutput("ready\n")) << watch.output();
    const MIXERCONTROL volume = ControlOfType(mixer, Destination(mixer, 0).dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // Each channel set alone is a change of its own: the other program sees both.
    ASSERT_EQ(SetValues(mixer, volume, {30000, 20000}, 2), MMSYSERR_NOERROR);
    EXPECT_TRUE(watch.WaitForOutput("Master Volume = 30000,20000\n")) << watch.output();
}

}  // namespace
}  // namespace zq::mm::test
