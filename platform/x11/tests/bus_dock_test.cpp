// Docking another program's window into a window of this process, as the rack docks its
// units: the X window goes under this one's, keeps painting and taking clicks in its own
// process, is moved and shown by this process through its owner, and goes when its host
// window goes.
#include "x11/tests/bus_fixture.h"

#include <cstdlib>

#include <X11/Xutil.h>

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
    }

    // The X windows under the host's X window.
    std::vector<::Window> HostChildren() {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<::Window> out;
        if (XQueryTree(XConnection(), XWindowOf(host_), &root, &parent, &children, &count))
            out.assign(children, children + count);
        if (children) XFree(children);
        return out;
    }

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

bool g_guestDestroyed = false;
LRESULT CALLBACK GuestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) g_guestDestroyed = true;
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

    // The host's program dies: the window that lived in its window goes too.
    kill(pid, SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(guest); }));
    EXPECT_TRUE(g_guestDestroyed);
}

}  // namespace
}  // namespace zq::x11::test
