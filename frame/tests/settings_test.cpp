// The common settings of an applet: their defaults, the read rules, the written forms of
// a player and a mixer, what a docked applet leaves alone, and SaveOnExit written at once.
#include "frame_fixture.h"

namespace zq::frame::test {
namespace {

class SettingsTest : public FrameTest {};

TEST_F(SettingsTest, WithoutASettingsFileTheDefaultsHold) {
    const HWND main = Start(PlayerTable());
    EXPECT_EQ(g_frame.displayColor, RGB(0, 255, 255));
    EXPECT_EQ(g_frame.dimColor, RGB(0, 64, 64));
    EXPECT_TRUE(g_frame.saveOnExit);
    EXPECT_TRUE(g_frame.fullSize);
    EXPECT_TRUE(g_frame.longNames);
    EXPECT_STREQ(g_frame.mixerFile, "");
    // Position "0,0", and the full width.
    EXPECT_EQ(WindowRect(main).left, 0);
    EXPECT_EQ(WindowRect(main).top, 0);
    EXPECT_EQ(WindowRect(main).right - WindowRect(main).left, 632);
    // Nothing was written while reading.
    EXPECT_EQ(Setting("SaveOnExit"), "(none)");
}

TEST_F(SettingsTest, ValuesAreReadByTheirRules) {
    WriteSetting("DisplayColor", "300 0 0");
    WriteSetting("SaveOnExit", "0");
    WriteSetting("FullSize", "0");
    WriteSetting("Position", "-50, 20");
    WriteSetting("LongNames", "0");
    WriteSetting("MixerFile", "SNDVOL.EXE");
    const HWND main = Start(PlayerTable());
    EXPECT_EQ(g_frame.displayColor, RGB(44, 0, 0));
    EXPECT_EQ(g_frame.dimColor, RGB(11, 0, 0));
    EXPECT_FALSE(g_frame.saveOnExit);
    EXPECT_FALSE(g_frame.fullSize);
    EXPECT_FALSE(g_frame.longNames);
    EXPECT_STREQ(g_frame.mixerFile, "SNDVOL.EXE");
    // A saved x of -50 comes back at 0 once the window is kept on the screen.
    EXPECT_EQ(WindowRect(main).left, 0);
    EXPECT_EQ(WindowRect(main).top, 20);
    EXPECT_EQ(WindowRect(main).right - WindowRect(main).left, 352);
}

TEST_F(SettingsTest, AMixerReadsMissingColourNumbersFromTheDefaultAndUnsignedPositions) {
    WriteSetting("DisplayColor", "1,2");
    WriteSetting("Position", "65486, 20");
    WriteSetting("AlwaysOnTop", "1");
    const HWND main = Start(MixerTable());
    EXPECT_EQ(g_frame.displayColor, RGB(1, 2, 255));
    EXPECT_TRUE(g_frame.topmost);
    EXPECT_EQ(WindowRect(main).left, 0);
    EXPECT_EQ(WindowRect(main).top, 20);
}

TEST_F(SettingsTest, ADockedAppletReadsNoWindowKeys) {
    WriteSetting("FullSize", "0");
    WriteSetting("Position", "40, 50");
    WriteSetting("MixerFile", "SNDVOL.EXE");
    WriteSetting("DisplayColor", "0,128,255");
    const HWND main = Start(PlayerTable(), true);
    EXPECT_TRUE(g_frame.fullSize);
    EXPECT_STREQ(g_frame.mixerFile, "");
    EXPECT_EQ(g_frame.displayColor, RGB(0, 128, 255));
    RECT r = WindowRect(main);
    POINT origin{0, 0};
    ClientToScreen(rack_, &origin);
    EXPECT_EQ(r.left, origin.x) << "it stays at the rack's client origin";
    EXPECT_EQ(r.right - r.left, 632);
    EXPECT_EQ(r.bottom - r.top, 100);
}

TEST_F(SettingsTest, PlayersAndTheMixerWriteTheirOwnForms) {
    struct Case {
        const char* what;
        AppletTable table;
        const char* color;
        const char* position;
    };
    const Case cases[] = {
        {"player", PlayerTable(), "0 128 255", "-50, 20"},
        {"mixer", MixerTable(), "0 128 255", "65486, 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND main = Start(c.table);
        g_frame.displayColor = RGB(0, 128, 255);
        g_frame.fullSize = FALSE;
        SetWindowPos(main, HWND(), -50, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SaveSettings();
        EXPECT_EQ(Setting("DisplayColor"), c.color);
        EXPECT_EQ(Setting("SaveOnExit"), "1");
        EXPECT_EQ(Setting("FullSize"), "0");
        EXPECT_EQ(Setting("Position"), c.position);
        DestroyWindow(main);
        Pump();
        // Read back, the window lands at x = 0 again, whichever form it was written in.
        const HWND again = Start(c.table);
        EXPECT_EQ(WindowRect(again).left, 0);
        EXPECT_EQ(WindowRect(again).top, 20);
        EXPECT_EQ(g_frame.displayColor, RGB(0, 128, 255));
        g_frame.saveOnExit = FALSE;
        DestroyWindow(again);
        Pump();
    }
    // The mixer's always-on-top flag, unsigned.
    Start(MixerTable());
    g_frame.topmost = TRUE;
    SaveSettings();
    EXPECT_EQ(Setting("AlwaysOnTop"), "1");
}

TEST_F(SettingsTest, ADockedAppletSavesItsColourAndOwnKeysButNotItsWindowKeys) {
    static bool ownSaved;
    ownSaved = false;
    AppletHooks hooks{};
    hooks.saveOwnSettings = [] {
        ownSaved = true;
        WritePrivateProfileString(kTitle, "PlayCount", "3", kFile);
    };
    const HWND main = Start(PlayerTable(), true, hooks);
    g_frame.displayColor = RGB(9, 8, 7);
    DestroyWindow(main);  // saving at the end, as the rack's WM_CLOSE ends it
    Pump();
    EXPECT_TRUE(ownSaved);
    EXPECT_EQ(Setting("PlayCount"), "3");
    EXPECT_EQ(Setting("DisplayColor"), "9 8 7");
    for (const char* key : {"SaveOnExit", "FullSize", "Position"}) EXPECT_EQ(Setting(key), "(none)") << key;
}

TEST_F(SettingsTest, SavePreferencesIsWrittenAtOnceAndDecidesTheSavingAtTheEnd) {
    const HWND main = Start(PlayerTable());
    SendMessage(main, WM_COMMAND, IDM_SAVEONEXIT, 0);
    EXPECT_EQ(Setting("SaveOnExit"), "0");
    // The menu shows it.
    const HMENU option = GetSubMenu(GetMenu(main), 1);
    SendMessage(main, WM_INITMENU, static_cast<WPARAM>(GetMenu(main)), 0);
    EXPECT_FALSE(GetMenuState(option, IDM_SAVEONEXIT, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(option, IDM_FULLSIZE, MF_BYCOMMAND) & MF_CHECKED);
    // Not saving at the end: nothing else is written.
    DestroyWindow(main);
    Pump();
    EXPECT_EQ(Setting("DisplayColor"), "(none)");
    EXPECT_EQ(Setting("SaveOnExit"), "0");

    const HWND again = Start(PlayerTable());
    EXPECT_FALSE(g_frame.saveOnExit);
    SendMessage(again, WM_COMMAND, IDM_SAVEONEXIT, 0);
    EXPECT_EQ(Setting("SaveOnExit"), "1");
    // The rack's 715 and 716 set the flag and write nothing.
    SendMessage(again, WM_COMMAND, IDM_SAVEONEXIT_OFF, 0);
    EXPECT_FALSE(g_frame.saveOnExit);
    EXPECT_EQ(Setting("SaveOnExit"), "1");
    SendMessage(again, WM_COMMAND, IDM_SAVEONEXIT_ON, 0);
    EXPECT_TRUE(g_frame.saveOnExit);
}

}  // namespace
}  // namespace zq::frame::test
