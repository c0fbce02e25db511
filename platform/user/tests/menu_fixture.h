// What the menu tests share: a window with the test program's menu bar, points on the bar
// and in the open popups, and a script of steps played while a menu waits for input.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/module.h"
#include "test_support.h"
#include "user/inject.h"
#include "user/internal.h"
#include "user/menu_internal.h"

namespace zq::user::test {

// The commands of the test program's MainMenu (tests/data/user_tests.rc).
enum : UINT {
    kNew = 101,
    kOpen = 102,
    kExit = 103,
    kChime = 111,
    kLoop = 201,
    kRecord = 202,
    kSpeed = 203,
    kPlay = 300,
    kAbout = 401,
};
// Its bar items, and the popups' items by position.
enum { kFileItem, kOptionsItem, kPlayItem, kHelpItem };
enum { kNewPos, kOpenPos, kFileSeparatorPos, kRecentPos, kExitPos };
enum { kLoopPos, kRecordPos, kOptionsSeparatorPos, kSpeedPos };

// A menu item's text as GetMenuString gives it into a buffer of `size`.
inline std::string StringOf(HMENU m, UINT item, UINT flags, int size = 64) {
    std::string buffer(static_cast<size_t>(size), '\x7F');
    const int n = GetMenuString(m, item, buffer.data(), size, flags);
    return buffer.substr(0, static_cast<size_t>(n));
}

// Items of a menu: flags without a popup's count, text, command.
struct Expected {
    UINT flags;
    const char* text;
    UINT id;
};

inline void ExpectItems(HMENU m, std::initializer_list<Expected> items) {
    ASSERT_EQ(GetMenuItemCount(m), static_cast<int>(items.size()));
    int i = 0;
    for (const Expected& e : items) {
        SCOPED_TRACE(e.text);
        const UINT state = GetMenuState(m, i, MF_BYPOSITION);
        EXPECT_EQ((e.flags & MF_POPUP) ? state & 0xFF : state, e.flags);
        EXPECT_EQ(StringOf(m, i, MF_BYPOSITION), e.text);
        if (!(e.flags & MF_POPUP)) {
            EXPECT_EQ(GetMenuItemID(m, i), e.id);
        }
        ++i;
    }
}

// The popup-menu windows on the screen, the deepest (topmost) first.
inline std::vector<HWND> PopupWindows() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM out) {
            char name[16] = {};
            GetClassName(hwnd, name, sizeof name);
            if (std::string(name) == "#32768" && IsWindowVisible(hwnd))
                reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The centre of an item of an open popup, on the screen.
inline POINT PopupItemPoint(HWND popup, int index) {
    const Menu* m = FindMenu(PopupWindowMenu(popup));
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return {-1, -1};
    POINT p = Centre(m->items[static_cast<size_t>(index)].rect);
    ClientToScreen(popup, &p);
    return p;
}

class MenuTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        menu = LoadMenu(kernel::ProgramInstance(), "MainMenu");
        ASSERT_TRUE(menu);
        hwnd = CreateWindow(RecordingClass(), "Player", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 420, 260, HWND(),
                            menu, HINSTANCE(), nullptr);
        ASSERT_TRUE(hwnd);
        PumpMessages();
        Log().clear();
        CurrentHandler() = [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) { return Handle(h, m, w, l, r); };
    }

    void TearDown() override {
        steps.clear();
        extra = nullptr;
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        WindowsTest::TearDown();
    }

    // Each time the menu waits for input (WM_ENTERIDLE) the next step runs; with none left
    // the menu is cancelled, which a test that expected it to close by itself notices.
    bool Handle(HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (m == WM_ENTERIDLE) {
            if (!steps.empty()) {
                auto step = std::move(steps.front());
                steps.pop_front();
                step();
            } else {
                ++cancelled;
                SendMessage(h, WM_CANCELMODE, 0, 0);
            }
            r = 0;
            return true;
        }
        return extra && extra(h, m, w, l, r);
    }

    template <class... Steps>
    void Script(Steps... s) {
        (steps.push_back(s), ...);
    }

    // The centre of a bar item and of the system-menu box, on the screen.
    POINT BarPoint(int index) const {
        Window* w = FindWin(hwnd);
        LayoutMenuBar(w);
        RECT r = FindMenu(GetMenu(hwnd))->items[static_cast<size_t>(index)].rect;
        const RECT onScreen = WindowRectOnScreen(w);
        OffsetRect(&r, onScreen.left, onScreen.top);
        return Centre(r);
    }
    POINT SystemBoxPoint() const {
        RECT r;
        GetWindowRect(hwnd, &r);
        return {r.left + 4 + 9, r.top + 4 + 9};
    }

    // DefWindowProc opens menus with these: they are the way in, not a choice.
    static bool OpensMenu(const Recorded& r) {
        return r.message == WM_SYSCOMMAND && ((r.wParam & 0xFFF0) == SC_MOUSEMENU || (r.wParam & 0xFFF0) == SC_KEYMENU);
    }
    // The menu messages the window got, in order.
    std::vector<Recorded> MenuMessages() const {
        std::vector<Recorded> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && !OpensMenu(r) &&
                (r.message == WM_INITMENU || r.message == WM_INITMENUPOPUP || r.message == WM_MENUSELECT ||
                 r.message == WM_COMMAND || r.message == WM_SYSCOMMAND || r.message == WM_MENUCHAR))
                out.push_back(r);
        return out;
    }
    // The commands that arrived: WM_COMMAND's IDs (WM_SYSCOMMAND's with `system`).
    std::vector<UINT> Commands(bool system = false) const {
        std::vector<UINT> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && !OpensMenu(r) && r.message == (system ? WM_SYSCOMMAND : WM_COMMAND))
                out.push_back(r.wParam);
        return out;
    }

    bool Hilited(HMENU m, int index) const { return (GetMenuState(m, index, MF_BYPOSITION) & MF_HILITE) != 0; }

    HMENU menu;
    HWND hwnd;
    std::deque<std::function<void()>> steps;
    int cancelled = 0;
    Handler extra;  // the window's own answers, besides the script's
};

}  // namespace zq::user::test
