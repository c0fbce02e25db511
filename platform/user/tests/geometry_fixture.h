// The fixture of the geometry tests: windows of the recording class made on request and
// destroyed afterwards, painting settled before a test looks, and readers of the state a
// change leaves (update regions, z-order, recorded messages with their parameters).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"
#include "user/backend.h"
#include "user/internal.h"
#include "windows.h"

namespace zq::user::test {

class GeometryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PumpMessages();
        Log().clear();
        CurrentHandler() = nullptr;
    }

    void TearDown() override {
        CurrentHandler() = nullptr;
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (Window* w = FindWin(*it)) {
                w->menu = HMENU();  // tests set stand-in menu handles that nothing may destroy
                DestroyWindow(*it);
            }
        PumpMessages();
        Log().clear();
    }

    HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = HWND(), DWORD exStyle = 0,
              const char* className = RecordingClass(), const char* text = "") {
        HWND hwnd = CreateWindowEx(exStyle, className, text, style, x, y, cx, cy, parent,
                                   (style & WS_CHILD) ? HMENU(windows_.size() + 1) : HMENU(), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd) << "CreateWindowEx failed";
        windows_.push_back(hwnd);
        return hwnd;
    }

    // Paints whatever is pending, so that what follows starts from clean windows.
    static void Settle() {
        PumpMessages();
        Log().clear();
    }

    static RECT WindowRectOf(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    // The window rectangle in its parent's client coordinates.
    static RECT PlacedRect(HWND hwnd) { return FindWin(hwnd)->windowRect; }

    static const gdi::Region& UpdateOf(HWND hwnd) { return FindWin(hwnd)->update; }
    static bool FrameNeeded(HWND hwnd) { return FindWin(hwnd)->frameNeeded; }

    // The recorded messages of a kind to a window, in order.
    static std::vector<Recorded> Received(HWND hwnd, UINT message) {
        std::vector<Recorded> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && r.message == message) out.push_back(r);
        return out;
    }

    // The windows of `among` in their z-order, topmost first.
    static std::vector<HWND> ZOrder(const std::vector<HWND>& among) {
        std::vector<HWND> out;
        if (among.empty()) return out;
        Window* w = FindWin(among.front());
        if (!w || !w->parent) return out;
        for (Window* c : w->parent->children)
            if (std::find(among.begin(), among.end(), HandleOf(c)) != among.end()) out.push_back(HandleOf(c));
        return out;
    }

    std::vector<HWND> windows_;
};

inline gdi::Region RegionOf(std::initializer_list<RECT> rects) {
    gdi::Region r;
    for (const RECT& rect : rects) r.Unite(rect);
    return r;
}

inline std::string Str(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}
// EXPECT_TRUE(SameRect(actual, expected)) tells both rectangles when they differ.
inline ::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
    if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " where " << Str(expected) << " was expected";
}
inline ::testing::AssertionResult SameArea(const gdi::Region& actual, const gdi::Region& expected) {
    if (actual.SameArea(expected)) return ::testing::AssertionSuccess();
    auto list = [](const gdi::Region& r) {
        std::string s = "{";
        for (const RECT& rect : r.rects()) s += " " + Str(rect);
        return s + " }";
    };
    return ::testing::AssertionFailure() << list(actual) << " where " << list(expected) << " was expected";
}

}  // namespace zq::user::test
