// Top-level windows as the X server and the window manager see them: geometry, class,
// type, owner, decorations and size hints (read back with xwininfo and xprop), and the
// window rectangle in Windows terms after the window manager moved or sized a window.
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "x11/tests/display_fixture.h"

namespace zq::x11::test {
namespace {

// A "Name: value" line of xwininfo's report, as a number.
long Field(const std::string& report, const std::string& name) {
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(name + ":");
        if (at != std::string::npos) return std::stol(line.substr(at + name.size() + 1));
    }
    return -99999;
}

std::string Property(::Window xid, const char* name) {
    std::string out;
    RunProgram({"xprop", "-id", std::to_string(xid), name}, &out);
    return out;
}

class WindowTest : public DisplayTest {};

struct Kind {
    const char* name;
    DWORD style;
    DWORD exStyle;
    bool owned;
    RECT inset;  // what the X window leaves of the window rectangle: frame, caption
    const char* type;
    const char* motif;  // _MOTIF_WM_HINTS: flags, functions, decorations
    bool resizable;
};

const Kind kKinds[] = {
    {"overlapped", WS_OVERLAPPEDWINDOW, 0, false, {4, 23, 4, 4}, "_NET_WM_WINDOW_TYPE_NORMAL", "0x3, 0x3e, 0x7e",
     true},
    {"fixed border", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, false, {1, 20, 1, 1}, "_NET_WM_WINDOW_TYPE_NORMAL",
     "0x3, 0x24, 0x1a", false},
    {"owned dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, true, {4, 23, 4, 4},
     "_NET_WM_WINDOW_TYPE_DIALOG", "0x3, 0x24, 0x1a", false},
    {"caption-less popup", WS_POPUP | WS_BORDER, 0, false, {0, 0, 0, 0}, "_NET_WM_WINDOW_TYPE_NORMAL",
     "0x3, 0x4, 0x0", false},
};

TEST_F(WindowTest, XWindowShowsTheUndecoratedPartWithClassTypeAndHints) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW, 600, 500, 200, 150, "Owner");
    ShowAndWait(owner);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        HWND h = Make(k.style, 100, 120, 300, 200, "Title", k.exStyle, k.owned ? owner : HWND());
        ShowAndWait(h);
        const ::Window xid = XWindowOf(h);
        ASSERT_NE(xid, 0u);

        RECT r;
        GetWindowRect(h, &r);
        // The window manager honours the program's position (USPosition, static gravity).
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 120);
        EXPECT_EQ(r.right - r.left, 300);
        EXPECT_EQ(r.bottom - r.top, 200);
        const std::string info = Tool({"xwininfo", "-id", Id(xid)});
        EXPECT_EQ(Field(info, "Absolute upper-left X"), r.left + k.inset.left);
        EXPECT_EQ(Field(info, "Absolute upper-left Y"), r.top + k.inset.top);
        EXPECT_EQ(Field(info, "Width"), 300 - k.inset.left - k.inset.right);
        EXPECT_EQ(Field(info, "Height"), 200 - k.inset.top - k.inset.bottom);

        EXPECT_NE(Property(xid, "WM_CLASS").find("\"x11_tests\", \"ZqX11Test\""), std::string::npos);
        EXPECT_NE(Property(xid, "_NET_WM_PID").find("= " + std::to_string(getpid())), std::string::npos);
        EXPECT_NE(Property(xid, "WM_CLIENT_MACHINE").find("\""), std::string::npos);
        EXPECT_NE(Property(xid, "_NET_WM_WINDOW_TYPE").find(k.type), std::string::npos);
        EXPECT_NE(Property(xid, "_MOTIF_WM_HINTS").find(k.motif), std::string::npos);
        EXPECT_NE(Property(xid, "WM_PROTOCOLS").find("WM_DELETE_WINDOW"), std::string::npos);
        EXPECT_NE(Property(xid, "_NET_WM_NAME").find("\"Title\""), std::string::npos);
        const std::string transient = Property(xid, "WM_TRANSIENT_FOR");
        EXPECT_EQ(transient.find("window id #") != std::string::npos, k.owned) << transient;

        const std::string hints = Property(xid, "WM_NORMAL_HINTS");
        EXPECT_NE(hints.find("window gravity: Static"), std::string::npos) << hints;
        char fixed[96];
        std::snprintf(fixed, sizeof fixed, "program specified maximum size: %d by %d",
                      static_cast<int>(300 - k.inset.left - k.inset.right),
                      static_cast<int>(200 - k.inset.top - k.inset.bottom));
        // Only a sizing frame lets the window manager size the window.
        EXPECT_EQ(hints.find(fixed) == std::string::npos, k.resizable) << hints;
        DestroyWindow(h);
    }
}

TEST_F(WindowTest, TextAndTopmostStateReachTheWindowManager) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 50, 60, 300, 200, "Before");
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    // Window texts are in the ANSI code page: the title comes out as UTF-8 and Latin-1.
    SetWindowText(h, "Caf\xE9 \x80");
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(100);
    EXPECT_NE(Property(xid, "_NET_WM_NAME").find("\"Caf\xC3\xA9 \xE2\x82\xAC\""), std::string::npos);
    EXPECT_NE(Property(xid, "WM_NAME").find("Caf"), std::string::npos);
    EXPECT_NE(Property(xid, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);
    SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(100);
    EXPECT_EQ(Property(xid, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);
}

TEST_F(WindowTest, WindowManagerMovesAndSizesInWindowsTerms) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    Log().clear();
    // What a user's drag of the frame does: the window manager sizes the X window.
    Tool({"xdotool", "windowsize", Id(xid), "400", "250"});
    Tool({"xdotool", "windowmove", Id(xid), "200", "150"});
    ASSERT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(h, &r);
        return r.right - r.left == 408 && r.bottom - r.top == 277;
    }));
    RECT client;
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 250);
    const Sent* size = Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, SIZE_RESTORED);
    EXPECT_EQ(size->lParam, MAKELPARAM(400, 250));
    // The window rectangle stays the client area grown by the platform's frame metrics,
    // wherever the window manager put its own frame.
    ASSERT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(h, &r);
        const POINT at = RootPosition(xid);
        return r.left + 4 == at.x && r.top + 23 == at.y;
    }));
}

TEST_F(WindowTest, ProgramMovesAndSizesTheXWindow) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    MoveWindow(h, 250, 180, 320, 240, TRUE);
    ASSERT_TRUE(PumpUntil([&] {
        XWindowAttributes a{};
        XGetWindowAttributes(XConnection(), xid, &a);
        const POINT at = RootPosition(xid);
        return a.width == 312 && a.height == 213 && at.x == 254 && at.y == 203;
    }));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 250);
    EXPECT_EQ(r.top, 180);
}

TEST_F(WindowTest, SizeLimitsFromGetMinMaxInfo) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    // The default minimum tracking size is 100 x 26 in window terms.
    const std::string hints = Property(XWindowOf(h), "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("program specified minimum size: 92 by 1"), std::string::npos) << hints;
}

TEST_F(WindowTest, ScreenSizePointerAndBeep) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    SetCursorPos(300, 400);
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(XConnection(), DefaultRootWindow(XConnection()), &root, &child, &x, &y, &wx, &wy, &mask);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
    MessageBeep(0);
    XErrorTrap trap;
    EXPECT_EQ(trap.Check(), 0);
}

}  // namespace
}  // namespace zq::x11::test
