// The display backend's tests: a fixture that puts the X11 backend in place on the test
// server, runs the message loop until something has happened, reads X windows back, and
// records what a window procedure was sent.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "user/backend.h"
#include "x11/connection.h"
#include "x11/display.h"
#include "x11/tests/pump.h"
#include "x11/tests/xserver_fixture.h"

namespace zq::x11::test {

// One message a test window's procedure was sent.
struct Sent {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DisplayTest : public XServerTest {
protected:
    static void SetUpTestSuite() {
        XServerTest::SetUpTestSuite();
        ASSERT_TRUE(InstallX11Backend());
    }

    void TearDown() override {
        for (HWND h : windows_)
            if (IsWindow(h)) DestroyWindow(h);
        Pump(20);
        Log().clear();
    }

    // Everything the test windows' procedure was sent, in order.
    static std::vector<Sent>& Log() {
        static std::vector<Sent> log;
        return log;
    }
    static size_t Count(UINT message, HWND hwnd = HWND()) {
        size_t n = 0;
        for (const Sent& s : Log())
            if (s.message == message && (!hwnd || s.hwnd == hwnd)) ++n;
        return n;
    }
    // The log as text, for a failure's message.
    static std::string Dump() {
        std::string text;
        char line[96];
        for (const Sent& s : Log()) {
            std::snprintf(line, sizeof line, "%04x %04x %04x %08lx\n", static_cast<unsigned>(static_cast<WORD>(s.hwnd)),
                          s.message, static_cast<unsigned>(s.wParam), static_cast<unsigned long>(s.lParam));
            text += line;
        }
        return text;
    }
    static const Sent* Last(UINT message) {
        for (auto it = Log().rbegin(); it != Log().rend(); ++it)
            if (it->message == message) return &*it;
        return nullptr;
    }

    // The procedure of the test class: records, answers WM_NCHITTEST with `hitAnswer`
    // when set, paints the client area in `paintColour`, and defers to DefWindowProc.
    static inline LRESULT hitAnswer = 0;
    static inline COLORREF paintColour = RGB(0, 0, 255);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Log().push_back({hwnd, message, wParam, lParam});
        if (message == WM_NCHITTEST && hitAnswer) return hitAnswer;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            HBRUSH brush = CreateSolidBrush(paintColour);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        if (message == WM_DESTROY) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    static const char* ClassName() {
        static const char* name = [] {
            WNDCLASS wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = Proc;
            wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            wc.lpszClassName = "ZqX11Test";
            RegisterClass(&wc);
            return "ZqX11Test";
        }();
        return name;
    }

    // A window of the test class, destroyed after the test.
    HWND Make(DWORD style, int x, int y, int width, int height, const char* title = "Test window",
              DWORD exStyle = 0, HWND owner = HWND()) {
        HWND h = CreateWindowEx(exStyle, ClassName(), title, style, x, y, width, height, owner, HMENU(), HINSTANCE(),
                                nullptr);
        windows_.push_back(h);
        return h;
    }

    // Shows a window and waits until the window manager has mapped it.
    void ShowAndWait(HWND h, int command = SW_SHOWNORMAL) {
        ShowWindow(h, command);
        UpdateWindow(h);
        PumpUntil([&] { return Viewable(XWindowOf(h)); });
        Pump(50);
    }

    static bool Viewable(::Window xid) {
        XWindowAttributes a{};
        return xid && XGetWindowAttributes(XConnection(), xid, &a) && a.map_state == IsViewable;
    }

    // The pixel an X window shows at a point, as 0x00RRGGBB.
    static unsigned long PixelAt(::Window xid, int x, int y) {
        XImage* image = XGetImage(XConnection(), xid, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xFFFFFFFF;
        const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    }

    // Runs an X tool with the window's id as its last arguments.
    static std::string Tool(std::vector<std::string> argv) {
        std::string out;
        RunProgram(argv, &out);
        return out;
    }
    static std::string Id(::Window xid) { return std::to_string(xid); }

    // Where the X window is on the screen, as the server has it.
    static POINT RootPosition(::Window xid) {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(XConnection(), xid, DefaultRootWindow(XConnection()), 0, 0, &x, &y, &child);
        return {x, y};
    }

private:
    std::vector<HWND> windows_;
};

}  // namespace zq::x11::test
