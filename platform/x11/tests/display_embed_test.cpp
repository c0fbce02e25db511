// Docking a window of this program into another X window (EmbedXWindow, as docking into
// another program's window does): the window manager must have let go of it first.
#include "x11/tests/display_fixture.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zq::x11::test {
namespace {

using DisplayEmbed = DisplayTest;
using std::chrono::milliseconds;

// Shown and hidden again before the window manager saw the map (it is stopped meanwhile):
// once it goes on it would still take the window, out of whatever parent it has by then.
TEST_F(DisplayEmbed, WaitsUntilTheWindowManagerHasSeenAWindowShownJustBefore) {
    Display* d = XConnection();
    const ::Window parent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 200, 0, 0, 0);
    const HWND h = Make(WS_OVERLAPPEDWINDOW, 50, 50, 200, 100);
    const pid_t wm = XServer::Shared().windowManager();
    ASSERT_GT(wm, 0);
    ASSERT_EQ(kill(wm, SIGSTOP), 0);
    ShowWindow(h, SW_SHOWNORMAL);
    ShowWindow(h, SW_HIDE);
    std::atomic<bool> resumed{false};
    std::thread resume([wm, &resumed] {
        std::this_thread::sleep_for(milliseconds(300));
        resumed = true;
        kill(wm, SIGCONT);
    });
    const ::Window xid = EmbedXWindow(h, parent, 0, 0);
    const bool waitedForIt = resumed;
    resume.join();
    ASSERT_TRUE(xid);
    EXPECT_TRUE(waitedForIt) << "docked while the window manager could still take it";

    Pump(200);
    ::Window root = 0, now = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(d, xid, &root, &now, &children, &count));
    if (children) XFree(children);
    EXPECT_EQ(now, parent);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, xid, XInternAtom(d, "WM_STATE", False), 0, 2, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data) XFree(data);
    EXPECT_EQ(items, 0u) << "the window manager manages it";
    DestroyWindow(h);
    XDestroyWindow(d, parent);
}

}  // namespace
}  // namespace zq::x11::test
