// The keyboard and a window docked from another program: a click into it gives it the
// keys (its own program routes them to its focus, Tab included), the host's window stays
// the active one meanwhile, and a click into the host's own part takes them back.
#include "x11/tests/bus_fixture.h"

#include <string>

namespace zq::x11::test {
namespace {

class BusDockKeys : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        host_ = MakeWindow("ZQ:KeysHost", "Keys host", nullptr, WS_OVERLAPPEDWINDOW, 400, 300);
        hostEdit_ = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 200, 100, 150, 22, host_,
                                 HMENU(300), HINSTANCE(), nullptr);
        ShowWindow(host_, SW_SHOWNORMAL);
        UpdateWindow(host_);
        ASSERT_TRUE(PumpUntil([&] { return XFocus() == XWindowOf(host_); })) << "the window manager focuses it";
        peer_ = StartPeer("ZQ:KeysPeer", "Keys peer");
        ASSERT_TRUE(peer_);
        ASSERT_EQ(SendMessage(peer_, PEER_DOCK, WPARAM(host_), 0), 1);
        ASSERT_TRUE(PumpUntil([&] { return SendMessage(peer_, PEER_PAINTS, 0, 0) > 0; }));
        ASSERT_TRUE(PumpUntil([&] { return IsActiveHere(); }));
    }

    static ::Window XFocus() {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(XConnection(), &focus, &revert);
        return focus;
    }

    static ::Window ActiveOnRoot() {
        Display* d = XConnection();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window active = 0;
        if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && count == 1)
            active = *reinterpret_cast<::Window*>(data);
        if (data) XFree(data);
        return active;
    }

    // The host is the active window, for this process and for the window manager.
    bool IsActiveHere() const { return GetActiveWindow() == host_ && ActiveOnRoot() == XWindowOf(host_); }

    static std::string TextOf(HWND hwnd) {
        char text[64];
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    static void Click(POINT screen) {
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y), "click",
                              "1"}),
                  0);
    }
    // A real click at a point of one of the host's windows.
    static void ClickHere(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        Click(p);
    }
    // A real click at a point of the docked window's client area: its X window, the
    // host's one X child, shows just that.
    void ClickInPeer(int x, int y) {
        const std::vector<::Window> children = ChildrenOf(XWindowOf(host_));
        ASSERT_EQ(children.size(), 1u);
        const ::Window docked = children[0];
        ::Window child = 0;
        int rootX = 0, rootY = 0;
        XTranslateCoordinates(XConnection(), docked, DefaultRootWindow(XConnection()), x, y, &rootX, &rootY, &child);
        Click({rootX, rootY});
    }

    // The pointer away from the docked window, over the host's own part: X would give the
    // keys to the window under the pointer while the host's window has the focus.
    void PointerAway() {
        POINT p{300, 200};
        ClientToScreen(host_, &p);
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)}), 0);
    }

    static void Keys(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(RunProgram(argv), 0);
    }

    HWND host_;
    HWND hostEdit_;
    HWND peer_;
};

TEST_F(BusDockKeys, AClickGivesTheDockedWindowTheKeysAndAClickOnTheHostTakesThemBack) {
    const HWND edit = GetDlgItem(peer_, PEER_EDIT_ID);
    const HWND edit2 = GetDlgItem(peer_, PEER_EDIT2_ID);
    ASSERT_TRUE(edit && edit2);

    // Behind the first edit's text (at (10, 10), 120 wide): the caret goes to its end.
    ClickInPeer(125, 21);
    EXPECT_TRUE(PumpUntil([&] { return SendMessage(peer_, PEER_FOCUS_ID, 0, 0) == PEER_EDIT_ID; }));
    PointerAway();
    Keys({"type", "ab"});
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) == "child textab"; })) << TextOf(edit);
    // Tab goes through the peer's IsDialogMessage.
    Keys({"key", "Tab"});
    Keys({"type", "c"});
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit2) == "c"; })) << TextOf(edit2);
    EXPECT_EQ(SendMessage(peer_, PEER_FOCUS_ID, 0, 0), PEER_EDIT2_ID);
    EXPECT_EQ(TextOf(hostEdit_), "");
    EXPECT_TRUE(IsActiveHere()) << "the host's window stays the active one";

    // Back into the host's own edit: the keys are the host's again, and the peer lets go
    // of its focus.
    ClickHere(hostEdit_, 20, 11);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == hostEdit_; }));
    Keys({"type", "z"});
    EXPECT_TRUE(PumpUntil([&] { return TextOf(hostEdit_) == "z"; })) << TextOf(hostEdit_);
    EXPECT_EQ(TextOf(edit2), "c");
    EXPECT_TRUE(PumpUntil([&] { return SendMessage(peer_, PEER_FOCUS_ID, 0, 0) == -1; }));

    // And into the peer once more: the host does not take the keys back.
    ClickInPeer(125, 45);
    PointerAway();
    Keys({"type", "d"});
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit2) == "cd"; })) << TextOf(edit2);
    EXPECT_EQ(TextOf(hostEdit_), "z");
    EXPECT_TRUE(IsActiveHere());
}

// The window manager focuses the host's window again (another window was active
// meanwhile): the keys go back to the docked window that had them, as Windows gives the
// focus back to the window that had it when its top-level window comes back.
TEST_F(BusDockKeys, TheDockedWindowGetsTheKeysAgainWhenTheHostComesBack) {
    const HWND edit2 = GetDlgItem(peer_, PEER_EDIT2_ID);
    ClickInPeer(125, 45);
    ASSERT_TRUE(PumpUntil([&] { return SendMessage(peer_, PEER_FOCUS_ID, 0, 0) == PEER_EDIT2_ID; }));
    const HWND other = MakeWindow("ZQ:KeysOther", "Other", nullptr, WS_OVERLAPPEDWINDOW, 200, 100);
    ShowWindow(other, SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return XFocus() == XWindowOf(other); }));
    EXPECT_TRUE(PumpUntil([&] { return SendMessage(peer_, PEER_FOCUS_ID, 0, 0) == -1; })) << "it lost the keys";

    Keys({"windowactivate", std::to_string(XWindowOf(host_))});
    ASSERT_TRUE(PumpUntil([&] { return IsActiveHere(); }));
    PointerAway();
    Keys({"type", "e"});
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit2) == "e"; })) << TextOf(edit2);
    EXPECT_EQ(GetFocus(), HWND()) << "another program's window has the keys";
}

// The docked window goes while it has the keys: they come back to the host's window.
TEST_F(BusDockKeys, TheKeysComeBackWhenTheDockedProgramEnds) {
    ClickInPeer(125, 45);
    ASSERT_TRUE(PumpUntil([&] { return SendMessage(peer_, PEER_FOCUS_ID, 0, 0) == PEER_EDIT2_ID; }));
    for (pid_t pid : peers_) kill(pid, SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == host_; }));
    EXPECT_EQ(XFocus(), XWindowOf(host_));
    EXPECT_EQ(GetActiveWindow(), host_);
}

}  // namespace
}  // namespace zq::x11::test
