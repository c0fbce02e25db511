// The fixture of the button and static tests: a shown parent window whose procedure logs
// what its controls tell it, controls made in it on request, and readers of what they drew.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "input_fixture.h"

namespace zq::user::test {

class ControlsFixture : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        parent = Top({100, 100, 460, 380});
        PumpMessages();
        Log().clear();
    }

    // A shown child control of `parent`, painted.
    HWND Control(const char* className, const char* text, DWORD style, RECT r, int id = 100) {
        const HWND hwnd = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, parent, HMENU(id), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }

    static POINT OnScreen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    // The notification codes of the WM_COMMAND messages the parent got from a control.
    std::vector<WORD> Notifications(HWND control) const {
        std::vector<WORD> codes;
        for (const Recorded& r : Log())
            if (r.hwnd == parent && r.message == WM_COMMAND && LOWORD(r.lParam) == static_cast<WORD>(control)) {
                EXPECT_EQ(r.wParam, static_cast<WPARAM>(GetDlgCtrlID(control)));
                codes.push_back(HIWORD(r.lParam));
            }
        return codes;
    }

    // The smallest rectangle of the client area holding every pixel that is not
    // `background`; empty when there is none.
    static RECT InkBox(HWND hwnd, COLORREF background, const RECT* within = nullptr) {
        RECT area;
        GetClientRect(hwnd, &area);
        if (within) area = *within;
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ClientPixel(hwnd, x, y) != background) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        if (box.left >= box.right) return RECT{0, 0, 0, 0};
        return box;
    }

    // How many pixels of the area (the whole client area when none) have this colour.
    static int CountPixels(HWND hwnd, COLORREF colour, const RECT* within = nullptr) {
        RECT area;
        GetClientRect(hwnd, &area);
        if (within) area = *within;
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += ClientPixel(hwnd, x, y) == colour;
        return n;
    }

    static int MessagesTo(HWND hwnd, UINT message) { return static_cast<int>(Received(hwnd, message).size()); }

    HWND parent;
};

}  // namespace zq::user::test
