// Keyboard input: the key messages and the bits of their lParam, where keys go without a
// focus window, the key state as messages are processed, and the characters
// TranslateMessage makes.
#include "input_fixture.h"

namespace zq::user::test {
namespace {

class Keyboard : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        top_ = Top({100, 100, 300, 250});
        focus_ = Child(top_, {10, 10, 110, 90});
        SetFocus(focus_);
        PumpMessages();
        Log().clear();
    }

    // The key and character messages the focus window and the active window got.
    static std::vector<Recorded> Keys() {
        return Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR});
    }

    HWND top_, focus_;
};

TEST_F(Keyboard, KeyMessagesCarryRepeatScanCodeExtendedContextPreviousAndTransitionBits) {
    // One script: each step's message depends on what is down before it.
    struct Step {
        UINT vk;
        bool down;
        bool extended;
        UINT message;
        DWORD lParam;
    } steps[] = {
        {'A', true, false, WM_KEYDOWN, 0x001E0001},
        {'A', true, false, WM_KEYDOWN, 0x401E0001},  // auto-repeat: previously down
        {'A', false, false, WM_KEYUP, 0xC01E0001},
        {VK_UP, true, false, WM_KEYDOWN, 0x01480001},  // a grey cursor key is extended
        {VK_UP, false, false, WM_KEYUP, 0xC1480001},
        {VK_CONTROL, true, true, WM_KEYDOWN, 0x011D0001},  // right Ctrl
        {VK_CONTROL, false, true, WM_KEYUP, 0xC11D0001},
        {VK_RETURN, true, false, WM_KEYDOWN, 0x001C0001},
        {VK_RETURN, false, false, WM_KEYUP, 0xC01C0001},
        {VK_MENU, true, false, WM_SYSKEYDOWN, 0x20380001},
        {'X', true, false, WM_SYSKEYDOWN, 0x202D0001},  // Alt held: a system key with the context bit
        {'X', false, false, WM_SYSKEYUP, 0xE02D0001},
        {VK_MENU, false, false, WM_SYSKEYUP, 0xE0380001},
        {VK_F10, true, false, WM_SYSKEYDOWN, 0x00440001},  // F10 alone is a system key, no context
        {VK_F10, false, false, WM_SYSKEYUP, 0xC0440001},
        {VK_F1, true, false, WM_KEYDOWN, 0x003B0001},
        {VK_F1, false, false, WM_KEYUP, 0xC03B0001},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "vk " << s.vk << (s.down ? " down" : " up"));
        Log().clear();
        InjectKey(s.vk, s.down, 0, s.extended);
        PumpMessages();
        auto keys = Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].hwnd, focus_);
        EXPECT_EQ(keys[0].message, s.message);
        EXPECT_EQ(keys[0].wParam, WPARAM(s.vk));
        EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), s.lParam);
    }
}

TEST_F(Keyboard, WithoutAFocusWindowKeysGoToTheActiveWindowAsSystemKeys) {
    EXPECT_EQ(SetFocus(HWND()), focus_);
    EXPECT_EQ(Received(focus_, WM_KILLFOCUS).size(), 1u);
    ASSERT_EQ(GetActiveWindow(), top_);
    InjectKeyPress('A');
    InjectKey(VK_MENU, true);
    InjectKeyPress('B');
    InjectKey(VK_MENU, false);
    PumpMessages();
    auto keys = Only({WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_EQ(keys.size(), 3u);
    for (const Recorded& k : keys) {
        EXPECT_EQ(k.hwnd, top_);
        EXPECT_EQ(k.message, UINT(WM_SYSKEYDOWN));
    }
    EXPECT_EQ(static_cast<DWORD>(keys[0].lParam) & (1u << 29), 0u);  // Alt was not held
    EXPECT_NE(static_cast<DWORD>(keys[2].lParam) & (1u << 29), 0u);
}

TEST_F(Keyboard, KeysTypedAheadGoWhereTheFocusIsWhenTheyAreTaken) {
    // A Tab moves the focus as it is handled; the keys typed after it, already waiting,
    // follow the focus to the next window, and with no focus left they reach the active
    // window as system keys.
    const HWND next = Child(top_, {120, 10, 190, 90});
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM wParam, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN && wParam == VK_TAB) SetFocus(hwnd == focus_ ? next : HWND());
        return false;
    };
    InjectKeyPress(VK_TAB);
    InjectKeyPress('A');
    InjectKeyPress(VK_TAB);
    InjectKeyPress('B');
    PumpMessages();
    auto downs = Only({WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_EQ(downs.size(), 4u);
    EXPECT_EQ(downs[0].hwnd, focus_);
    EXPECT_EQ(downs[1].hwnd, next);
    EXPECT_EQ(downs[1].wParam, WPARAM('A'));
    EXPECT_EQ(downs[2].hwnd, next);
    EXPECT_EQ(downs[3].hwnd, top_);
    EXPECT_EQ(downs[3].message, UINT(WM_SYSKEYDOWN));
    // The character of a key that changed window on the way still comes with it.
    auto letters = Received(next, WM_CHAR);
    std::erase_if(letters, [](const Recorded& r) { return r.wParam == VK_TAB; });
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].wParam, WPARAM('a'));
}

TEST_F(Keyboard, GetKeyStateFollowsTheMessageBeingProcessedAndGetAsyncKeyStateTheInput) {
    std::vector<std::pair<int, int>> seen;  // GetKeyState of Shift and A when A's messages arrive
    CurrentHandler() = [&](HWND, UINT m, WPARAM wParam, LPARAM, LRESULT&) {
        if ((m == WM_KEYDOWN || m == WM_KEYUP) && wParam == 'A')
            seen.push_back({GetKeyState(VK_SHIFT), GetKeyState('A')});
        return false;
    };
    InjectKey(VK_SHIFT, true);
    InjectKey('A', true);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // nothing processed yet
    PumpMessages();
    InjectKey(VK_SHIFT, false);
    InjectKey('A', false);
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    PumpMessages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_LT(seen[0].first, 0);
    EXPECT_LT(seen[0].second, 0);
    EXPECT_GE(seen[1].first, 0);
    EXPECT_GE(seen[1].second, 0);
}

TEST_F(Keyboard, EitherKeyOfAPairHoldsItDownAndLockKeysToggle) {
    InjectKey(VK_SHIFT, true);                // left
    InjectKey(VK_SHIFT, true, 0x36);          // right
    InjectKey(VK_SHIFT, false);               // left up, right still down
    PumpMessages();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    InjectKey(VK_SHIFT, false, 0x36);
    PumpMessages();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    InjectKeyPress(VK_CAPITAL);
    PumpMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);  // up and toggled
    BYTE state[256];
    GetKeyboardState(state);
    EXPECT_EQ(state[VK_CAPITAL], 0x01);
    InjectKey(VK_CAPITAL, true);
    PumpMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), static_cast<short>(0x8000));  // down, toggled off
    InjectKey(VK_CAPITAL, false);
    PumpMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(Keyboard, TranslateMessageMakesTheCharactersOfTheUSLayout) {
    struct Case {
        const char* name;
        std::vector<UINT> held;  // pressed before the key, released after; VK_CAPITAL toggles
        UINT vk;
        BYTE injected;
        UINT message;  // 0: no character
        BYTE character;
    } cases[] = {
        {"letter", {}, 'A', 0, WM_CHAR, 'a'},
        {"shifted letter", {VK_SHIFT}, 'A', 0, WM_CHAR, 'A'},
        {"caps lock", {VK_CAPITAL}, 'Q', 0, WM_CHAR, 'Q'},
        {"caps lock and shift", {VK_CAPITAL, VK_SHIFT}, 'Q', 0, WM_CHAR, 'q'},
        {"control letter", {VK_CONTROL}, 'C', 0, WM_CHAR, 3},
        {"digit", {}, '1', 0, WM_CHAR, '1'},
        {"shifted digit", {VK_SHIFT}, '1', 0, WM_CHAR, '!'},
        {"caps lock leaves digits", {VK_CAPITAL}, '2', 0, WM_CHAR, '2'},
        {"shifted slash", {VK_SHIFT}, 0xBF, 0, WM_CHAR, '?'},
        {"enter", {}, VK_RETURN, 0, WM_CHAR, '\r'},
        {"tab", {}, VK_TAB, 0, WM_CHAR, '\t'},
        {"backspace", {}, VK_BACK, 0, WM_CHAR, 8},
        {"escape", {}, VK_ESCAPE, 0, WM_CHAR, 27},
        {"space", {}, VK_SPACE, 0, WM_CHAR, ' '},
        {"keypad digit", {}, VK_NUMPAD7, 0, WM_CHAR, '7'},
        {"alt letter", {VK_MENU}, 'X', 0, WM_SYSCHAR, 'x'},
        {"function key", {}, VK_F1, 0, 0, 0},
        {"cursor key", {}, VK_LEFT, 0, 0, 0},
        {"the backend's character", {}, 'E', 0xE9, WM_CHAR, 0xE9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        for (UINT vk : c.held)
            if (vk == VK_CAPITAL) InjectKeyPress(vk);
            else InjectKey(vk, true);
        InjectKey(c.vk, true, 0, false, c.injected);
        InjectKey(c.vk, false);
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            if (*it == VK_CAPITAL) InjectKeyPress(*it);
            else InjectKey(*it, false);
        PumpMessages();
        auto chars = Only({WM_CHAR, WM_SYSCHAR});
        if (!c.message) {
            EXPECT_TRUE(chars.empty());
            continue;
        }
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].hwnd, focus_);
        EXPECT_EQ(chars[0].message, c.message);
        EXPECT_EQ(chars[0].wParam, WPARAM(c.character));
    }
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

}  // namespace
}  // namespace zq::user::test
