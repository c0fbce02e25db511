// The docking demo (demo/zqhostdemo and demo/zqunitdemo) played with real input: the unit
// runs alone as a top-level window, docks into the host (or is started by it and creates
// itself inside), and keeps working there: clicks, keys, Tab and Enter between its
// controls, the host's Unit menu, its own popup menu. Screenshots of the screen are
// written into the test's directory (demo_dock_*.png).
#include "x11/tests/bus_fixture.h"

#include <string>

// The demo's names and numbers.
#include "../../../demo/zqunitdemo/demo_dock_ids.h"

namespace zq::x11::test {
namespace {

class DemoDock : public BusTest {
protected:
    static std::string StatusOf(HWND unit) {
        char text[96] = "";
        GetDlgItemText(unit, IDC_UNIT_STATUS, text, sizeof text);
        return text;
    }

    static void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(RunProgram(args), 0) << args[1];
    }
    static void ClickAt(POINT p, const char* button = "1") {
        Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", button});
    }

    static void Shot(const char* name) { EXPECT_TRUE(WriteXWindowAsPng(0, std::string("demo_dock_") + name + ".png")); }

    // The docked unit's X window (the host's) once the host has shown it, and the unit's
    // proxy; checks it is the host's child there.
    void ExpectDocked(HWND host, HWND& unit, ::Window& unitX) {
        ASSERT_TRUE(PumpUntil([&] { return (unit = GetDlgItem(host, DEMO_UNIT_ID)) != HWND(); }));
        EXPECT_EQ(GetParent(unit), host);
        EXPECT_EQ(FindWindow(DEMO_UNIT_CLASS, nullptr), HWND()) << "a docked unit is no top-level window";
        ASSERT_TRUE(PumpUntil([&] { return (unitX = ShownXWindowOfClass(DEMO_UNIT_CLASS)) != 0; }));
        hostX_ = ShownXWindowOfClass(DEMO_HOST_CLASS);
        EXPECT_EQ(ParentOf(unitX), hostX_);
    }

    // Types into the unit's field and adds with Enter, then with Tab and the Add button,
    // the pointer away over the host's strip: the keys go to the unit by its focus.
    void TypeAndAdd(HWND unit, ::Window unitX) {
        const POINT unitAt = RootPosition(unitX);
        const POINT strip{unitAt.x + 200, unitAt.y - DEMO_STRIP_HEIGHT + 30};
        ClickAt({unitAt.x + 130, unitAt.y + 19});  // the field, (50, 8) 160 x 22
        Xdotool({"mousemove", std::to_string(strip.x), std::to_string(strip.y)});
        Xdotool({"type", "hello"});
        Xdotool({"key", "Return"});
        EXPECT_TRUE(PumpUntil([&] { return StatusOf(unit) == "1 items, last hello"; })) << StatusOf(unit);
        Xdotool({"type", "world"});
        Xdotool({"key", "Tab", "space"});
        EXPECT_TRUE(PumpUntil([&] { return StatusOf(unit) == "2 items, last world"; })) << StatusOf(unit);
    }

    ::Window hostX_ = 0;
};

TEST_F(DemoDock, AUnitRunningAloneDocksIntoTheHostAndKeepsWorking) {
    const pid_t unitPid = SpawnProgram("zqunitdemo");
    HWND alone;
    ASSERT_TRUE(PumpUntil([&] { return (alone = FindWindow(DEMO_UNIT_CLASS, nullptr)) != HWND(); }));
    ::Window aloneX = 0;
    ASSERT_TRUE(PumpUntil([&] { return (aloneX = ShownXWindowOfClass(DEMO_UNIT_CLASS)) != 0; }));
    EXPECT_NE(ParentOf(aloneX), DefaultRootWindow(XConnection())) << "alone, the window manager frames it";
    Pump(100);
    Shot("alone");

    const pid_t hostPid = SpawnProgram("zqhostdemo");
    HWND host;
    ASSERT_TRUE(PumpUntil([&] { return (host = FindWindow(DEMO_HOST_CLASS, nullptr)) != HWND(); }));
    HWND unit;
    ::Window unitX = 0;
    ExpectDocked(host, unit, unitX);
    EXPECT_EQ(unit, alone) << "the same window, now inside the host";
    EXPECT_EQ(unitX, aloneX);
    TypeAndAdd(unit, unitX);

    // The host's Unit menu, by its keys once the host has them again: Upper case, which
    // the unit carries out; the next text goes in capitals.
    const POINT unitAt = RootPosition(unitX);
    ClickAt({unitAt.x + 200, unitAt.y - DEMO_STRIP_HEIGHT + 30});
    Xdotool({"key", "alt+u"});
    ASSERT_TRUE(PumpUntil([&] { return ShownPopup() != 0; }));
    Shot("host_menu");
    Xdotool({"key", "u"});
    ASSERT_TRUE(PumpUntil([&] { return ShownPopup() == 0; }));
    ClickAt({unitAt.x + 130, unitAt.y + 19});
    Xdotool({"type", "abc"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(PumpUntil([&] { return StatusOf(unit) == "3 items, last ABC"; })) << StatusOf(unit);

    // Its own popup at a right click beside the list: where the click was on the screen.
    const POINT click{unitAt.x + 4, unitAt.y + 60};
    ClickAt(click, "3");
    ::Window popup = 0;
    ASSERT_TRUE(PumpUntil([&] { return (popup = ShownPopup()) != 0; }));
    EXPECT_EQ(RootPosition(popup).x, click.x);
    EXPECT_EQ(RootPosition(popup).y, click.y);
    Shot("docked");
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(PumpUntil([&] { return ShownPopup() == 0; }));

    // Exit from the host's menu: the unit goes with it.
    ClickAt({unitAt.x + 200, unitAt.y - DEMO_STRIP_HEIGHT + 30});
    Xdotool({"key", "alt+h", "x"});
    EXPECT_TRUE(Ended(hostPid));
    EXPECT_TRUE(Ended(unitPid));
}

TEST_F(DemoDock, TheHostStartsAUnitThatCreatesItselfInside) {
    const pid_t hostPid = SpawnProgram("zqhostdemo");
    HWND host;
    ASSERT_TRUE(PumpUntil([&] { return (host = FindWindow(DEMO_HOST_CLASS, nullptr)) != HWND(); }));
    HWND unit;
    ::Window unitX = 0;
    ExpectDocked(host, unit, unitX);
    TypeAndAdd(unit, unitX);
    const POINT unitAt = RootPosition(unitX);
    ClickAt({unitAt.x + 200, unitAt.y - DEMO_STRIP_HEIGHT + 30});
    Xdotool({"key", "alt+h", "x"});
    EXPECT_TRUE(Ended(hostPid));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(unit); }));
}

}  // namespace
}  // namespace zq::x11::test
