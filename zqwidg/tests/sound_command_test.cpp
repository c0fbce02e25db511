// The library's extra command: "Sound Settings..." in the window's menu once, gone again
// with WidgReleaseWindow, and the desktop's sound settings program started without a shell.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testsupport/temp_root.h"
#include "widg_fixture.h"
#include "zqwidg/sound_command.h"

namespace zq::widg::test {
namespace {

class SoundCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        bin_ = root_.dir() + "/bin";
        std::filesystem::create_directories(bin_);
        setenv("PATH", bin_.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    // A stand-in program that writes its arguments into a file.
    std::string FakeProgram(const std::string& name) {
        const std::string path = bin_ + "/" + name;
        const std::string marker = root_.dir() + "/" + name + ".ran";
        std::ofstream(path) << "#!/bin/sh\necho \"$@\" > '" << marker << "'\n";
        chmod(path.c_str(), 0755);
        return marker;
    }
    static bool WaitForFile(const std::string& path) {
        for (int i = 0; i < 300; ++i) {
            if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    zq::test::TempRoot root_;
    std::string savedPath_, bin_;
};

TEST_F(SoundCommandTest, TheFirstProgramOfTheListOnThePathIsChosen) {
    EXPECT_TRUE(FindSoundSettingsProgram().empty());
    FakeProgram("gnome-control-center");
    EXPECT_EQ(FindSoundSettingsProgram(), (std::vector<std::string>{"gnome-control-center", "sound"}));
    FakeProgram("pavucontrol");
    EXPECT_EQ(FindSoundSettingsProgram(), (std::vector<std::string>{"pavucontrol"}));
}

TEST_F(SoundCommandTest, RunningTheCommandStartsTheProgramWithItsArguments) {
    const std::string marker = FakeProgram("gnome-control-center");
    WidgRunCommand(HWND());
    ASSERT_TRUE(WaitForFile(marker));
    std::string text;
    std::getline(std::ifstream(marker), text);
    EXPECT_EQ(text, "sound");
}

TEST_F(SoundCommandTest, TheItemJoinsTheSecondPopupOnceAndLeavesWithTheWindow) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu(), option = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 600, "E&xit");
    AppendMenu(option, MF_STRING, 626, "&Full Size");
    AppendMenu(bar, MF_POPUP, static_cast<UINT>(static_cast<WORD>(file)), "&File");
    AppendMenu(bar, MF_POPUP, static_cast<UINT>(static_cast<WORD>(option)), "&Option");
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZQ:WidgMenuTest";
    RegisterClass(&wc);
    const HWND window = CreateWindow("ZQ:WidgMenuTest", "Unit", WS_CAPTION | WS_SYSMENU, 0, 0, 300, 200, HWND(), bar,
                                     HINSTANCE(), nullptr);
    ASSERT_TRUE(WidgInstallCommand(window, WIDG_COMMAND));
    ASSERT_TRUE(WidgInstallCommand(window, WIDG_COMMAND)) << "again, harmlessly";
    ASSERT_EQ(GetMenuItemCount(option), 3);
    EXPECT_EQ(GetMenuItemID(option, 1), 0u) << "a separator before it";
    EXPECT_EQ(GetMenuItemID(option, 2), static_cast<UINT>(WIDG_COMMAND));
    char text[64] = "";
    GetMenuString(option, WIDG_COMMAND, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Sound Se&ttings...");
    EXPECT_EQ(GetMenuItemCount(file), 1);

    WidgReleaseWindow(window);
    EXPECT_EQ(GetMenuItemCount(option), 1);
    WidgReleaseWindow(window);  // nothing left to end
    DestroyWindow(window);

    // A window without a menu bar (a docked unit) gets nothing.
    const HWND bare = CreateWindow("ZQ:WidgMenuTest", "Bare", WS_CAPTION, 0, 0, 100, 100, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
    EXPECT_FALSE(WidgInstallCommand(bare, WIDG_COMMAND));
    DestroyWindow(bare);
}

TEST(HotKeysHeadless, WithoutADisplayNoKeyIsHad) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZQ:WidgHotKeyTest";
    RegisterClass(&wc);
    const HWND window = CreateWindow("ZQ:WidgHotKeyTest", "Mixer", WS_CAPTION, 0, 0, 100, 100, HWND(), HMENU(),
                                     HINSTANCE(), nullptr);
    const UINT keys[3] = {VK_UP, VK_DOWN, 'M'};
    EXPECT_EQ(WidgSetHotKeys(window, HOTKEY_PRESSED, 3, keys), 0);
    WidgClearHotKeys(window);  // harmless with none set
    DestroyWindow(window);
}

}  // namespace
}  // namespace zq::widg::test
