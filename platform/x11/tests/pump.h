// The X11 tests' message loop: runs this process's messages (and with them the X events
// and the bus's requests) until something has happened.
#pragma once

#include <windows.h>

#include <poll.h>

#include <chrono>
#include <functional>

#include "user/backend.h"
#include "x11/connection.h"
// GoogleTest, then Xlib (ConnectionNumber).
#include "x11/tests/xserver_fixture.h"

namespace zq::x11::test {

// Until `done` holds (then true) or the time is up (false); without a condition, for the
// whole time.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (done && done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        user::Backend().Flush();
        pollfd p{ConnectionNumber(XConnection()), POLLIN, 0};
        poll(&p, 1, 5);
    }
}

inline void Pump(int ms) { PumpUntil(nullptr, ms); }

}  // namespace zq::x11::test
