// mciSendString end to end (into a scripted sink), and mciGetErrorString.
#include <set>

#include "mci_test_support.h"

namespace zq::mm::mci_test {
namespace {

class MciStringTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        sink = UseFakeSink(/*instant=*/true);
        MakeTone("my tune.wav", 8000, 1, 0.5);
    }
    // Runs a command string; its result text, or "error N".
    std::string Send(const std::string& command, HWND callback = HWND()) {
        char buffer[128];
        MCIERROR err = mciSendString(command.c_str(), buffer, sizeof buffer, callback);
        return err ? "error " + std::to_string(err) : std::string(buffer);
    }
    std::string Quoted(const std::string& name) const { return "\"" + Dos(name) + "\""; }

    std::shared_ptr<FakeSinkState> sink;
};

TEST_F(MciStringTest, ASessionOfCommands) {
    EXPECT_EQ(Send("open " + Quoted("my tune.wav") + " type waveaudio alias tune"), "1");
    EXPECT_EQ(Send("status tune mode"), "stopped");
    EXPECT_EQ(Send("status tune ready"), "true");
    EXPECT_EQ(Send("status tune time format"), "milliseconds");
    EXPECT_EQ(Send("status tune length"), "500");
    EXPECT_EQ(Send("set tune time format samples"), "");
    EXPECT_EQ(Send("status tune length"), "4000");
    EXPECT_EQ(Send("status tune time format"), "samples");
    EXPECT_EQ(Send("set tune time format ms"), "");
    EXPECT_EQ(Send("status tune format tag"), "pcm");
    EXPECT_EQ(Send("status tune channels"), "1");
    EXPECT_EQ(Send("status tune samplespersec"), "8000");
    EXPECT_EQ(Send("play tune from 100 to 200 wait"), "");
    EXPECT_EQ(sink->samples.size(), 800u);
    EXPECT_EQ(Send("status tune position"), "200");
    EXPECT_EQ(Send("seek tune to end"), "");
    EXPECT_EQ(Send("status tune position"), "500");
    EXPECT_EQ(Send("seek tune to start"), "");
    EXPECT_EQ(Send("status tune position"), "0");
    EXPECT_EQ(Send("seek tune to 321 wait"), "");
    EXPECT_EQ(Send("status tune position"), "321");
    EXPECT_EQ(Send("pause tune"), "");
    EXPECT_EQ(Send("resume tune"), "");
    EXPECT_EQ(Send("stop tune wait"), "");
    EXPECT_EQ(mciGetDeviceID("TUNE"), 1u);
    EXPECT_EQ(Send("close tune"), "");
    EXPECT_EQ(Send("status tune mode"), "error " + std::to_string(MCIERR_INVALID_DEVICE_NAME));
}

TEST_F(MciStringTest, NamesOfDevices) {
    // Without an alias the element is the name, and a second open of it is refused.
    const std::string element = Quoted("my tune.wav");
    EXPECT_EQ(Send("open " + element), "1");
    EXPECT_EQ(Send("status " + element + " length"), "500");
    EXPECT_EQ(Send("open " + element), "error " + std::to_string(MCIERR_DEVICE_OPEN));
    EXPECT_EQ(Send("open " + element + " alias second"), "2");
    EXPECT_EQ(Send("open " + element + " alias SECOND"), "error " + std::to_string(MCIERR_DUPLICATE_ALIAS));
    EXPECT_EQ(Send("open \"waveaudio!" + Dos("my tune.wav") + "\" alias third"), "3");
    EXPECT_EQ(Send("status third mode"), "stopped");
    EXPECT_EQ(Send("open waveaudio alias bare"), "error " + std::to_string(MCIERR_FILENAME_REQUIRED));
    EXPECT_EQ(Send("play nobody"), "error " + std::to_string(MCIERR_INVALID_DEVICE_NAME));
    EXPECT_EQ(Send("play all"), "error " + std::to_string(MCIERR_CANNOT_USE_ALL));
    EXPECT_EQ(Send("close all"), "");
    EXPECT_EQ(Send("status second mode"), "error " + std::to_string(MCIERR_INVALID_DEVICE_NAME));
    EXPECT_EQ(Send("open " + Quoted("missing.wav") + " alias m"), "error " + std::to_string(MCIERR_FILE_NOT_FOUND));
}

TEST_F(MciStringTest, NotifyGoesToTheCallbackWindow) {
    HWND hwnd = MakeNotifyWindow();
    EXPECT_EQ(Send("open " + Quoted("my tune.wav") + " alias tune"), "1");
    EXPECT_EQ(Send("play tune notify", hwnd), "");
    ASSERT_TRUE(PumpUntil([] { return !Notifications().empty(); }));
    EXPECT_EQ(Notifications()[0].flag, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Notifications()[0].device, 1u);
    DestroyWindow(hwnd);
}

TEST_F(MciStringTest, TheResultIsCutToTheBuffer) {
    ASSERT_EQ(Send("open " + Quoted("my tune.wav") + " alias tune"), "1");
    char small[3] = {'x', 'x', 'x'};
    EXPECT_EQ(mciSendString("status tune length", small, sizeof small, HWND()), MCIERR_PARAM_OVERFLOW);
    EXPECT_STREQ(small, "50");
    char exact[4];
    EXPECT_EQ(mciSendString("status tune length", exact, sizeof exact, HWND()), 0u);
    EXPECT_STREQ(exact, "500");
    EXPECT_EQ(mciSendString("status tune length", nullptr, 0, HWND()), 0u);  // no result wanted
    char cleared[8] = "junk";
    EXPECT_EQ(mciSendString("status tune colour", cleared, sizeof cleared, HWND()), MCIERR_UNRECOGNIZED_KEYWORD);
    EXPECT_STREQ(cleared, "");
    EXPECT_EQ(mciSendString(nullptr, cleared, sizeof cleared, HWND()), MCIERR_MISSING_COMMAND_STRING);
}

TEST(MciErrorString, EveryCodeHasItsOwnText) {
    std::set<std::string> texts;
    int known = 0;
    for (DWORD code = MCIERR_BASE; code < MCIERR_CUSTOM_DRIVER_BASE; ++code) {
        char text[256];
        if (!mciGetErrorString(code, text, sizeof text)) {
            EXPECT_STREQ(text, "") << code;
            continue;
        }
        ++known;
        EXPECT_GT(strlen(text), 10u) << code;
        texts.insert(text);
    }
    EXPECT_GE(known, 70);
    EXPECT_GE(texts.size(), size_t(known - 4));  // a few close cousins share their words

    char small[12];
    EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, small, sizeof small));
    EXPECT_EQ(strlen(small), sizeof small - 1);
    EXPECT_FALSE(mciGetErrorString(12345, small, sizeof small));
    EXPECT_FALSE(mciGetErrorString(MCIERR_BASE + 2, small, sizeof small));
    EXPECT_TRUE(mciGetErrorString(0, small, sizeof small));
}

TEST(MciExports, MmsystemHandsThemOut) {
    HMODULE mmsystem = GetModuleHandle("MMSYSTEM");
    ASSERT_TRUE(mmsystem);
    using SendString = MCIERROR (*)(LPCSTR, LPSTR, UINT, HWND);
    auto send = reinterpret_cast<SendString>(GetProcAddress(mmsystem, "mciSendString"));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send("play nothing", nullptr, 0, HWND()), MCIERR_INVALID_DEVICE_NAME);
    for (const char* name : {"mciSendCommand", "mciGetErrorString", "mciGetDeviceID"})
        EXPECT_NE(GetProcAddress(mmsystem, name), nullptr) << name;
}

}  // namespace
}  // namespace zq::mm::mci_test
