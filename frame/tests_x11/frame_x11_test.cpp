// The frame across programs, on a private X server with a window manager: the test unit
// (frame/testunit) started twice, docked into a rack (this process standing in for it, or
// the test rack program), driven with real input, and its settings afterwards.
// Screenshots are written into the test's directory (frame_*.png).
#include "x11/tests/bus_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/rackunit.h"
#include "testsupport/temp_root.h"
#include "widgets/zqwidg.h"
// The test unit's and the test rack's numbers.
#include "../testrack/testrack_ids.h"
#include "../testunit/testunit_ids.h"

namespace zq::x11::test {
namespace {

using zq::frame::UnitChildId;

std::vector<WPARAM>& RackCommands() {
    static std::vector<WPARAM> commands;
    return commands;
}

LRESULT CALLBACK InProcessRackProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) RackCommands().push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class FrameX11 : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        zq::frame::RegisterRackMessageParams();
        RackCommands().clear();
    }

    static std::string Text(HWND window) {
        char text[128] = "";
        GetWindowText(window, text, sizeof text);
        return text;
    }
    static std::string UnitStatus(HWND unit) { return Text(GetDlgItem(unit, IDC_STATUS)); }
    static int Ticks(HWND unit) {
        const std::string s = UnitStatus(unit);
        const size_t comma = s.find(", ");
        return comma == std::string::npos ? -1 : std::atoi(s.c_str() + comma + 2);
    }
    static void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(RunProgram(args), 0) << args[1];
    }
    static void Shot(const char* name) { EXPECT_TRUE(WriteXWindowAsPng(0, std::string("frame_") + name + ".png")); }
    // Where a window's client point is on the screen.
    static POINT ScreenPoint(HWND hwnd, POINT p) {
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void ClickAt(POINT p) {
        Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
    }
    static bool ExitedWith(pid_t pid, int code, int timeoutMs = 5000) {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == code;
            usleep(10'000);
        }
        return false;
    }
    HWND StartUnit(pid_t* pid = nullptr) {
        const pid_t p = SpawnProgram("zqtestunit");
        if (pid) *pid = p;
        HWND unit;
        if (!PumpUntil([&] { return (unit = FindWindow(TESTUNIT_CLASS, nullptr)) != HWND(); })) return HWND();
        PumpUntil([] { return ShownXWindowOfClass(TESTUNIT_CLASS) != 0; });
        return unit;
    }
    std::string Setting(const char* key) const {
        char text[128] = "";
        GetPrivateProfileString("Test Unit", key, "(none)", text, sizeof text, "ZQTSTUNT.INI");
        return text;
    }

    zq::test::TempRoot root_;
};

TEST_F(FrameX11, ASecondStartBringsTheFirstForwardAndEndsWithZero) {
    pid_t first = 0;
    const HWND unit = StartUnit(&first);
    ASSERT_TRUE(unit);
    // Its About box open: the second start brings that popup up.
    PostMessage(unit, WM_COMMAND, IDM_ABOUT, 0);
    ::Window box = 0;
    ASSERT_TRUE(PumpUntil([&] { return (box = ShownXWindowOfClass("#32770")) != 0; }));
    const pid_t second = SpawnProgram("zqtestunit");
    EXPECT_TRUE(ExitedWith(second, 0));
    Pump(200);
    EXPECT_EQ(FindWindow(TESTUNIT_CLASS, nullptr), unit) << "the first one still runs, alone";
    EXPECT_TRUE(IsWindow(unit));
    Shot("second_start");
    // The popup the second start brought forward is the box; OK closes it.
    const HWND popup = GetLastActivePopup(unit);
    EXPECT_NE(popup, unit);
    PostMessage(popup, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(PumpUntil([] { return ShownXWindowOfClass("#32770") == 0; }));
    PostMessage(unit, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ExitedWith(first, 0));
}

TEST_F(FrameX11, ARunningUnitDocksIntoTheRackKeepsItsSettingsAndStopsItsTimer) {
    WritePrivateProfileString("Test Unit", "Level", "77", "ZQTSTUNT.INI");
    WritePrivateProfileString("Test Unit", "DisplayColor", "255,0,0", "ZQTSTUNT.INI");
    WritePrivateProfileString("Test Unit", "Position", "5, 6", "ZQTSTUNT.INI");
    pid_t pid = 0;
    const HWND unit = StartUnit(&pid);
    ASSERT_TRUE(unit);
    const ::Window unitX = ShownXWindowOfClass(TESTUNIT_CLASS);
    ASSERT_TRUE(PumpUntil([&] { return Ticks(unit) >= 1; }, 3000)) << UnitStatus(unit);
    EXPECT_NE(UnitStatus(unit).find("Standalone"), std::string::npos);
    Shot("standalone");

    const HWND rack = MakeWindow(RACK_CLASS, "Rack", InProcessRackProc, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 660,
                                 400);
    ShowWindow(rack, SW_SHOW);
    Pump(100);
    EXPECT_EQ(SendMessage(unit, RACKMSG_DOCK, static_cast<WPARAM>(rack), 0), 1);
    // It disappears: no top-level window of its class, hidden, a child of the rack.
    EXPECT_EQ(FindWindow(TESTUNIT_CLASS, nullptr), HWND());
    EXPECT_EQ(GetDlgItem(rack, UnitChildId(UNIT_SLOT_DISCDK)), unit);
    EXPECT_FALSE(IsWindowVisible(unit));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(unit, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));
    EXPECT_NE(UnitStatus(unit).find("Docked"), std::string::npos) << UnitStatus(unit);
    EXPECT_NE(UnitStatus(unit).find("level 77"), std::string::npos) << UnitStatus(unit);
    // It reappears inside the rack where the rack puts it.
    SetWindowPos(unit, HWND(), 0, 38, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(unit, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return ShownXWindowOfClass(TESTUNIT_CLASS) == unitX; }));
    EXPECT_EQ(ParentOf(unitX), ShownXWindowOfClass(RACK_CLASS));
    // Its own timer has stopped: only the rack's ticks count now.
    const int ticks = Ticks(unit);
    Pump(2300);
    EXPECT_EQ(Ticks(unit), ticks);
    PostMessage(unit, WM_TIMER, TIMER_TICK, 0);
    EXPECT_TRUE(PumpUntil([&] { return Ticks(unit) == ticks + 1; }));
    // A click into it asks the rack for its menu.
    RECT r;
    GetWindowRect(unit, &r);
    ClickAt({r.left + 100, r.top + 30});
    EXPECT_TRUE(PumpUntil([] {
        for (WPARAM c : RackCommands())
            if (c == static_cast<WPARAM>(zq::frame::UnitMenuCommand(UNIT_SLOT_DISCDK))) return true;
        return false;
    }));
    Shot("docked_in_process_rack");

    // The rack ends it: its colour and own keys are saved, its window keys are not.
    SendMessage(unit, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ExitedWith(pid, 0));
    EXPECT_EQ(Setting("DisplayColor"), "255 0 0");
    EXPECT_EQ(Setting("Level"), "77");
    EXPECT_EQ(Setting("Position"), "5, 6");
    EXPECT_EQ(Setting("SaveOnExit"), "(none)");
}

TEST_F(FrameX11, TheTestRackDocksARunningUnitAndDrivesIt) {
    pid_t unitPid = 0;
    const HWND alone = StartUnit(&unitPid);
    ASSERT_TRUE(alone);
    const pid_t rackPid = SpawnProgram("zqtestrack");
    HWND rack, unit;
    ASSERT_TRUE(PumpUntil([&] { return (rack = FindWindow(RACK_CLASS, nullptr)) != HWND(); }));
    ASSERT_TRUE(PumpUntil([&] {
        unit = GetDlgItem(rack, UnitChildId(UNIT_SLOT_DISCDK));
        return unit && IsWindowVisible(unit);
    }));
    EXPECT_EQ(unit, alone);
    // A second start with the rack running brings the rack forward and ends.
    EXPECT_TRUE(ExitedWith(SpawnProgram("zqtestunit"), 0));
    // The rack's ticks drive it now.
    const int ticks = Ticks(unit);
    EXPECT_TRUE(PumpUntil([&] { return Ticks(unit) > ticks; }, 3000)) << UnitStatus(unit);
    Pump(200);
    Shot("test_rack");

    // A click selects it in the rack.
    RECT r;
    GetWindowRect(unit, &r);
    ClickAt({r.left + 100, r.top + 20});
    auto selected = [&](const char* className) {
        return Text(GetDlgItem(rack, IDC_RACK_LABEL)).find(className) != std::string::npos;
    };
    EXPECT_TRUE(PumpUntil([&] { return selected(TESTUNIT_CLASS); }));
    // Another unit selected meanwhile (as the rack's menu would): the next click selects
    // this one again.
    PostMessage(rack, WM_COMMAND, static_cast<WPARAM>(zq::frame::UnitMenuCommand(UNIT_SLOT_MIXER)), 0);
    ASSERT_TRUE(PumpUntil([&] { return selected("ZQ:Mixer"); }));
    ClickAt({r.left + 100, r.top + 20});
    EXPECT_TRUE(PumpUntil([&] { return selected(TESTUNIT_CLASS); })) << "a second click into the unit";
    // Its power button hides it and leaves it running; the rack's button shows it again.
    ClickAt(ScreenPoint(unit, {40, 85}));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(unit); }));
    EXPECT_NE(UnitStatus(unit).find("hidden"), std::string::npos) << UnitStatus(unit);
    ClickAt(ScreenPoint(rack, {350, 19}));
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(unit); }));
    // The rack's Full Size off: the unit is 352 wide and its right-hand buttons are off.
    ClickAt(ScreenPoint(rack, {416, 19}));
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(unit, &r);
        return r.right - r.left == 352;
    }));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(unit, IDC_PLAY)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(unit, IDM_POWER)));
    Pump(200);
    Shot("test_rack_small");

    // Closing the rack ends the unit with it.
    PostMessage(rack, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ExitedWith(rackPid, 0));
    EXPECT_TRUE(ExitedWith(unitPid, 0));
    EXPECT_EQ(Setting("DisplayColor"), "0 255 255");
    EXPECT_EQ(Setting("FullSize"), "(none)") << "docked, the window keys are the rack's";
}

TEST_F(FrameX11, TheTestRackStartsAUnitThatCreatesItselfDocked) {
    const pid_t rackPid = SpawnProgram("zqtestrack");
    HWND rack, unit;
    ASSERT_TRUE(PumpUntil([&] { return (rack = FindWindow(RACK_CLASS, nullptr)) != HWND(); }));
    ASSERT_TRUE(PumpUntil([&] {
        unit = GetDlgItem(rack, UnitChildId(UNIT_SLOT_DISCDK));
        return unit && IsWindowVisible(unit);
    }, 8000));
    EXPECT_EQ(FindWindow(TESTUNIT_CLASS, nullptr), HWND());
    EXPECT_NE(UnitStatus(unit).find("Docked"), std::string::npos) << UnitStatus(unit);
    // The window manager may still be moving the rack into its frame: the two windows'
    // places are read together until they agree with each other.
    RECT inRack;
    POINT origin;
    PumpUntil([&] {
        GetWindowRect(unit, &inRack);
        origin = POINT{0, 0};
        ClientToScreen(rack, &origin);
        return inRack.left == origin.x && inRack.top == origin.y + 38;
    }, 3000);
    EXPECT_EQ(inRack.left, origin.x);
    EXPECT_EQ(inRack.top, origin.y + 38) << "laid out below the strip";
    EXPECT_EQ(inRack.bottom - inRack.top, 100);
    PostMessage(rack, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ExitedWith(rackPid, 0));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(unit); }));
}

TEST_F(FrameX11, TheSlidersFollowTheMouseAndTheKeys) {
    pid_t pid = 0;
    const HWND unit = StartUnit(&pid);
    ASSERT_TRUE(unit);
    const HWND fader = GetDlgItem(unit, IDC_FADER);
    auto level = [&] { return static_cast<int>(LOWORD(SendMessage(fader, SLM_GETPOS, 0, 0))); };
    ASSERT_EQ(level(), 192);
    // Take the knob (192 of 255: a quarter from the top of a 66-pixel fader) and drag it down.
    RECT f;
    GetWindowRect(fader, &f);
    const int knobY = f.top + 1 + (63 * 54 + 127) / 255 + 5;
    const int x = (f.left + f.right) / 2;
    Xdotool({"mousemove", std::to_string(x), std::to_string(knobY), "mousedown", "1"});
    for (int dy = 4; dy <= 20; dy += 4) Xdotool({"mousemove", std::to_string(x), std::to_string(knobY + dy)});
    EXPECT_TRUE(PumpUntil([&] { return level() < 140; })) << level();
    Xdotool({"mouseup", "1"});
    // What the unit heard is what the slider says.
    EXPECT_TRUE(PumpUntil([&] { return UnitStatus(unit).find("level " + std::to_string(level())) != std::string::npos; }))
        << UnitStatus(unit);
    Pump(100);
    Shot("slider_dragged");
    // The keys go to it now: Home to the top, Page Down one page.
    Xdotool({"key", "Home"});
    EXPECT_TRUE(PumpUntil([&] { return level() == 255; })) << level();
    Xdotool({"key", "Next"});
    EXPECT_TRUE(PumpUntil([&] { return level() == 223; })) << level();
    EXPECT_TRUE(PumpUntil([&] { return UnitStatus(unit).find("level 223") != std::string::npos; })) << UnitStatus(unit);
    PostMessage(unit, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ExitedWith(pid, 0));
    EXPECT_EQ(Setting("Level"), "223");
}

TEST_F(FrameX11, F1OpensTheUnitsHelpPage) {
    const std::string pages = root_.dir() + "/pages", marker = root_.dir() + "/viewer.args";
    std::filesystem::create_directories(pages);
    std::ofstream(pages + "/zqtstunt.html") << "<p>help</p>";
    const std::string viewer = root_.dir() + "/viewer";
    std::ofstream(viewer) << "#!/bin/sh\necho \"$@\" >> '" << marker << "'\n";
    chmod(viewer.c_str(), 0755);
    // The unit inherits these.
    setenv("ZQ_HELP_DIR", pages.c_str(), 1);
    setenv("ZQ_HELP_VIEWER", viewer.c_str(), 1);
    pid_t pid = 0;
    const HWND unit = StartUnit(&pid);
    unsetenv("ZQ_HELP_DIR");
    unsetenv("ZQ_HELP_VIEWER");
    ASSERT_TRUE(unit);
    // With the focus on a button of the unit, as the dialog keys leave it.
    ClickAt(ScreenPoint(unit, {250, 90}));
    Xdotool({"key", "F1"});
    std::string text;
    EXPECT_TRUE(PumpUntil([&] {
        std::ifstream in(marker);
        std::getline(in, text);
        return !text.empty();
    }));
    EXPECT_EQ(text, pages + "/zqtstunt.html");
    PostMessage(unit, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ExitedWith(pid, 0));
}

TEST_F(FrameX11, HotKeysReachTheWindowWithTheirKeyCode) {
    const HWND window = MakeWindow("ZQ:FrameHotKeys", "Mixer", nullptr, WS_CAPTION, 200, 100);
    SetWindowProc(window, [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == HOTKEY_PRESSED) RackCommands().push_back(wParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    });
    const UINT keys[3] = {'U', 'D', 'M'};
    EXPECT_EQ(WidgSetHotKeys(window, HOTKEY_PRESSED, 3, keys), 3);
    Xdotool({"key", "ctrl+alt+d"});
    Xdotool({"key", "ctrl+alt+m"});
    ASSERT_TRUE(PumpUntil([] { return RackCommands().size() == 2; }));
    EXPECT_EQ(RackCommands()[0], static_cast<WPARAM>('D'));
    EXPECT_EQ(RackCommands()[1], static_cast<WPARAM>('M'));
    WidgClearHotKeys(window);
    WidgClearHotKeys(window);
    Xdotool({"key", "ctrl+alt+u"});
    Pump(200);
    EXPECT_EQ(RackCommands().size(), 2u);
}

}  // namespace
}  // namespace zq::x11::test
