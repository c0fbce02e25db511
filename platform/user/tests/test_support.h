// Helpers shared by the window-system tests: a window procedure that records what it
// gets, a throwaway class, and a pump that runs the queue until only timers are left.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// Runs the queue until nothing but timers is left.
inline void PumpMessages() {
    MSG msg;
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_TIMER) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace zq::user::test
