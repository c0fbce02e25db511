// The controls library's tests: a shown top-level parent that records the notifications
// of its controls and gives them the button-face brush, input as the user makes it
// (injected into the window system), and a pump for the queue.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "user/inject.h"
#include "widgets/zqwidg.h"

namespace zq::widg::test {

struct Notification {
    int id;
    HWND control;
    int code;
};

inline std::vector<Notification>& Notifications() {
    static std::vector<Notification> list;
    return list;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Notifications().push_back({static_cast<int>(wParam), HWND(LOWORD(lParam)), static_cast<int>(HIWORD(lParam))});
        return 0;
    case WM_CTLCOLOR: return static_cast<LRESULT>(static_cast<WORD>(HBRUSH(GetStockObject(LTGRAY_BRUSH))));
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Runs the queue until nothing but timers is left (they stay due).
inline void Pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && msg.message != WM_TIMER;
         ++guard) {
        PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class WidgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(WidgInit(HINSTANCE()), static_cast<UINT>(ZQWIDG_MIN_VERSION));
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = "ZQ:WidgTestParent";
        RegisterClass(&wc);
        parent_ = CreateWindow("ZQ:WidgTestParent", "Controls", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 400,
                               300, HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(parent_);
        Pump();
        Notifications().clear();
    }

    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        DestroyWindow(parent_);
        Pump();
        Notifications().clear();
    }

    HWND Make(const char* className, DWORD style, int x, int y, int cx, int cy, int id) {
        const HWND c = CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent_,
                                    HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
        Pump();
        return c;
    }

    static POINT OnScreen(HWND hwnd, POINT client) {
        ClientToScreen(hwnd, &client);
        return client;
    }
    static void Press(HWND hwnd, POINT client) {
        user::InjectMouseButton(user::MouseButton::Left, true, OnScreen(hwnd, client));
        Pump();
    }
    static void MoveTo(HWND hwnd, POINT client) {
        user::InjectMouseMove(OnScreen(hwnd, client));
        Pump();
    }
    static void Release(HWND hwnd, POINT client) {
        user::InjectMouseButton(user::MouseButton::Left, false, OnScreen(hwnd, client));
        Pump();
    }
    static void Key(UINT vk) {
        user::InjectKeyPress(vk);
        Pump();
    }
    static int Pos(HWND slider) { return LOWORD(SendMessage(slider, SLM_GETPOS, 0, 0)); }

    HWND parent_;
};

}  // namespace zq::widg::test
