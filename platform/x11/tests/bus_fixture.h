// The bus tests' fixture: the test process on the bus with real windows (the X11
// backend), and peer programs (testprogs/bus_peer) started in processes of their own.
#pragma once

#include <windows.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "x11/bus.h"
#include "x11/connection.h"
#include "x11/display.h"
#include "x11/testprogs/bus_peer.h"
#include "x11/tests/xserver_fixture.h"

extern char** environ;

namespace zq::x11::test {

class BusTest : public XServerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallX11Backend());
        ASSERT_TRUE(StartBus());
        RegisterPeerMessageParams();
    }

    void TearDown() override {
        for (pid_t pid : peers_) Stop(pid);
        for (HWND hwnd : windows_)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }

    // Starts a peer with that class and title and waits until FindWindow finds it; its
    // proxy, NULL when it did not come.
    HWND StartPeer(const std::string& className, const std::string& title, pid_t* pidOut = nullptr) {
        const pid_t pid = SpawnPeer(className, title);
        if (pidOut) *pidOut = pid;
        HWND found;
        if (pid > 0) PumpUntil([&] { return (found = FindWindow(className.c_str(), nullptr)) != HWND(); });
        return pid > 0 ? found : HWND();
    }

    // Starts a peer; its process id, 0 when it could not start.
    pid_t SpawnPeer(const std::string& className, const std::string& title) {
        const std::string path = ProgramPath("bus_peer");
        // The title's words as separate arguments: the command tail is their join.
        std::vector<std::string> args = {path, className};
        for (size_t at = 0; at <= title.size();) {
            const size_t space = std::min(title.find(' ', at), title.size());
            args.push_back(title.substr(at, space - at));
            at = space + 1;
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
        peers_.push_back(pid);
        return pid;
    }

    static void Stop(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }

    // Whether the process has ended by itself within the time.
    static bool Ended(pid_t pid, int timeoutMs = 3000) {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return true;
            usleep(10'000);
        }
        return false;
    }

    // Handles this process's messages (and so the bus's events) until the condition
    // holds; false when it did not within the time.
    static bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            MSG msg;
            while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            if (condition()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd fd{ConnectionNumber(XConnection()), POLLIN, 0};
            poll(&fd, 1, 10);
        }
    }

    // A top-level window of this process whose procedure is `proc` (DefWindowProc when
    // null), destroyed at the end of the test.
    HWND MakeWindow(const char* className, const char* title, WNDPROC proc, DWORD style = WS_OVERLAPPEDWINDOW,
                    int width = 400, int height = 300) {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc ? proc : DefWindowProc;
        wc.lpszClassName = className;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        RegisterClass(&wc);
        HWND hwnd = CreateWindow(className, title, style, 100, 100, width, height, HWND(), HMENU(), HINSTANCE(),
                                 nullptr);
        windows_.push_back(hwnd);
        return hwnd;
    }

    std::vector<pid_t> peers_;
    std::vector<HWND> windows_;
};

}  // namespace zq::x11::test
