// Docking another program's window into a window of this process, as the rack docks its
// units: the X window goes under this one's, keeps painting and taking clicks in its own
// process, is moved and shown by this process through its owner, and goes when its host
// window goes.
#include "x11/tests/bus_fixture.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <X11/Xutil.h>

#include "x11/foreign_proxies.h"

namespace zq::x11::test {
namespace {

class BusDock : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        host_ = MakeWindow("ZQ:BusHost", "Host", nullptr, WS_OVERLAPPEDWINDOW, 400, 300);
        ShowWindow(host_, SW_SHOWNORMAL);
        UpdateWindow(host_);
        ASSERT_TRUE(XWindowOf(host_));
        // Placed and mapped by the window manager: it does not move under the tests.
        ASSERT_TRUE(PumpUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(XConnection(), XWindowOf(host_), &a) && a.map_state == IsViewable;
        }));
    }

    // The X windows under the host's X window.
    std::vector<::Window> HostChildren() { return ChildrenOf(XWindowOf(host_)); }

    static XRectangle GeometryOf(::Window xid) {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(XConnection(), xid, &root, &x, &y, &width, &height, &border, &depth);
        return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                static_cast<unsigned short>(height)};
    }

    static unsigned long PixelAt(::Window xid, int x, int y) {
        XImage* image = XGetImage(XConnection(), xid, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // The docked window's X window is the host's one child; it shows the peer's red.
    ::Window DockedXWindow() {
        const std::vector<::Window> children = HostChildren();
        return children.size() == 1 ? children[0] : 0;
    }

    // At (145, 45) of the docked window lies its own client area, not its edit control.
    void ExpectPaintedAndClickable(HWND peer, ::Window docked) {
        EXPECT_TRUE(PumpUntil([&] { return PixelAt(docked, 145, 45) == 0xFF0000; })) << "the peer paints it";
        // A real click at its place on the screen (beside the edit control) reaches the
        // peer's procedure.
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(XConnection(), docked, DefaultRootWindow(XConnection()), 145, 45, &x, &y, &child);
        // (No --sync: it waits for a move, and the pointer may be there already. The server
        // takes the move and the click in order anyway.)
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
        EXPECT_TRUE(PumpUntil([&] { return SendMessage(peer, PEER_CLICKS, 0, 0) == 1; }));
    }

    HWND host_;
};

TEST_F(BusDock, ARunningProgramDocksIntoThisWindow) {
    pid_t pid = 0;
    const HWND peer = StartPeer("ZQ:BusDocking", "Docking peer", &pid);
    ASSERT_TRUE(peer);
    ASSERT_EQ(SendMessage(peer, PEER_DOCK, WPARAM(host_), 0), 1);

    EXPECT_EQ(GetDlgItem(host_, PEER_DOCKED_ID), peer);
    EXPECT_EQ(GetParent(peer), host_);
    EXPECT_EQ(FindWindow("ZQ:BusDocking", nullptr), HWND()) << "a docked window is no top-level window";
    const ::Window docked = DockedXWindow();
    ASSERT_TRUE(docked);
    const XRectangle g = GeometryOf(docked);
    EXPECT_EQ(g.x, 8);
    EXPECT_EQ(g.y, 3);
    EXPECT_EQ(g.width, 160);
    EXPECT_EQ(g.height, 60);
    ExpectPaintedAndClickable(peer, docked);

    // The host moves, hides and shows it; its owner carries that out.
    EXPECT_TRUE(SetWindowPos(peer, HWND(), 20, 30, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE));
    const XRectangle moved = GeometryOf(docked);
    EXPECT_EQ(moved.x, 20);
    EXPECT_EQ(moved.y, 30);
    EXPECT_EQ(moved.width, 100);
    ShowWindow(peer, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(peer));
    XWindowAttributes attributes{};
    XGetWindowAttributes(XConnection(), docked, &attributes);
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    ShowWindow(peer, SW_SHOW);
    InvalidateRect(peer, nullptr, TRUE);
    UpdateWindow(peer);
    EXPECT_TRUE(IsWindowVisible(peer));

    // Windows go with their parent: the docked one, and with it the peer's program.
    DestroyWindow(host_);
    EXPECT_TRUE(Ended(pid));
    EXPECT_FALSE(IsWindow(peer));
}

TEST_F(BusDock, AProgramCreatesItsWindowInsideThisOne) {
    setenv(PEER_HOST_VARIABLE, "ZQ:BusHost", 1);
    ASSERT_TRUE(SpawnPeer("ZQ:BusBorn", "Born docked"));
    unsetenv(PEER_HOST_VARIABLE);
    HWND peer;
    ASSERT_TRUE(PumpUntil([&] { return (peer = GetDlgItem(host_, PEER_DOCKED_ID)) != HWND(); }));
    EXPECT_EQ(GetParent(peer), host_);
    ShowWindow(peer, SW_SHOW);
    const ::Window docked = DockedXWindow();
    ASSERT_TRUE(docked);
    ExpectPaintedAndClickable(peer, docked);
}

TEST_F(BusDock, AKilledDockedProgramLeavesTheHostClean) {
    pid_t pid = 0;
    const HWND peer = StartPeer("ZQ:BusDocking", "Doomed peer", &pid);
    ASSERT_TRUE(peer);
    ASSERT_EQ(SendMessage(peer, PEER_DOCK, WPARAM(host_), 0), 1);
    ASSERT_EQ(HostChildren().size(), 1u);
    kill(pid, SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return GetDlgItem(host_, PEER_DOCKED_ID) == HWND(); }));
    EXPECT_TRUE(HostChildren().empty());
    EXPECT_TRUE(IsWindow(host_));
}

// The docked window's program works in real screen coordinates: its rectangle, the maths
// between it and its host, and popups it opens under its controls, also after the host
// moved.
TEST_F(BusDock, ADockedWindowsPopupOpensUnderItsControlOnTheScreen) {
    const HWND peer = StartPeer("ZQ:BusDocking", "Placed peer");
    ASSERT_TRUE(peer);
    ASSERT_EQ(SendMessage(peer, PEER_DOCK, WPARAM(host_), 0), 1);
    const ::Window docked = DockedXWindow();
    ASSERT_TRUE(docked);
    RECT r{};
    GetWindowRect(peer, &r);
    const POINT at = RootPosition(docked);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
    EXPECT_EQ(r.right - r.left, 160);
    POINT origin{0, 0};
    MapWindowPoints(peer, host_, &origin, 1);
    EXPECT_EQ(origin.x, 8);
    EXPECT_EQ(origin.y, 3);

    // Under the first edit, at (10, 10) - (130, 32) of its client area.
    auto expectPopupUnderEdit = [&] {
        PostMessage(peer, PEER_POPUP, 0, 0);
        ::Window popup = 0;
        ASSERT_TRUE(PumpUntil([&] { return (popup = ShownPopup()) != 0; }));
        const POINT docked_at = RootPosition(docked);
        const POINT popup_at = RootPosition(popup);
        EXPECT_EQ(popup_at.x, docked_at.x + 10);
        EXPECT_EQ(popup_at.y, docked_at.y + 32);
        // A click outside closes it.
        RECT host{};
        GetWindowRect(host_, &host);
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(host.right - 30),
                              std::to_string(host.bottom - 30), "click", "1"}),
                  0);
        ASSERT_TRUE(PumpUntil([&] { return ShownPopup() == 0; }));
    };
    expectPopupUnderEdit();
    const POINT before = RootPosition(docked);
    MoveWindow(host_, 300, 250, 400, 300, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return RootPosition(docked).x != before.x; }));
    expectPopupUnderEdit();
}

bool g_guestDestroyed = false;
::Window g_guestXWindowAtDestroy = 0;
LRESULT CALLBACK GuestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        g_guestDestroyed = true;
        g_guestXWindowAtDestroy = XWindowOf(hwnd);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// This process docks into the other's window, as an applet docks into the rack.
TEST_F(BusDock, AWindowHereDocksIntoAnotherProgramsAndGoesWithIt) {
    pid_t pid = 0;
    const HWND peer = StartPeer("ZQ:BusHostPeer", "Host peer", &pid);
    ASSERT_TRUE(peer);
    g_guestDestroyed = false;
    const HWND guest = MakeWindow("ZQ:BusGuest", "Guest", GuestProc, WS_OVERLAPPEDWINDOW, 120, 40);
    ShowWindow(guest, SW_SHOWNORMAL);
    ShowWindow(guest, SW_HIDE);
    SetWindowLong(guest, GWL_STYLE, WS_CHILD);
    SetWindowWord(guest, GWW_ID, PEER_DOCKED_ID);
    EXPECT_EQ(SetParent(guest, peer), GetDesktopWindow());
    EXPECT_EQ(GetParent(guest), peer);
    EXPECT_EQ(GetDlgItem(peer, PEER_DOCKED_ID), guest) << "the host answers with this process's own window";
    EXPECT_EQ(FindWindow("ZQ:BusGuest", nullptr), HWND()) << "no top-level window any more";
    ShowWindow(guest, SW_SHOW);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(XConnection(), XWindowOf(guest), &root, &parent, &children, &count));
    if (children) XFree(children);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(XConnection(), parent, &hint));
    EXPECT_STREQ(hint.res_class, "ZQ:BusHostPeer") << "the X window is under the host's";
    XFree(hint.res_name);
    XFree(hint.res_class);

    // The host's program dies: the window that lived in its window goes too, without
    // showing up as a top-level window of its own in between.
    const ::Window docked = XWindowOf(guest);
    g_guestXWindowAtDestroy = 0;
    kill(pid, SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(guest); }));
    EXPECT_TRUE(g_guestDestroyed);
    EXPECT_TRUE(g_guestXWindowAtDestroy == 0 || g_guestXWindowAtDestroy == docked)
        << "it got a new X window before it went";
}

// The server's notices of a host program's end may come in either order: here the docked
// window's X window is seen gone before the program's bus window. The window still goes
// with its host window, without a top-level X window of its own in between.
TEST_F(BusDock, AWindowWhoseHostDiesFirstGoesWithoutShowingOnItsOwn) {
    pid_t pid = 0;
    const HWND peer = StartPeer("ZQ:BusHostPeer", "Host peer", &pid);
    ASSERT_TRUE(peer);
    g_guestDestroyed = false;
    const HWND guest = MakeWindow("ZQ:BusGuest", "Guest", GuestProc, WS_OVERLAPPEDWINDOW, 120, 40);
    SetWindowLong(guest, GWL_STYLE, WS_CHILD);
    ASSERT_EQ(SetParent(guest, peer), GetDesktopWindow());
    ShowWindow(guest, SW_SHOW);
    const ::Window docked = XWindowOf(guest);
    ::Window root = 0, hostWindow = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(XConnection(), docked, &root, &hostWindow, &children, &count));
    if (children) XFree(children);
    const std::optional<ProxyTarget> host = TargetOf(static_cast<uint16_t>(peer));
    ASSERT_TRUE(host);

    // Nothing is handled here until both are gone: the docked window's end first.
    XDestroyWindow(XConnection(), hostWindow);
    XSync(XConnection(), False);
    kill(pid, SIGKILL);
    ASSERT_TRUE(Ended(pid));
    for (int tries = 0; tries < 500; ++tries) {
        XErrorTrap trap;
        XWindowAttributes attributes{};
        XGetWindowAttributes(XConnection(), host->owner, &attributes);
        if (trap.Check() != 0) break;
        usleep(2000);
    }
    g_guestXWindowAtDestroy = 0;
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(guest); }));
    EXPECT_TRUE(g_guestDestroyed);
    EXPECT_TRUE(g_guestXWindowAtDestroy == 0 || g_guestXWindowAtDestroy == docked)
        << "it got a new X window before it went";
}

}  // namespace
}  // namespace zq::x11::test
