// Accelerator tables: loading them, which key messages with which Shift, Ctrl and Alt
// states become which commands, and how the window's menus take part (WM_INITMENU before,
// greyed items giving no command, the system menu's commands as WM_SYSCOMMAND).
#include <gtest/gtest.h>

#include <array>

#include "menu_fixture.h"

namespace zq::user::test {
namespace {

class Accelerators : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GetKeyboardState(saved_.data());
        table = LoadAccelerators(kernel::ProgramInstance(), "MainKeys");
        ASSERT_TRUE(table);
    }
    void TearDown() override {
        SetKeyboardState(saved_.data());
        MenuTest::TearDown();
    }

    // The Shift, Ctrl and Alt state GetKeyState reports, as of the message being handled.
    static void Modifiers(bool shift, bool ctrl, bool alt) {
        std::array<BYTE, 256> state{};
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(state.data());
    }

    int Translate(UINT message, WPARAM key) {
        MSG msg{hwnd, message, key, 1, 0, {0, 0}};
        return TranslateAccelerator(hwnd, table, &msg);
    }

    HACCEL table;

private:
    std::array<BYTE, 256> saved_{};
};

TEST_F(Accelerators, KeysAndModifiersGiveTheirCommands) {
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        bool shift, ctrl, alt;
        UINT command;  // 0: not translated
        UINT sent;     // WM_COMMAND or WM_SYSCOMMAND
    } cases[] = {
        {"a virtual key alone", WM_KEYDOWN, VK_F5, false, false, false, kSpeed, WM_COMMAND},
        {"with Shift it is another key", WM_KEYDOWN, VK_F5, true, false, false, 0, 0},
        {"with Ctrl", WM_KEYDOWN, 'N', false, true, false, kNew, WM_COMMAND},
        {"with Ctrl and Shift", WM_KEYDOWN, 'N', true, true, false, 104, WM_COMMAND},
        {"Shift is not Ctrl", WM_KEYDOWN, 'N', true, false, false, 0, 0},
        {"nothing held", WM_KEYDOWN, 'N', false, false, false, 0, 0},
        {"Shift+Delete", WM_KEYDOWN, VK_DELETE, true, false, false, 105, WM_COMMAND},
        {"one modifier too many", WM_KEYDOWN, VK_DELETE, true, true, false, 0, 0},
        {"Ctrl+Alt comes as a system key", WM_SYSKEYDOWN, 'P', false, true, true, kPlay, WM_COMMAND},
        {"a key going up is no accelerator", WM_KEYUP, VK_F5, false, false, false, 0, 0},
        {"a control character", WM_CHAR, 0x0F, false, true, false, kOpen, WM_COMMAND},
        {"the virtual key of a character entry", WM_KEYDOWN, 0x0F, false, true, false, 0, 0},
        {"a character with Alt", WM_SYSCHAR, 'x', false, false, true, kExit, WM_COMMAND},
        {"the character without Alt", WM_CHAR, 'x', false, false, false, 0, 0},
        {"a system menu command", WM_KEYDOWN, VK_F2, false, true, false, SC_MINIMIZE, WM_SYSCOMMAND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        Modifiers(c.shift, c.ctrl, c.alt);
        EXPECT_EQ(Translate(c.message, c.key) != 0, c.command != 0);
        const auto m = MenuMessages();
        if (c.command == 0) {
            EXPECT_TRUE(m.empty());
            continue;
        }
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.back().message, c.sent);
        EXPECT_EQ(m.back().wParam, c.command);
        EXPECT_EQ(m.back().lParam, MAKELONG(0, 1));  // from an accelerator
        ShowWindow(hwnd, SW_RESTORE);  // the system command minimized it
    }
}

TEST_F(Accelerators, TheMenuHoldingTheCommandIsInitializedFirst) {
    Modifiers(false, false, false);
    Translate(WM_KEYDOWN, VK_F5);
    auto m = MenuMessages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].message, static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(HMENU(m[0].wParam), menu);
    EXPECT_EQ(m[1].message, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(HMENU(m[1].wParam), GetSubMenu(menu, kOptionsItem));
    EXPECT_EQ(m[1].lParam, MAKELONG(kOptionsItem, FALSE));
    EXPECT_EQ(m[2].message, static_cast<UINT>(WM_COMMAND));

    // A command the menus do not have goes without them; the system menu's comes with it.
    Log().clear();
    Modifiers(true, true, false);
    Translate(WM_KEYDOWN, 'N');
    m = MenuMessages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, static_cast<UINT>(WM_COMMAND));

    Log().clear();
    Modifiers(false, true, false);
    Translate(WM_KEYDOWN, VK_F2);
    m = MenuMessages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(HMENU(m[0].wParam), GetSystemMenu(hwnd, FALSE));
    EXPECT_EQ(m[1].lParam, MAKELONG(0, TRUE));
    EXPECT_EQ(m[2].message, static_cast<UINT>(WM_SYSCOMMAND));
}

TEST_F(Accelerators, TheBarItemOverTheCommandIsHighlightedWhileItRuns) {
    Window* w = FindWin(hwnd);
    const struct {
        const char* name;
        WPARAM key;
        bool shift, ctrl, alt;
        int hilited;  // the bar item highlighted while the command runs; -1 none
    } cases[] = {
        {"an item of a popup", VK_F5, false, false, false, kOptionsItem},
        {"a command on the bar", 'P', false, true, true, kPlayItem},
        {"NOINVERT", VK_F6, false, false, false, -1},
        {"a command the menu does not have", 'N', true, true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> during;
        COLORREF colour = CLR_INVALID;
        extra = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m != WM_COMMAND) return false;
            for (int i : {kFileItem, kOptionsItem, kPlayItem, kHelpItem})
                if (Hilited(menu, i)) during.push_back(i);
            if (c.hilited >= 0) {
                LayoutMenuBar(w);
                const RECT r = FindMenu(menu)->items[static_cast<size_t>(c.hilited)].rect;
                colour = WindowPixel(hwnd, r.left + 1, r.top + 1);
            }
            return false;
        };
        Modifiers(c.shift, c.ctrl, c.alt);
        EXPECT_TRUE(Translate(c.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, c.key));
        EXPECT_EQ(during, c.hilited < 0 ? std::vector<int>{} : std::vector<int>{c.hilited});
        if (c.hilited >= 0) {
            EXPECT_EQ(colour, GetSysColor(COLOR_HIGHLIGHT));  // as the user sees it
            EXPECT_FALSE(Hilited(menu, c.hilited));         // and over once it is done
        }
    }
}

TEST_F(Accelerators, GreyedItemsGiveNoCommandButTheKeyIsTaken) {
    Modifiers(false, true, false);
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'R'));  // Record is greyed in the resource
    EXPECT_TRUE(Commands().empty());

    // A program greys items as their popup is initialized: that counts too.
    extra = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_INITMENUPOPUP) EnableMenuItem(HMENU(w), kSpeed, MF_BYCOMMAND | MF_GRAYED);
        return false;
    };
    Modifiers(false, false, false);
    EXPECT_TRUE(Translate(WM_KEYDOWN, VK_F5));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Accelerators, AMinimizedWindowGetsOnlyCommandsOutsideItsMenuBar) {
    ShowWindow(hwnd, SW_MINIMIZE);
    PumpMessages();
    Log().clear();
    Modifiers(false, false, false);
    EXPECT_TRUE(Translate(WM_KEYDOWN, VK_F5));
    Modifiers(true, true, false);
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'N'));
    EXPECT_EQ(Commands(), std::vector<UINT>{104});
    EXPECT_EQ(MenuMessages().size(), 1u);  // no WM_INITMENU for the bar's command
}

TEST_F(Accelerators, WithTheMouseCapturedTheMenusAreNotInitialized) {
    SetCapture(hwnd);
    Modifiers(false, false, false);
    Translate(WM_KEYDOWN, VK_F5);
    ReleaseCapture();
    const auto m = MenuMessages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, static_cast<UINT>(WM_COMMAND));
}

TEST_F(Accelerators, TypedKeysReachTheTableThroughAMessageLoop) {
    InjectKey(VK_CONTROL, true);
    InjectKeyPress('N');
    InjectKey(VK_CONTROL, false);
    MSG msg;
    int translated = 0;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (TranslateAccelerator(hwnd, table, &msg)) {
            ++translated;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(translated, 1);
    EXPECT_EQ(Commands(), std::vector<UINT>{kNew});
}

TEST_F(Accelerators, LoadingAndBadArguments) {
    EXPECT_EQ(LoadAccelerators(kernel::ProgramInstance(), "mainkeys"), table);  // loaded once
    EXPECT_FALSE(LoadAccelerators(kernel::ProgramInstance(), "NoKeys"));
    EXPECT_FALSE(LoadAccelerators(kernel::ProgramInstance(), "MainMenu"));  // not a table
    MSG msg{hwnd, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
    Modifiers(false, false, false);
    EXPECT_EQ(TranslateAccelerator(hwnd, HACCEL(), &msg), 0);
    EXPECT_EQ(TranslateAccelerator(hwnd, HACCEL(static_cast<WORD>(menu)), &msg), 0);
    EXPECT_EQ(TranslateAccelerator(HWND(), table, &msg), 0);
    EXPECT_EQ(TranslateAccelerator(hwnd, table, nullptr), 0);
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace zq::user::test
