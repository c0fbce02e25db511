// Which devices the wave functions list, from the settings and their environment
// variables.
#include <gtest/gtest.h>

#include <fstream>

#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

class DeviceListTest : public testing::Test {
protected:
    std::string OutputName(UINT id) {
        WAVEOUTCAPS caps{};
        return waveOutGetDevCaps(id, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.szPname : "";
    }
    void WriteSettings(const std::string& text) {
        std::ofstream(root.settingsFile()) << text;
        kernel::ReloadPathConfiguration();
        ReloadAudioConfiguration();
    }
    zq::test::TempRoot root;
    AudioEnvironment env;
};

TEST_F(DeviceListTest, WithoutAWorkingAlsaDeviceOnlyTheNullDeviceIsListed) {
    env.Unset("ZQ_AUDIO_BACKEND");
    env.Set("ZQ_ALSA_DEVICE", "zq_no_such_pcm");
    for (const char* backend : {"auto", "alsa", "null"}) {
        env.Set("ZQ_AUDIO_BACKEND", backend);
        EXPECT_EQ(waveOutGetNumDevs(), 1u) << backend;
        EXPECT_EQ(waveInGetNumDevs(), 1u) << backend;
        EXPECT_EQ(OutputName(0), "Null sound device") << backend;
    }
}

TEST_F(DeviceListTest, SettingsFileChoosesAndTheEnvironmentOverrides) {
    env.Unset("ZQ_AUDIO_BACKEND");
    env.Unset("ZQ_ALSA_DEVICE");
    env.Unset("ZQ_NULL_OUTPUT");
    // ALSA's "null" device always opens: with it the list has two devices.
    WriteSettings("[audio]\nBackend=alsa\nAlsaDevice=null\nNullOutput=" + root.dir() + "/from-ini.wav\n");
    EXPECT_EQ(waveOutGetNumDevs(), 2u);
    EXPECT_EQ(OutputName(0), "Default sound device");
    EXPECT_EQ(OutputName(1), "Null sound device");
    env.Set("ZQ_AUDIO_BACKEND", "null");
    EXPECT_EQ(waveOutGetNumDevs(), 1u);

    // The null device's file comes from the settings too.
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    std::vector<uint8_t> data = Ramp(1, 8, 80);
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(data.data());
    h.dwBufferLength = static_cast<DWORD>(data.size());
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_TRUE(PlayAndWait(out, h));
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    WavContents c;
    ASSERT_TRUE(ReadWav(root.dir() + "/from-ini.wav", c));
    EXPECT_TRUE(c.bytes == data);
}

TEST_F(DeviceListTest, AnOutputFileThatCannotBeMadeFailsTheOpen) {
    env.Set("ZQ_AUDIO_BACKEND", "null");
    env.Set("ZQ_NULL_OUTPUT", root.dir() + "/no/such/dir/out.wav");
    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    HWAVEOUT out{};
    EXPECT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOTENABLED);
}

}  // namespace
}  // namespace zq::mm::test
