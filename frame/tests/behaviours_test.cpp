// The common window behaviours: Full Size with its enabling and focus rules, keeping a
// window on the screen, focus memory, the menu additions and Volume Controls.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frame_fixture.h"
#include "kernel/dospath.h"

namespace zq::frame::test {
namespace {

class BehavioursTest : public FrameTest {
protected:
    static int Width(HWND hwnd) { return WindowRect(hwnd).right - WindowRect(hwnd).left; }
    static int Height(HWND hwnd) { return WindowRect(hwnd).bottom - WindowRect(hwnd).top; }
};

TEST_F(BehavioursTest, FullSizeOffLeaves352PixelsAndTakesTheFocusFromHiddenButtons) {
    const HWND main = Start(PlayerTable());
    const HWND left = GetDlgItem(main, kLeftButton), right = GetDlgItem(main, kRightButton),
               far = GetDlgItem(main, kFarButton);
    SetFocus(right);
    SendMessage(main, WM_COMMAND, IDM_FULLSIZE, 0);
    EXPECT_FALSE(g_frame.fullSize);
    EXPECT_EQ(Width(main), 352);
    EXPECT_EQ(Height(main), GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 102);
    EXPECT_TRUE(IsWindowEnabled(left));
    EXPECT_FALSE(IsWindowEnabled(right));
    EXPECT_FALSE(IsWindowEnabled(far));
    EXPECT_EQ(GetFocus(), left) << "the first enabled tab stop";
    // Back to full size: everything is there again; the focus stays where it went.
    SendMessage(main, WM_COMMAND, IDM_FULLSIZE, 0);
    EXPECT_EQ(Width(main), 632);
    EXPECT_TRUE(IsWindowEnabled(right));
    EXPECT_TRUE(IsWindowEnabled(far));
    EXPECT_EQ(GetFocus(), left);
    ZqSaveWindowAsPng(main, "frame_full_size.png");
}

TEST_F(BehavioursTest, TheRacksCommandsSetTheSizeOfADockedUnit) {
    const HWND main = Start(PlayerTable(), true);
    for (auto [command, width] : {std::pair{IDM_FULLSIZE_OFF, 352}, {IDM_FULLSIZE_ON, 632}, {IDM_FULLSIZE_OFF, 352}}) {
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
        EXPECT_EQ(Width(main), width);
        EXPECT_EQ(Height(main), 100);
    }
    EXPECT_FALSE(g_frame.fullSize);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, kRightButton)));
}

TEST_F(BehavioursTest, TheSizesOfTheTable) {
    const int caption = GetSystemMetrics(SM_CYCAPTION), menu = GetSystemMetrics(SM_CYMENU);
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
    struct Case {
        FullSizeRule rule;
        bool docked, full;
        int cx, cy;
    };
    const Case cases[] = {
        {FullSizeRule::Player, true, true, 632, 100},
        {FullSizeRule::Mixer, true, false, 352, 100},
        {FullSizeRule::Player, false, true, 632, caption + menu + 102},
        {FullSizeRule::Player, false, false, 352, caption + menu + 102},
        {FullSizeRule::Mixer, false, true, 632 + 2 * frameX - 2, 2 * frameY + caption + menu + 100},
        {FullSizeRule::Mixer, false, false, 352 + 2 * frameX - 2, 2 * frameY + caption + menu + 100},
    };
    for (const Case& c : cases) {
        const SIZE s = FullSizeWindowSize(c.rule, c.docked, c.full);
        EXPECT_EQ(s.cx, c.cx);
        EXPECT_EQ(s.cy, c.cy);
    }
}

TEST_F(BehavioursTest, AWindowIsKeptOnTheScreen) {
    const HWND main = Start(PlayerTable());
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int x, y, width, left, top;
    };
    const Case cases[] = {
        {-30, -40, 632, 0, 0},
        {screenWidth - 100, 10, 632, screenWidth - 632, 10},
        {10, screenHeight - 10, 632, 10, screenHeight - Height(main)},
        // Wider than the screen: its right edge on the screen's right edge.
        {0, 0, screenWidth + 200, -200, 0},
    };
    for (const Case& c : cases) {
        SetWindowPos(main, HWND(), c.x, c.y, c.width, Height(main), SWP_NOZORDER);
        KeepWindowOnScreen(main);
        EXPECT_EQ(WindowRect(main).left, c.left) << c.x;
        EXPECT_EQ(WindowRect(main).top, c.top) << c.y;
    }
}

TEST_F(BehavioursTest, TheFocusComesBackToTheControlThatHadIt) {
    const HWND main = Start(PlayerTable());
    const HWND left = GetDlgItem(main, kLeftButton), right = GetDlgItem(main, kRightButton);
    // The first time, the default control.
    SendMessage(main, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), right);
    SetFocus(left);
    SendMessage(main, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(GetDlgItem(main, kFarButton));
    SendMessage(main, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), left);
    // Minimized, nothing happens.
    SetFocus(right);
    SendMessage(main, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, 1));
    SendMessage(main, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), left);
    // A remembered control that Full Size disabled gives way to the first enabled tab stop.
    SetFocus(right);
    SendMessage(main, WM_ACTIVATE, WA_INACTIVE, 0);
    g_frame.fullSize = FALSE;
    ResizeForFullSize(main);
    SendMessage(main, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), left);
}

TEST_F(BehavioursTest, StandaloneMenuAdditionsAndVolumeControls) {
    // A stand-in program behind MixerFile that notes that it ran.
    const std::string program = root_.root() + "/sndvol";
    const std::string marker = root_.root() + "/sndvol.ran";
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker << "'\n";
    chmod(program.c_str(), 0755);
    WriteSetting("MixerFile", kernel::NativeToDos(program).c_str());
    const HWND main = Start(PlayerTable());
    const HMENU option = GetSubMenu(GetMenu(main), 1);
    // Full Size, Save Preferences, then the library's item and Volume Controls (in some order).
    char text[64] = "";
    GetMenuString(option, IDM_VOLUMECONTROLS, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Volume Controls");
    EXPECT_NE(GetMenuState(option, IDM_WIDGCOMMAND, MF_BYCOMMAND), static_cast<UINT>(-1));
    SendMessage(main, WM_COMMAND, IDM_VOLUMECONTROLS, 0);
    bool ran = false;
    for (int i = 0; i < 300 && !ran; ++i) {
        ran = std::filesystem::exists(marker);
        if (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ran);
    DestroyWindow(main);
    Pump();
    // Without a MixerFile, no item.
    WriteSetting("MixerFile", nullptr);
    const HWND plain = Start(PlayerTable());
    EXPECT_EQ(GetMenuState(GetSubMenu(GetMenu(plain), 1), IDM_VOLUMECONTROLS, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(BehavioursTest, TheMixersAlwaysOnTopIsItsMenuItemAndKey) {
    WriteSetting("AlwaysOnTop", "1");
    const HWND main = Start(MixerTable());
    const HMENU option = GetSubMenu(GetMenu(main), 1);
    char text[64] = "";
    GetMenuString(option, IDM_MIXER_ALWAYSONTOP, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Always on &Top");
    EXPECT_TRUE(GetWindowLong(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SendMessage(main, WM_COMMAND, IDM_MIXER_ALWAYSONTOP, 0);
    EXPECT_FALSE(g_frame.topmost);
    EXPECT_FALSE(GetWindowLong(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SendMessage(main, WM_INITMENU, static_cast<WPARAM>(GetMenu(main)), 0);
    EXPECT_FALSE(GetMenuState(option, IDM_MIXER_ALWAYSONTOP, MF_BYCOMMAND) & MF_CHECKED);
}

}  // namespace
}  // namespace zq::frame::test
