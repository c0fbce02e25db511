// Binding the mixer services by name, as the System Mixer does: from MMSYSTEM, or from a
// test's own "MSMIXMGR" serving a scripted device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kernel/module.h"
#include "mixer_test_support.h"
#include "mmsystem/mixer_backends.h"
#include "mmsystem/mixer_module.h"
#include "mmsystem/mixer_scripted.h"
#include "mmsystem/mixer_settings.h"

namespace zq::mm::test {
namespace {

const char* const kServices[] = {"mixerGetNumDevs",  "mixerGetDevCaps",      "mixerGetID",
                                 "mixerOpen",        "mixerClose",           "mixerMessage",
                                 "mixerGetLineInfo", "mixerGetLineControls", "mixerGetControlDetails",
                                 "mixerSetControlDetails"};

TEST(MixerBindingTest, MmsystemExportsTheTenServices) {
    if (MixerDisabledByEnvironment()) GTEST_SKIP() << "this program started without a mixer";
    HMODULE mmsystem = GetModuleHandle("MMSYSTEM");
    ASSERT_TRUE(mmsystem);
    for (const char* name : kServices) EXPECT_NE(GetProcAddress(mmsystem, name), nullptr) << name;
    EXPECT_EQ(GetProcAddress(mmsystem, "mixerGetNumDevs"), reinterpret_cast<FARPROC>(&mixerGetNumDevs));
}

// Run in a program started with ZQ_MIXER_BACKEND=none: the test runs itself so.
TEST(MixerBindingTest, WithoutAMixerMmsystemHasNoServices) {
    const char* choice = std::getenv("ZQ_MIXER_BACKEND");
    if (!choice || std::string(choice) != "none") {
        AudioEnvironment env;
        env.Set("ZQ_MIXER_BACKEND", "none");
        std::string out;
        EXPECT_EQ(RunProgram({"/proc/self/exe", "--gtest_filter=MixerBindingTest.WithoutAMixerMmsystemHasNoServices"},
                             &out),
                  0)
            << out;
        return;
    }
    HMODULE mmsystem = GetModuleHandle("MMSYSTEM");
    ASSERT_TRUE(mmsystem) << "the wave services are there";
    EXPECT_NE(GetProcAddress(mmsystem, "waveOutOpen"), nullptr);
    for (const char* name : kServices) EXPECT_EQ(GetProcAddress(mmsystem, name), nullptr) << name;
    EXPECT_EQ(mixerGetNumDevs(), 0u);
    HMIXER h;
    EXPECT_EQ(mixerOpen(&h, 0, 0, 0, CALLBACK_NULL), (MMRESULT)MMSYSERR_BADDEVICEID);
}

// A card of five destinations, one of whose lines has no mute.
MixerModel FiveDestinations() {
    MixerModelBuilder b("Scripted", 9);
    for (int d = 0; d < 5; ++d) {
        size_t dest = b.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Out", "Output " + std::to_string(d), 1);
        MixerControlDef volume;
        volume.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
        volume.name = "Volume";
        volume.maximum = 65535;
        b.AddControl(dest, volume);
    }
    return b.Build();
}

class MixerScriptedTest : public testing::Test {
protected:
    void SetUp() override {
        SetMixerBackendOverride(device);
        RegisterMixerExports("MSMIXMGR");
    }
    void TearDown() override {
        SetMixerBackendOverride(nullptr);
        kernel::UnregisterPlatformModule("MSMIXMGR");
    }
    std::shared_ptr<ScriptedMixer> device = std::make_shared<ScriptedMixer>(FiveDestinations());
};

TEST_F(MixerScriptedTest, AScriptedDeviceBehindATestsOwnModule) {
    HMODULE manager = GetModuleHandle("MSMIXMGR");
    ASSERT_TRUE(manager);
    auto getNumDevs = reinterpret_cast<UINT (*)()>(GetProcAddress(manager, "mixerGetNumDevs"));
    auto getDevCaps = reinterpret_cast<MMRESULT (*)(UINT, LPMIXERCAPS, UINT)>(GetProcAddress(manager, "mixerGetDevCaps"));
    ASSERT_TRUE(getNumDevs && getDevCaps);
    EXPECT_EQ(getNumDevs(), 1u);
    MIXERCAPS caps{};
    ASSERT_EQ(getDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(DWORD{caps.cDestinations}, 5u);  // a copy: the packed field may be misaligned

    // The device's own changes reach the opener, and the program's writes are recorded.
    MixerWindow window;
    HMIXER mixer;
    ASSERT_EQ(mixerOpen(&mixer, 0, (DWORD_PTR)(WORD)window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    MIXERCONTROL volume = ControlOfType(mixer, Destination(mixer, 4).dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME);
    EXPECT_EQ(ControlOfType(mixer, Destination(mixer, 4).dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE).dwControlID, 0u);
    device->DeviceSetsValues(volume.dwControlID, {777});
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_CONTROL_CHANGE, volume.dwControlID) == 1; }));
    EXPECT_EQ(GetValues(mixer, volume, 1), (std::vector<LONG>{777}));
    ASSERT_EQ(SetValues(mixer, volume, {888}, 1), MMSYSERR_NOERROR);
    ASSERT_EQ(device->writes().size(), 1u);
    EXPECT_EQ(device->writes()[0].second, (std::vector<LONG>{888}));
    device->DeviceReplacesModel(FiveDestinations());
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_LINE_CHANGE, Destination(mixer, 0).dwLineID) == 1; }));
    EXPECT_EQ(mixerClose(mixer), MMSYSERR_NOERROR);
}

}  // namespace
}  // namespace zq::mm::test
