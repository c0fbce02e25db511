// The fixture of the input tests: windows made on request and destroyed when the test ends,
// a display backend that counts beeps and cursor shapes, a hand-stepped queue clock, and
// no key, button, focus or capture carried from one test into the next.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "test_support.h"
#include "user/backend.h"
#include "user/inject.h"
#include "user/queue_internal.h"
#include "windows.h"

namespace zq::user::test {

class RecordingBackend : public DisplayBackend {
public:
    void Beep() override { ++beeps; }
    void SetCursorShape(HCURSOR cursor) override { shapes.push_back(cursor); }
    void MoveCursor(POINT screen) override { moves.push_back(screen); }
    int beeps = 0;
    std::vector<HCURSOR> shapes;
    std::vector<POINT> moves;
};

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        backend_ = backend.get();
        SetBackend(std::move(backend));
        // A fresh stretch of time: no double click spans two tests.
        Advance(100000);
        SetQueueClock([] { return Clock(); });
        PumpMessages();
        Log().clear();
        CurrentHandler() = nullptr;
    }

    void TearDown() override {
        CurrentHandler() = nullptr;
        ReleaseCapture();
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        PumpMessages();
        Log().clear();
        SetQueueClock(nullptr);
        SetBackend(std::make_unique<DisplayBackend>());
        // A test releases what it pressed.
        for (int vk = 1; vk < 0xFF; ++vk) EXPECT_GE(GetAsyncKeyState(vk), 0) << "key " << vk << " left down";
        std::array<BYTE, 256> none{};
        SetKeyboardState(none.data());
    }

    static DWORD& Clock() {
        static DWORD now = 0;
        return now;
    }
    static void Advance(DWORD ms) { Clock() += ms; }

    // A shown top-level window at a screen rectangle; WS_POPUP has no frame, so its client
    // area is its rectangle.
    HWND Top(RECT r, DWORD style = WS_POPUP | WS_VISIBLE, const char* className = nullptr, HWND owner = HWND()) {
        return Make(className, style, r, owner);
    }
    HWND Child(HWND parent, RECT r, DWORD style = WS_CHILD | WS_VISIBLE) { return Make(nullptr, style, r, parent); }

    static std::vector<Recorded> Received(HWND hwnd, UINT message) {
        std::vector<Recorded> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && r.message == message) out.push_back(r);
        return out;
    }
    // The log's messages of these kinds, to any window, in order.
    static std::vector<Recorded> Only(std::initializer_list<UINT> messages) {
        std::vector<Recorded> out;
        for (const Recorded& r : Log())
            for (UINT m : messages)
                if (r.message == m) out.push_back(r);
        return out;
    }
    static int IndexOf(HWND hwnd, UINT message) {
        for (size_t i = 0; i < Log().size(); ++i)
            if (Log()[i].hwnd == hwnd && Log()[i].message == message) return static_cast<int>(i);
        return -1;
    }

    RecordingBackend* backend_ = nullptr;
    std::vector<HWND> made_;

private:
    HWND Make(const char* className, DWORD style, RECT r, HWND parent) {
        HWND hwnd = CreateWindow(className ? className : RecordingClass(), "", style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, HMENU(), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        return hwnd;
    }
};

}  // namespace zq::user::test
