// The bus tests' fixture: the test process on the bus with real windows (the X11
// backend), and peer programs (testprogs/bus_peer) started in processes of their own.
#pragma once

#include <windows.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "x11/bus.h"
#include "x11/connection.h"
#include "x11/display.h"
#include "x11/testprogs/bus_peer.h"
#include "x11/tests/pump.h"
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
        // The title's words as separate arguments: the command tail is their join.
        std::vector<std::string> args = {className};
        for (size_t at = 0; at <= title.size();) {
            const size_t space = std::min(title.find(' ', at), title.size());
            args.push_back(title.substr(at, space - at));
            at = space + 1;
        }
        return SpawnProgram("bus_peer", args);
    }

    // Starts a program of the suite built for the tests, stopped at the end of the test;
    // its process id, 0 when it could not start.
    pid_t SpawnProgram(const std::string& name, std::vector<std::string> args = {}) {
        const std::string path = ProgramPath(name);
        args.insert(args.begin(), path);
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

    // Where an X window is on the screen, as the server has it.
    static POINT RootPosition(::Window xid) {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(XConnection(), xid, DefaultRootWindow(XConnection()), 0, 0, &x, &y, &child);
        return {x, y};
    }

    static std::vector<::Window> ChildrenOf(::Window xid) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<::Window> out;
        if (XQueryTree(XConnection(), xid, &root, &parent, &children, &count) && children)
            out.assign(children, children + count);
        if (children) XFree(children);
        return out;
    }

    static ::Window ParentOf(::Window xid) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(XConnection(), xid, &root, &parent, &children, &count);
        if (children) XFree(children);
        return parent;
    }

    static bool ClassIs(::Window xid, const std::string& resClass) {
        XClassHint hint{};
        if (!XGetClassHint(XConnection(), xid, &hint)) return false;
        const bool same = hint.res_class && resClass == hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return same;
    }

    // The shown X window of another program with that class (WM_CLASS), at most four
    // levels under the root (frames of the window manager, windows docked into others):
    // 0 when there is none.
    static ::Window ShownXWindowOfClass(const std::string& resClass, ::Window under = 0, int depth = 4) {
        if (!under) under = DefaultRootWindow(XConnection());
        for (::Window w : ChildrenOf(under)) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(XConnection(), w, &a) || a.map_state != IsViewable) continue;
            if (ClassIs(w, resClass)) return w;
            if (depth > 1)
                if (::Window found = ShownXWindowOfClass(resClass, w, depth - 1)) return found;
        }
        return 0;
    }

    // A popup menu shown on the screen (an override-redirect window of menu class).
    static ::Window ShownPopup() {
        for (::Window w : ChildrenOf(DefaultRootWindow(XConnection()))) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(XConnection(), w, &a) && a.map_state == IsViewable && a.override_redirect &&
                ClassIs(w, "#32768"))
                return w;
        }
        return 0;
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
