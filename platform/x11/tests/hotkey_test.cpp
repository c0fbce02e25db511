// System-wide hot keys: Ctrl+Alt+key pressed while another program has the keyboard
// reaches our window, whatever the lock keys; a key another program grabbed is refused.
#include <X11/keysym.h>

#include "x11/hotkey.h"
#include "x11/tests/display_fixture.h"

namespace zq::x11::test {
namespace {

constexpr UINT kHotKeyMessage = 3025;
constexpr UINT kCtrlAlt = kHotKeyControl | kHotKeyAlt;

class HotKeyTest : public DisplayTest {
protected:
    // Another program's window has the keyboard.
    static void FocusElsewhere(Display* other) {
        ::Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 700, 500, 100, 100, 0, 0, 0);
        XMapWindow(other, w);
        XSync(other, False);
        RunProgram({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    }
};

TEST_F(HotKeyTest, PressAnywhereDeliversTheMessage) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    Display* other = XOpenDisplay(nullptr);
    FocusElsewhere(other);
    ASSERT_TRUE(RegisterSystemHotKey(h, kHotKeyMessage, 'X', kCtrlAlt, 'X'));
    // (Ctrl+Alt+Up is openbox's own: its default configuration switches desktops with it.)
    ASSERT_TRUE(RegisterSystemHotKey(h, kHotKeyMessage, VK_SPACE, kCtrlAlt, VK_SPACE));
    // Plain, with Caps Lock and with Num Lock on: each gives exactly one message.
    for (const char* locks : {"", "Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(locks);
        if (*locks) Tool({"xdotool", "key", locks});
        Log().clear();
        Tool({"xdotool", "key", "ctrl+alt+x"});
        Tool({"xdotool", "key", "ctrl+alt+space"});
        ASSERT_TRUE(PumpUntil([&] { return Count(kHotKeyMessage, h) == 2; }));
        Pump(50);
        EXPECT_EQ(Count(kHotKeyMessage, h), 2u);
        EXPECT_EQ(Last(kHotKeyMessage)->wParam, static_cast<WPARAM>(VK_SPACE));
        if (*locks) Tool({"xdotool", "key", locks});
    }
    // Without both modifiers the key is nobody's hot key.
    Log().clear();
    Tool({"xdotool", "key", "ctrl+x"});
    Pump(150);
    EXPECT_EQ(Count(kHotKeyMessage, h), 0u);

    EXPECT_TRUE(UnregisterSystemHotKey(h, 'X', kCtrlAlt));
    EXPECT_FALSE(UnregisterSystemHotKey(h, 'X', kCtrlAlt));
    Tool({"xdotool", "key", "ctrl+alt+x"});
    Pump(150);
    EXPECT_EQ(Count(kHotKeyMessage, h), 0u);
    UnregisterSystemHotKeys(h);
    XCloseDisplay(other);
}

TEST_F(HotKeyTest, KeyHeldByAnotherProgramIsRefused) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    HWND g = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    Display* other = XOpenDisplay(nullptr);
    const KeyCode y = XKeysymToKeycode(other, XK_y);
    XGrabKey(other, y, ControlMask | Mod1Mask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    EXPECT_FALSE(RegisterSystemHotKey(h, kHotKeyMessage, 'Y', kCtrlAlt, 1));
    XCloseDisplay(other);
    // Once the other program is gone the key is free.
    EXPECT_TRUE(RegisterSystemHotKey(h, kHotKeyMessage, 'Y', kCtrlAlt, 1));
    // Within the program a key belongs to one window.
    EXPECT_FALSE(RegisterSystemHotKey(g, kHotKeyMessage, 'Y', kCtrlAlt, 2));
    // A window that goes takes its keys with it.
    DestroyWindow(h);
    EXPECT_TRUE(RegisterSystemHotKey(g, kHotKeyMessage, 'Y', kCtrlAlt, 2));
    UnregisterSystemHotKeys(g);
}

}  // namespace
}  // namespace zq::x11::test
