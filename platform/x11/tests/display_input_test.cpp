// Real X input reaching window procedures: clicks and double clicks at the right client
// points, keys with their virtual keys, scan codes and characters, auto-repeat, and
// activation by the window manager.
#include <thread>

#include "x11/tests/display_fixture.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace zq::x11::test {
namespace {

class InputTest : public DisplayTest {
protected:
    // A shown window with the keyboard, its log cleared.
    HWND FocusedWindow() {
        HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
        ShowAndWait(h);
        Tool({"xdotool", "windowactivate", "--sync", Id(XWindowOf(h))});
        EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == h; }));
        SetFocus(h);
        Pump(30);
        Log().clear();
        return h;
    }
};

TEST_F(InputTest, ClicksArriveAtTheirClientPoint) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    Log().clear();
    const std::string id = Id(XWindowOf(h));
    Tool({"xdotool", "mousemove", "--window", id, "30", "40", "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_LBUTTONUP, h) == 1; })) << Dump();
    const Sent* down = Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->lParam, MAKELPARAM(30, 40));
    EXPECT_EQ(down->wParam, MK_LBUTTON);

    // The class takes double clicks: the second press of a quick pair is one.
    Tool({"xdotool", "click", "--repeat", "2", "--delay", "50", "1"});
    EXPECT_TRUE(PumpUntil([&] { return Count(WM_LBUTTONDBLCLK, h) == 1; }));
    Tool({"xdotool", "click", "3"});
    EXPECT_TRUE(PumpUntil([&] { return Count(WM_RBUTTONUP, h) == 1; }));
}

TEST_F(InputTest, MovesReachTheWindowUnderThePointer) {
    HWND a = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    HWND b = Make(WS_OVERLAPPEDWINDOW, 500, 100, 300, 200);
    ShowAndWait(a);
    ShowAndWait(b);
    Log().clear();
    Tool({"xdotool", "mousemove", "--window", Id(XWindowOf(a)), "10", "12"});
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE, a) > 0; }));
    EXPECT_EQ(Last(WM_MOUSEMOVE)->lParam, MAKELPARAM(10, 12));
    Tool({"xdotool", "mousemove", "--window", Id(XWindowOf(b)), "70", "80"});
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE, b) > 0; }));
    EXPECT_EQ(Last(WM_MOUSEMOVE)->lParam, MAKELPARAM(70, 80));
    // The platform's cursor position follows, in window-system screen coordinates.
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 500 + 4 + 70);
    EXPECT_EQ(p.y, 100 + 23 + 80);
}

struct KeyCase {
    const char* keys;  // for xdotool key
    UINT vk;
    UINT scan;
    bool extended;
    int character;  // WM_CHAR's, -1 for none
};

const KeyCase kKeyCases[] = {
    {"a", 'A', 0x1E, false, 'a'},
    {"shift+a", 'A', 0x1E, false, 'A'},
    {"5", '5', 0x06, false, '5'},
    {"Return", VK_RETURN, 0x1C, false, '\r'},
    {"KP_Enter", VK_RETURN, 0x1C, true, '\r'},
    {"Home", VK_HOME, 0x47, true, -1},
    {"F5", VK_F5, 0x3F, false, -1},
    {"Control_R", VK_CONTROL, 0x1D, true, -1},
    {"ctrl+b", 'B', 0x30, false, 2},
    {"minus", 0xBD, 0x0C, false, '-'},
    // Not on the US keyboard (the test lends it a spare key): the character is Latin-1,
    // which is the code page's too.
    {"adiaeresis", 0, 0, false, 0xE4},
};

// Maps a spare keycode to a keysym while it lives. (xdotool would lend one itself, but
// takes it back before a client as busy as a test has read the mapping.)
class SpareKey {
public:
    explicit SpareKey(KeySym sym) : d_(XOpenDisplay(nullptr)) {
        int low = 0, high = 0;
        XDisplayKeycodes(d_, &low, &high);
        for (int k = high; k >= low && !code_; --k)
            if (XkbKeycodeToKeysym(d_, static_cast<KeyCode>(k), 0, 0) == NoSymbol) code_ = k;
        if (code_) XChangeKeyboardMapping(d_, code_, 1, &sym, 1);
        XSync(d_, False);
    }
    ~SpareKey() {
        KeySym none = NoSymbol;
        if (code_) XChangeKeyboardMapping(d_, code_, 1, &none, 1);
        XCloseDisplay(d_);
    }

private:
    Display* d_;
    int code_ = 0;
};

TEST_F(InputTest, KeysGiveVirtualKeysScanCodesAndCharacters) {
    HWND h = FocusedWindow();
    SpareKey umlaut(XK_adiaeresis);
    Pump(50);
    for (const KeyCase& k : kKeyCases) {
        SCOPED_TRACE(k.keys);
        Log().clear();
        Tool({"xdotool", "key", "--clearmodifiers", k.keys});
        ASSERT_TRUE(PumpUntil([&] {
            for (const Sent& s : Log())
                if (s.message == WM_KEYUP && (k.vk == 0 || s.wParam == k.vk)) return true;
            return false;
        }));
        Pump(20);
        const Sent* down = nullptr;
        for (const Sent& s : Log())
            if (s.message == WM_KEYDOWN && (k.vk == 0 || s.wParam == k.vk)) down = &s;
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->hwnd, h);
        if (k.vk) {
            const DWORD l = static_cast<DWORD>(down->lParam);
            EXPECT_EQ((l >> 16) & 0xFF, k.scan);
            EXPECT_EQ((l & (1u << 24)) != 0, k.extended);
            EXPECT_EQ(l & (1u << 30), 0u);  // not a repeat
        }
        const Sent* ch = Last(WM_CHAR);
        if (k.character < 0) {
            EXPECT_EQ(ch, nullptr);
        } else {
            ASSERT_NE(ch, nullptr);
            EXPECT_EQ(ch->wParam, static_cast<WPARAM>(k.character));
        }
    }
}

TEST_F(InputTest, HeldKeyRepeatsAsKeyDownsWithThePreviousStateBit) {
    HWND h = FocusedWindow();
    Tool({"xdotool", "keydown", "x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    Tool({"xdotool", "keyup", "x"});
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_KEYUP, h) == 1; }));
    size_t downs = 0, repeats = 0;
    for (const Sent& s : Log())
        if (s.message == WM_KEYDOWN && s.wParam == 'X') {
            ++downs;
            if (static_cast<DWORD>(s.lParam) & (1u << 30)) ++repeats;
        }
    EXPECT_GE(downs, 3u);
    EXPECT_EQ(repeats, downs - 1);  // only the first press was up before
    EXPECT_EQ(Count(WM_KEYUP, h), 1u);
}

TEST_F(InputTest, WindowManagerActivationActivates) {
    HWND a = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, "A");
    HWND b = Make(WS_OVERLAPPEDWINDOW, 500, 100, 300, 200, "B");
    ShowAndWait(a);
    ShowAndWait(b);
    Tool({"xdotool", "windowactivate", "--sync", Id(XWindowOf(a))});
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == a; }));
    Log().clear();
    Tool({"xdotool", "windowactivate", "--sync", Id(XWindowOf(b))});
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == b; }));
    const Sent* activate = Last(WM_ACTIVATE);
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->hwnd, b);
    EXPECT_EQ(activate->wParam, WA_ACTIVE);

    // The program activates a window: the window manager gives it the keyboard.
    SetActiveWindow(a);
    EXPECT_TRUE(PumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(XConnection(), &focus, &revert);
        return focus == XWindowOf(a);
    }));
}

TEST_F(InputTest, KeysHeldWhenTheFocusLeavesAreLetGo) {
    HWND h = FocusedWindow();
    Tool({"xdotool", "keydown", "Control_L"});
    ASSERT_TRUE(PumpUntil([&] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }));
    // The user switches to another program and lets go of Ctrl there.
    Display* other = XOpenDisplay(nullptr);
    ::Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 700, 500, 100, 100, 0, 0, 0);
    XMapWindow(other, w);
    XSync(other, False);
    Tool({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() != h; }));
    Tool({"xdotool", "keyup", "Control_L"});
    EXPECT_TRUE(PumpUntil([&] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) == 0; }));
    XCloseDisplay(other);
}

TEST_F(InputTest, ClickOutsideAnOpenPopupMenuClosesIt) {
    HWND h = FocusedWindow();
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 7, "Item");
    // While the menu's loop runs, a click far away from it.
    static bool clicked;
    clicked = false;
    SetTimer(h, 1, 200, [](HWND, UINT, UINT, DWORD) {
        if (clicked) return;
        clicked = true;
        RunProgram({"xdotool", "mousemove", "1200", "1000", "click", "1"});
    });
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 150, 150, 0, h, nullptr));
    KillTimer(h, 1);
    // The menu closed because of the click, and chose nothing.
    EXPECT_TRUE(clicked);
    Pump(50);
    EXPECT_EQ(Count(WM_COMMAND, h), 0u);
    DestroyMenu(menu);
}

}  // namespace
}  // namespace zq::x11::test
