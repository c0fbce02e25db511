// sndPlaySound through the null device: files by DOS and native path, WIN.INI [sounds]
// names and the default sound, memory images, asynchronous play, stop, loop, and what
// it returns when nothing can be played.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "kernel/dospath.h"
#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

using Clock = std::chrono::steady_clock;

class SoundTest : public NullDeviceTest {
protected:
    void TearDown() override { sndPlaySound(nullptr, 0); }

    // A wave file in the Windows directory (C:\WINDOWS\NAME); returns its DOS path.
    std::string WindowsFile(const std::string& name, const std::vector<uint8_t>& samples, unsigned rate = 11025) {
        std::string dir = kernel::WindowsDirectoryNative();
        WriteWav(dir + "/" + name, rate, 1, 16, samples);
        return kernel::WindowsDirectory() + "\\" + name;
    }
    // Waits (bounded) until the null device's file holds that many bytes: it is complete
    // once the sound's device was closed.
    bool WaitForPlayed(size_t bytes) {
        std::vector<uint8_t> played;
        return MessageWindow::PumpUntil([&] { return Played(played) && played.size() >= bytes; });
    }
    bool Played(std::vector<uint8_t>& bytes) {
        WavContents c;
        if (!ReadWav(OutputPath(), c)) return false;
        bytes = c.bytes;
        return true;
    }
    static std::vector<uint8_t> Tone(double seconds, double hz = 440) { return Sine(11025, 1, 16, hz, seconds); }
};

TEST_F(SoundTest, SyncPlaysAFileByItsDosPathToTheEnd) {
    std::vector<uint8_t> tone = Tone(0.15);
    std::string path = WindowsFile("DING.WAV", tone);
    auto start = Clock::now();
    ASSERT_TRUE(sndPlaySound(path.c_str(), SND_SYNC));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 0.14);
    std::vector<uint8_t> played;
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == tone);
}

TEST_F(SoundTest, NamesAreFoundInWinIniOrAsFilesInTheWindowsDirectory) {
    std::vector<uint8_t> chimes = Tone(0.05, 880), tada = Tone(0.05, 660);
    WindowsFile("CHIMES.WAV", chimes);
    WindowsFile("TADA.WAV", tada);
    ASSERT_TRUE(WriteProfileString("sounds", "SystemAsterisk", "chimes.wav,Asterisk"));
    std::vector<uint8_t> played;
    ASSERT_TRUE(sndPlaySound("SystemAsterisk", SND_SYNC | SND_NODEFAULT));
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == chimes);
    ASSERT_TRUE(sndPlaySound("tada.wav", SND_SYNC | SND_NODEFAULT));  // a bare name, found where Windows looks
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == tada);
    // A native path too.
    ASSERT_TRUE(sndPlaySound((kernel::WindowsDirectoryNative() + "/CHIMES.WAV").c_str(), SND_SYNC));
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == chimes);
}

TEST_F(SoundTest, MissingSoundPlaysTheDefaultUnlessToldNot) {
    EXPECT_FALSE(sndPlaySound("C:\\NOSUCH.WAV", SND_SYNC)) << "no default sound is set";
    EXPECT_FALSE(sndPlaySound("C:\\NOSUCH.WAV", SND_ASYNC | SND_NODEFAULT));
    std::vector<uint8_t> played;
    EXPECT_FALSE(Played(played)) << "nothing was opened";

    std::vector<uint8_t> ding = Tone(0.05, 1000);
    WindowsFile("DING.WAV", ding);
    ASSERT_TRUE(WriteProfileString("sounds", "SystemDefault", "ding.wav,Default Beep"));
    EXPECT_FALSE(sndPlaySound("C:\\NOSUCH.WAV", SND_SYNC | SND_NODEFAULT));
    EXPECT_TRUE(sndPlaySound("C:\\NOSUCH.WAV", SND_SYNC));
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == ding);
    // A file that is no sound is treated as a missing one.
    std::ofstream(root.root() + "/NOTWAVE.WAV") << "this is text, not a sound";
    std::remove(OutputPath().c_str());
    EXPECT_FALSE(sndPlaySound("C:\\NOTWAVE.WAV", SND_SYNC | SND_NODEFAULT));
    EXPECT_TRUE(sndPlaySound("C:\\NOTWAVE.WAV", SND_SYNC));
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == ding);
}

TEST_F(SoundTest, NothingPlaysWhenTheDeviceCannotOpen) {
    std::string path = WindowsFile("DING.WAV", Tone(0.05));
    env.Set("ZQ_NULL_OUTPUT", root.dir() + "/no/such/dir/out.wav");
    EXPECT_FALSE(sndPlaySound(path.c_str(), SND_SYNC));
    EXPECT_FALSE(sndPlaySound(path.c_str(), SND_ASYNC));
}

TEST_F(SoundTest, AsyncReturnsAtOnceAndNullStopsTheSound) {
    std::string path = WindowsFile("LONG.WAV", Tone(2.0));
    auto start = Clock::now();
    ASSERT_TRUE(sndPlaySound(path.c_str(), SND_ASYNC));
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(sndPlaySound(path.c_str(), SND_ASYNC | SND_NOSTOP)) << "a sound is playing";
    ASSERT_TRUE(sndPlaySound(nullptr, SND_ASYNC));
    std::vector<uint8_t> played;
    ASSERT_TRUE(Played(played));
    EXPECT_GT(played.size(), 0u);
    EXPECT_LT(played.size(), 11025u * 2 / 2) << "it went on after the stop";
}

TEST_F(SoundTest, ANewSoundReplacesTheOneThatPlays) {
    std::string first = WindowsFile("FIRST.WAV", Tone(2.0, 300));
    std::vector<uint8_t> second = Tone(0.05, 900);
    std::string path = WindowsFile("SECOND.WAV", second);
    ASSERT_TRUE(sndPlaySound(first.c_str(), SND_ASYNC));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(sndPlaySound(path.c_str(), SND_SYNC));
    std::vector<uint8_t> played;
    ASSERT_TRUE(Played(played));  // one file per open: the second sound's
    EXPECT_TRUE(played == second);
}

TEST_F(SoundTest, LoopRepeatsUntilStopped) {
    std::vector<uint8_t> tone = Tone(0.05, 500);
    std::string path = WindowsFile("LOOP.WAV", tone);
    ASSERT_TRUE(sndPlaySound(path.c_str(), SND_ASYNC | SND_LOOP));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(sndPlaySound(nullptr, 0));
    std::vector<uint8_t> played;
    ASSERT_TRUE(Played(played));
    ASSERT_GE(played.size(), tone.size() * 3);
    for (size_t i = 0; i + tone.size() <= played.size(); i += tone.size())
        ASSERT_TRUE(std::equal(tone.begin(), tone.end(), played.begin() + i)) << "repeat at byte " << i;
}

TEST_F(SoundTest, MemoryImagePlaysFromABlockThatIsFreedAfterwards) {
    std::vector<uint8_t> tone = Tone(0.05, 750);
    WriteWav(Path("image.wav"), 11025, 1, 16, tone);
    std::ifstream in(Path("image.wav"), std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), {});
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(image.size()));
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, image.data(), image.size());
    ASSERT_TRUE(sndPlaySound(p, SND_ASYNC | SND_MEMORY | SND_NODEFAULT));
    GlobalUnlock(block);
    GlobalFree(block);  // the sound keeps a copy of its own
    ASSERT_TRUE(WaitForPlayed(tone.size()));
    std::vector<uint8_t> played;
    ASSERT_TRUE(Played(played));
    EXPECT_TRUE(played == tone);

    const char bogus[] = "RIFF\x04\0\0\0WAVEjunk";
    EXPECT_FALSE(sndPlaySound(bogus, SND_SYNC | SND_MEMORY | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound("not a riff", SND_SYNC | SND_MEMORY | SND_NODEFAULT));
}

// Files the devices cannot take as they are: float samples at 96 kHz in stereo come out
// as 16-bit at the devices' highest rate, same pitch and length.
TEST_F(SoundTest, OtherFormatsAreConverted) {
    const std::string path = Path("float96.wav");
    SF_INFO info{};
    info.samplerate = 96000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples;
    for (int i = 0; i < 9600; ++i) samples.insert(samples.end(), 2, static_cast<float>(0.5 * std::sin(2 * M_PI * 1000 * i / 96000.0)));
    sf_writef_float(file, samples.data(), 9600);
    sf_close(file);
    ASSERT_TRUE(sndPlaySound(path.c_str(), SND_SYNC | SND_NODEFAULT));
    WavContents c;
    ASSERT_TRUE(ReadWav(OutputPath(), c));
    EXPECT_EQ(c.rate, 48000u);
    EXPECT_EQ(c.channels, 2u);
    EXPECT_NEAR(c.bytes.size() / 4.0, 4800, 60);
    int crossings = 0;
    for (size_t i = 4; i + 4 <= c.bytes.size(); i += 4) {
        auto a = static_cast<int16_t>(c.bytes[i - 4] | (c.bytes[i - 3] << 8));
        auto b = static_cast<int16_t>(c.bytes[i] | (c.bytes[i + 1] << 8));
        crossings += (a < 0) != (b < 0);
    }
    EXPECT_NEAR(crossings / 2.0 / 0.1, 1000, 30);
}

}  // namespace
}  // namespace zq::mm::test
