// The fixture of the list box tests: a frameless parent at (100, 100), list boxes made in
// it, clicks that are never the second half of a double click, keys with modifiers held,
// and the selection and notifications the tests look at.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "user/inject.h"
#include "windows.h"

namespace zq::user::test {

inline constexpr int kListId = 5;

class ListBoxTest : public InputFixture {
protected:
    // A frameless parent at (100, 100): its client coordinates are the screen's less 100.
    HWND Parent() {
        if (!parent_) parent_ = Top({100, 100, 500, 500});
        return parent_;
    }
    HWND List(DWORD style, RECT r = {10, 10, 160, 110}) {
        HWND hwnd = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, Parent(), HMENU(kListId), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }
    static void Add(HWND lb, std::initializer_list<const char*> texts) {
        for (const char* t : texts) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    static void AddNumbered(HWND lb, int n) {
        for (int i = 0; i < n; ++i) {
            const std::string t = "Item " + std::to_string(100 + i);
            SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        }
    }
    static std::string Text(HWND lb, int i) {
        char buffer[256] = {};
        const LRESULT n = SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return n == LB_ERR ? "<err>" : std::string(buffer);
    }
    static std::vector<std::string> Texts(HWND lb) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i) out.push_back(Text(lb, i));
        return out;
    }
    static int ItemHeight(HWND lb) { return static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0)); }
    // The middle of an item on the screen.
    static POINT At(HWND lb, int i) {
        RECT r{};
        EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)), LB_OKAY);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(lb, &p);
        return p;
    }
    // A click that is no second half of a double click.
    static void Click(POINT p, std::initializer_list<UINT> keys = {}) {
        Advance(2000);
        for (UINT k : keys) InjectKey(k, true);
        InjectClick(p);
        for (UINT k : keys) InjectKey(k, false);
        PumpMessages();
    }
    static void Keys(std::initializer_list<UINT> keys, std::initializer_list<UINT> held = {}) {
        for (UINT k : held) InjectKey(k, true);
        for (UINT k : keys) InjectKeyPress(k);
        for (UINT k : held) InjectKey(k, false);
        PumpMessages();
    }
    static std::set<int> Selected(HWND lb) {
        std::set<int> out;
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i)
            if (SendMessage(lb, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) out.insert(i);
        return out;
    }
    // The notification codes the parent got, in order.
    std::vector<int> Notes() {
        std::vector<int> out;
        for (const Recorded& r : Received(Parent(), WM_COMMAND))
            if (r.wParam == kListId) out.push_back(HIWORD(r.lParam));
        return out;
    }

    HWND parent_;
};

}  // namespace zq::user::test
