// The applet's side of the rack-unit protocol in one process: docking a standalone
// applet, refusing a window that is no rack, mouse activation, the power button, Exit.
#include "frame_fixture.h"

namespace zq::frame::test {
namespace {

class ProtocolTest : public FrameTest {
protected:
    static bool RackGot(WPARAM command) {
        for (const Posted& p : RackLog())
            if (p.message == WM_COMMAND && p.wParam == command) return true;
        return false;
    }
};

TEST_F(ProtocolTest, AStandaloneAppletDocksIntoTheRack) {
    g_frame.displayColor = RGB(1, 2, 3);
    const HWND main = Start(PlayerTable());
    g_frame.displayColor = RGB(9, 9, 9);  // a setting it has, kept across the docking
    const HWND rack = Rack();
    EXPECT_EQ(SendMessage(main, RACKMSG_DOCK, static_cast<WPARAM>(rack), 0), 1);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(GetWindowLong(main, GWL_EXSTYLE), 0) << "no more dropped files";
    EXPECT_EQ(GetDlgCtrlID(main), UnitChildId(kSlot));
    EXPECT_EQ(GetParent(main), rack);
    EXPECT_EQ(GetDlgItem(rack, UnitChildId(kSlot)), main);
    EXPECT_FALSE(IsWindowVisible(main)) << "the rack places and shows it";
    EXPECT_EQ(GetMenu(main), HMENU());
    EXPECT_FALSE(KillTimer(main, TIMER_TICK)) << "its own timer is gone";
    EXPECT_EQ(g_frame.host, rack);
    EXPECT_EQ(g_frame.displayColor, RGB(9, 9, 9));
    // Docked again by the same rack: nothing more to do.
    EXPECT_EQ(SendMessage(main, RACKMSG_DOCK, static_cast<WPARAM>(rack), 0), 1);
    // The rack's commands reach it as its own.
    SendMessage(main, WM_COMMAND, IDM_FULLSIZE_OFF, 0);
    EXPECT_EQ(WindowRect(main).right - WindowRect(main).left, 352);
}

TEST_F(ProtocolTest, OnlyARackWindowIsAHome) {
    const HWND main = Start(PlayerTable());
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZQ:NotARack";
    RegisterClass(&wc);
    const HWND other = CreateWindow("ZQ:NotARack", "Other", WS_CAPTION, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                                    nullptr);
    for (HWND host : {other, HWND(), HWND(0x7777)}) {
        EXPECT_EQ(SendMessage(main, RACKMSG_DOCK, static_cast<WPARAM>(host), 0), 0);
        EXPECT_TRUE(GetWindowLong(main, GWL_STYLE) & WS_CAPTION);
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_FALSE(IsDocked());
    }
    DestroyWindow(other);
    // The messages it does not act on: 0.
    EXPECT_EQ(SendMessage(main, RACKMSG_VISIBLE, 0, 0), 0);
    EXPECT_EQ(SendMessage(main, RACKMSG_CLOSING, 0, 0), 0);
}

TEST_F(ProtocolTest, ADockedUnitTellsTheRackOfClicksAndOfItsPowerButton) {
    const HWND main = Start(PlayerTable(), true);
    EXPECT_EQ(SendMessage(main, WM_MOUSEACTIVATE, static_cast<WPARAM>(rack_), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              0);
    SendMessage(main, WM_COMMAND, IDM_POWER, 0);
    Pump();
    EXPECT_TRUE(RackGot(static_cast<WPARAM>(UnitMenuCommand(kSlot))));
    EXPECT_TRUE(RackGot(static_cast<WPARAM>(UnitShowCommand(kSlot))));
    EXPECT_TRUE(IsWindow(main)) << "docked, the power button only hides it";
    // Exit from the rack's menu is the rack's; Exit that reaches a docked player ends it.
    SendMessage(main, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(ProtocolTest, StandaloneThePowerButtonEndsTheApplet) {
    const HWND player = Start(PlayerTable());
    SendMessage(player, WM_COMMAND, IDM_POWER, 0);
    EXPECT_TRUE(IsWindow(player)) << "posted: Exit comes through the queue";
    Pump();
    EXPECT_FALSE(IsWindow(player));
    EXPECT_TRUE(RackLog().empty());
    // The mixer closes itself; its click answer is 0 as well, without the rack.
    const HWND mixer = Start(MixerTable());
    EXPECT_EQ(SendMessage(mixer, WM_MOUSEACTIVATE, static_cast<WPARAM>(mixer), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              0);
    SendMessage(mixer, WM_COMMAND, IDM_POWER, 0);
    Pump();
    EXPECT_FALSE(IsWindow(mixer));
}

TEST_F(ProtocolTest, TheOwnTimerRunsOnlyStandalone) {
    const HWND alone = Start(PlayerTable());
    EXPECT_TRUE(KillTimer(alone, TIMER_TICK));
    DestroyWindow(alone);
    Pump();
    const HWND docked = Start(PlayerTable(), true);
    EXPECT_FALSE(KillTimer(docked, TIMER_TICK));
}

TEST_F(ProtocolTest, WindowsEndingEndsAPlayerOnceAndLeavesTheMixer) {
    const HWND player = Start(PlayerTable());
    SendMessage(player, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindow(player)) << "Windows goes on";
    SendMessage(player, WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(IsWindow(player));
    EXPECT_EQ(Setting("DisplayColor"), "0 255 255") << "saved as at any end";
    const HWND mixer = Start(MixerTable());
    SendMessage(mixer, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(IsWindow(mixer));
    EXPECT_EQ(SendMessage(mixer, WM_QUERYENDSESSION, 0, 0), 1) << "default handling lets Windows end";
}

}  // namespace
}  // namespace zq::frame::test
