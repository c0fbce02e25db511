// The fixture of the combo box tests: a parent at (100, 100), combos made in it and filled
// with fruit, and the points, texts and notifications the tests look at.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "user/combobox_internal.h"
#include "user/inject.h"

namespace zq::user::test {

inline constexpr int kComboId = 50;
inline const char* const kFruit[] = {"Cherry", "apple", "Banana", "Date", "Elderberry", "Fig", "Grape", "Apricot"};

class ComboBox : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        parent_ = Top({100, 100, 400, 300});
        SetActiveWindow(parent_);
        PumpMessages();
    }

    HWND Make(DWORD style, RECT r = {10, 10, 130, 110}, HWND parent = HWND()) {
        HWND hwnd = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, parent ? parent : parent_, HMENU(kComboId),
                                 HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }
    // A combo holding the fruit in the order given, the log cleared.
    HWND Filled(DWORD style, RECT r = {10, 10, 130, 110}) {
        HWND hwnd = Make(style, r);
        for (const char* item : kFruit) SendMessage(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        PumpMessages();
        Log().clear();
        return hwnd;
    }

    static HWND ListOf(HWND combo) {
        combo::Combo* c = combo::Find(combo);
        return c ? c->list : HWND();
    }
    static std::string Text(HWND hwnd) {
        char buffer[256] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static std::string ItemText(HWND combo, int index) {
        char buffer[256] = {};
        if (SendMessage(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer)) == CB_ERR) return "<err>";
        return buffer;
    }
    static int Selection(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    // The notification codes the parent got from a combo, in order.
    std::vector<WORD> Notes(HWND combo) const {
        std::vector<WORD> out;
        for (const Recorded& r : Log())
            if (r.hwnd == parent_ && r.message == WM_COMMAND && HWND(LOWORD(r.lParam)) == combo)
                out.push_back(HIWORD(r.lParam));
        return out;
    }

    static POINT ButtonPoint(HWND combo) {
        RECT r{};
        GetWindowRect(combo, &r);
        return {r.right - 6, (r.top + r.bottom) / 2};
    }
    // The middle of an item of the dropped list, on the screen.
    static POINT ItemPoint(HWND combo, int index) {
        RECT item{};
        SendMessage(ListOf(combo), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(ListOf(combo), &p);
        return p;
    }
    static void Click(POINT screen) {
        Advance(1000);  // never the second half of a double click
        InjectClick(screen);
        PumpMessages();
    }
    static void Press(UINT vk, std::initializer_list<UINT> held = {}) {
        for (UINT m : held) InjectKey(m, true);
        InjectKeyPress(vk);
        for (UINT m : held) InjectKey(m, false);
        PumpMessages();
    }
    static void Type(char ch) {
        const UINT vk = ch >= 'a' && ch <= 'z' ? UINT(ch - 'a' + 'A') : UINT(static_cast<BYTE>(ch));
        InjectKey(vk, true, 0, false, static_cast<BYTE>(ch));
        InjectKey(vk, false);
        PumpMessages();
    }

    HWND parent_;
};

}  // namespace zq::user::test
