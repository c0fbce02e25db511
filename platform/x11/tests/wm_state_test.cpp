// The window manager's commands and states: closing (WM_DELETE_WINDOW), iconify and
// restore both ways, and moving a caption-less window by its caption.
#include "x11/tests/display_fixture.h"

namespace zq::x11::test {
namespace {

class WmStateTest : public DisplayTest {
protected:
    static std::string WmState(::Window xid) {
        std::string out;
        RunProgram({"xprop", "-id", std::to_string(xid), "WM_STATE"}, &out);
        return out;
    }

    // What a pager or task bar sends the window manager.
    static void AskWindowManager(::Window xid, const char* message, long l0) {
        Display* other = XOpenDisplay(nullptr);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xid;
        e.xclient.message_type = XInternAtom(other, message, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = l0;
        e.xclient.data.l[1] = CurrentTime;
        e.xclient.data.l[2] = 2;
        XSendEvent(other, DefaultRootWindow(other), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(other, False);
        XCloseDisplay(other);
    }
};

TEST_F(WmStateTest, CloseByTheWindowManagerIsTheSystemMenusClose) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    Log().clear();
    // _NET_CLOSE_WINDOW: the window manager sends WM_DELETE_WINDOW.
    AskWindowManager(XWindowOf(h), "_NET_CLOSE_WINDOW", CurrentTime);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(h); }));
    const Sent* command = Last(WM_SYSCOMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->wParam & 0xFFF0, SC_CLOSE);
    EXPECT_EQ(Count(WM_CLOSE, h), 1u);
}

TEST_F(WmStateTest, DisabledWindowIsNotClosed) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    EnableWindow(h, FALSE);
    Log().clear();
    AskWindowManager(XWindowOf(h), "_NET_CLOSE_WINDOW", CurrentTime);
    Pump(300);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(Count(WM_CLOSE, h), 0u);
}

TEST_F(WmStateTest, IconifyAndRestoreByTheWindowManager) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    Log().clear();
    Tool({"xdotool", "windowminimize", "--sync", Id(xid)});
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(h) != FALSE; }));
    const Sent* size = Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, SIZE_MINIMIZED);

    Log().clear();
    Tool({"xdotool", "windowactivate", Id(xid)});
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(h); }));
    size = Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, SIZE_RESTORED);
    EXPECT_EQ(size->lParam, MAKELPARAM(292, 173));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 300);
}

TEST_F(WmStateTest, MinimizeAndRestoreByTheProgram) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return WmState(xid).find("Iconic") != std::string::npos; }));
    EXPECT_TRUE(IsIconic(h));
    ShowWindow(h, SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return WmState(xid).find("Normal") != std::string::npos && Viewable(xid); }));
    EXPECT_FALSE(IsIconic(h));
    XWindowAttributes a{};
    XGetWindowAttributes(XConnection(), xid, &a);
    EXPECT_EQ(a.width, 292);
    EXPECT_EQ(a.height, 173);
}

TEST_F(WmStateTest, CreatedMinimizedStartsIconic) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowWindow(h, SW_SHOWMINIMIZED);
    EXPECT_TRUE(PumpUntil([&] { return WmState(XWindowOf(h)).find("Iconic") != std::string::npos; }));
    EXPECT_TRUE(IsIconic(h));
}

TEST_F(WmStateTest, CaptionOfACaptionLessWindowDragsIt) {
    // The program says where its caption is, as the rack's units do.
    hitAnswer = HTCAPTION;
    HWND h = Make(WS_POPUP | WS_BORDER, 200, 200, 200, 100);
    ShowAndWait(h);
    const std::string id = Id(XWindowOf(h));
    Tool({"xdotool", "mousemove", "--window", id, "50", "50", "mousedown", "1"});
    Pump(100);
    Tool({"xdotool", "mousemove_relative", "--sync", "60", "40"});
    Pump(100);
    Tool({"xdotool", "mousemove_relative", "--sync", "60", "40"});
    Pump(100);
    Tool({"xdotool", "mouseup", "1"});
    const bool moved = PumpUntil([&] {
        RECT r;
        GetWindowRect(h, &r);
        return r.left == 320 && r.top == 280;
    });
    hitAnswer = 0;
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_TRUE(moved) << r.left << "," << r.top;
    // No button stays held in the window system after the window manager's drag.
    Tool({"xdotool", "mousemove", "--window", id, "10", "10"});
    Pump(100);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}

}  // namespace
}  // namespace zq::x11::test
