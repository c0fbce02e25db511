// The fixture of the queue, send and timer tests: two hidden top-level windows of the
// recording class, a hand-stepped queue clock on request, and a queue left empty.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"
#include "user/queue_internal.h"
#include "windows.h"

namespace zq::user::test {

class QueueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TakeAll();
        a_ = MakeWindow();
        b_ = MakeWindow();
        TakeAll();
        Log().clear();
    }

    void TearDown() override {
        CurrentHandler() = nullptr;
        for (HWND hwnd : windows_)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        SetQueueClock(nullptr);
        TakeAll();
        Log().clear();
    }

    HWND MakeWindow(DWORD style = 0, HWND parent = HWND()) {
        HWND hwnd = CreateWindow(RecordingClass(), "", style, 10, 10, 120, 80, parent, HMENU(), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        windows_.push_back(hwnd);
        return hwnd;
    }

    // Takes every message but timers, in order; WM_PAINT is dispatched so that the window
    // is validated and does not come again.
    static std::vector<MSG> TakeAll() {
        std::vector<MSG> out;
        MSG msg;
        for (int guard = 0; guard < 10000 && PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && msg.message != WM_TIMER;
             ++guard) {
            PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
            if (msg.message == WM_PAINT) DispatchMessage(&msg);
            out.push_back(msg);
        }
        return out;
    }

    static std::vector<UINT> MessagesIn(const std::vector<MSG>& msgs, HWND hwnd) {
        std::vector<UINT> out;
        for (const MSG& m : msgs)
            if (m.hwnd == hwnd) out.push_back(m.message);
        return out;
    }

    // The queue's clock stands at `now` until the test moves it.
    void StepClock(DWORD now) {
        Clock() = now;
        SetQueueClock([] { return Clock(); });
    }
    static DWORD& Clock() {
        static DWORD now = 0;
        return now;
    }

    HWND a_, b_;
    std::vector<HWND> windows_;
};

}  // namespace zq::user::test
