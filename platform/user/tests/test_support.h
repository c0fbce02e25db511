// Helpers shared by the window-system tests: a window procedure that records what it
// gets, a throwaway class, and a pump that runs the queue until only timers are left.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gdi/surface.h"
#include "user/window.h"
#include "windows.h"

namespace zq::user::test {

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message to windows of a recording class lands here, in order.
inline std::vector<Recorded>& Log() {
    static std::vector<Recorded> log;
    return log;
}

// What a recording window answers: a test may set a handler that returns true when it
// handled the message (its result in `result`); otherwise DefWindowProc answers.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;
inline Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (CurrentHandler() && CurrentHandler()(hwnd, message, wParam, lParam, result)) return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers (once per name) a class with the recording procedure.
inline const char* RecordingClass(const char* name = "ZQ:TestRecorder", UINT style = 0,
                                  HBRUSH background = HBRUSH(COLOR_WINDOW + 1), int extraBytes = 0) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = extraBytes;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);  // a second registration of the same name fails harmlessly
    return name;
}

// The messages recorded for one window, in order.
inline std::vector<UINT> MessagesOf(HWND hwnd) {
    std::vector<UINT> out;
    for (const Recorded& r : Log())
        if (r.hwnd == hwnd) out.push_back(r.message);
    return out;
}

// Runs the queue until nothing but timers is left. Timers come last, so a WM_TIMER in
// front means that all else is done; it is left in place (the timer stays due).
inline void PumpMessages() {
    MSG msg;
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && msg.message != WM_TIMER;
         ++guard) {
        PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Windows a test makes, destroyed (last made first) when it ends.
class TestWindows {
public:
    TestWindows() = default;
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;
    ~TestWindows() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
    }
    HWND Top(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE,
             const char* className = RecordingClass()) {
        return Keep(CreateWindow(className, "", style, x, y, width, height, HWND(), HMENU(), HINSTANCE(), nullptr));
    }
    HWND Child(HWND parent, int x, int y, int width, int height, DWORD style = WS_CHILD | WS_VISIBLE,
               const char* className = RecordingClass()) {
        return Keep(CreateWindow(className, "", style, x, y, width, height, parent, HMENU(), HINSTANCE(), nullptr));
    }

private:
    HWND Keep(HWND hwnd) {
        made_.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made_;
};

// The base of fixtures that make windows: a clean log and handler before each test; after
// it, the windows it made destroyed and the queue drained.
class WindowsTest : public testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        CurrentHandler() = nullptr;
    }
    void TearDown() override {
        windows.reset();
        PumpMessages();
        CurrentHandler() = nullptr;
        Log().clear();
    }
    std::optional<TestWindows> windows{std::in_place};
};

// ---- pixels and painting

// A pixel of a window as its top-level window's surface holds it, at client coordinates
// (or, for WindowPixel, window coordinates); CLR_INVALID off the surface.
inline COLORREF SurfacePixel(HWND hwnd, int x, int y, bool client) {
    Window* w = FindWin(hwnd);
    Window* top = TopLevelOf(w);
    if (!top || !top->surface) return CLR_INVALID;
    POINT o = client ? ClientOriginInSurface(w) : WindowOriginInSurface(w);
    x += o.x;
    y += o.y;
    const gdi::Surface& s = *top->surface;
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
    return gdi::ColorFromPixel(s.At(x, y));
}
inline COLORREF ClientPixel(HWND hwnd, int x, int y) { return SurfacePixel(hwnd, x, y, true); }
inline COLORREF WindowPixel(HWND hwnd, int x, int y) { return SurfacePixel(hwnd, x, y, false); }

// Fills a rectangle of a window's client area (all of it when none) through GetDC.
inline void FillClient(HWND hwnd, COLORREF colour, const RECT* rect = nullptr) {
    RECT all;
    GetClientRect(hwnd, &all);
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, rect ? rect : &all, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

// Windows given a colour here fill their whole client area with it on WM_PAINT, so what
// lands on the surface shows which part the paint DC let through.
inline std::vector<std::pair<HWND, COLORREF>>& PaintColours() {
    static std::vector<std::pair<HWND, COLORREF>> colours;
    return colours;
}
inline void SetPaintColour(HWND hwnd, COLORREF colour) {
    for (auto& [h, c] : PaintColours())
        if (h == hwnd) {
            c = colour;
            return;
        }
    PaintColours().push_back({hwnd, colour});
}

// What the last WM_PAINT handled by PaintWithColours got from BeginPaint.
struct PaintRecord {
    HWND hwnd;
    RECT rcPaint{};
    BOOL fErase = FALSE;
};
inline PaintRecord& LastPaint() {
    static PaintRecord last;
    return last;
}

// A Handler: WM_PAINT through BeginPaint/EndPaint, filling with the window's paint colour
// if it has one; everything else goes to DefWindowProc.
inline bool PaintWithColours(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (const auto& [h, colour] : PaintColours())
        if (h == hwnd) {
            RECT all;
            GetClientRect(hwnd, &all);
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
    LastPaint() = {hwnd, ps.rcPaint, ps.fErase};
    EndPaint(hwnd, &ps);
    result = 0;
    return true;
}

// The screen under the given windows as one PNG picture, bottom window first (a popup,
// such as a dropped list, over the window below it).
inline bool SaveScreenPng(const std::vector<HWND>& bottomFirst, const std::string& path) {
    return ZqSaveWindowsAsPng(bottomFirst.data(), static_cast<int>(bottomFirst.size()), path.c_str()) != FALSE;
}

}  // namespace zq::user::test
