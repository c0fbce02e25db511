// The X server the X11 tests run against: a private Xvfb with openbox as the window
// manager, one per test process.
//
// CTest runs every test in a process of its own and several at once; a server of its own
// keeps each test's windows, focus and grabs from meeting another's; each takes the first
// display number from :90 whose lock file it can lock, and starts in well under a second
// (openbox included). The first
// XServerTest (or XServer::Shared().Start()) starts both programs and sets DISPLAY for
// the process and its children; they are stopped when the tests end, and die with the
// test process if it crashes (PR_SET_PDEATHSIG). openbox gets a HOME and XDG directories
// of its own, so no user's configuration is read.
//
// Also here: RunProgram, to run an X tool (xwininfo, xprop, xdotool) with a fixed argv
// and read what it printed, and ProgramPath for the test programs in $ZQ_BIN_DIR.
#pragma once

// Before Xlib: its macro None would break GoogleTest's own None.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zq::x11::test {

// Runs a program (found on PATH) with these arguments, no shell; its standard output in
// `output`. The exit status, or -1 when it could not run.
inline int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        dup2(out[1], 1);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output) *output = std::move(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The path of a program of the suite built for the tests ($ZQ_BIN_DIR, which CTest sets).
inline std::string ProgramPath(const std::string& name) {
    const char* dir = std::getenv("ZQ_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

class XServer {
public:
    static XServer& Shared() {
        static XServer server;
        return server;
    }

    // Starts Xvfb and openbox unless they run already; false (with the reason in error())
    // when either does not come up.
    bool Start() {
        if (!display_.empty()) return true;
        char pattern[] = "/tmp/zq-xserver-XXXXXX";
        if (!mkdtemp(pattern)) return Fail("no temporary directory");
        home_ = pattern;
        if (!StartXvfb()) return false;
        setenv("DISPLAY", display_.c_str(), 1);
        if (!StartWindowManager()) return false;
        return true;
    }

    void Stop() {
        if (checker_) XCloseDisplay(checker_);
        checker_ = nullptr;
        Kill(wm_);
        Kill(xvfb_);
        if (lockFd_ >= 0) close(lockFd_);
        lockFd_ = -1;
        if (!home_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(home_, ignored);
        }
        display_.clear();
        home_.clear();
    }

    const std::string& display() const { return display_; }
    // The window manager's process (a test may stop it for a while: SIGSTOP, SIGCONT).
    pid_t windowManager() const { return wm_; }
    const std::string& error() const { return error_; }

    ~XServer() { Stop(); }

private:
    XServer() = default;

    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    static void Kill(pid_t& pid) {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        // A server that does not go on SIGTERM goes on SIGKILL.
        for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        pid = -1;
    }

    // Forks a child that dies with this process; `environment` entries are added to ours.
    static pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       int keepFd = -1, int asFd = -1) {
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid != 0) return pid;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        if (keepFd >= 0) dup2(keepFd, asFd);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }

    // Display numbers are handed out from :90 up under a lock file each (Xvfb's own locks
    // cannot be relied on here: on some machines two servers took the same number), so
    // that test processes running side by side never meet.
    bool StartXvfb() {
        for (int number = 90; number < 400; ++number) {
            const std::string lock = "/tmp/zq-x11-test-display-" + std::to_string(number) + ".lock";
            const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
                close(fd);
                continue;
            }
            const std::string name = ":" + std::to_string(number);
            // A server of someone else's may have the number already.
            if (Display* taken = XOpenDisplay(name.c_str())) {
                XCloseDisplay(taken);
                close(fd);
                continue;
            }
            if (StartXvfbOn(name)) {
                lockFd_ = fd;
                return true;
            }
            close(fd);
        }
        return error_.empty() ? Fail("no free display number for Xvfb") : false;
    }

    bool StartXvfbOn(const std::string& name) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return Fail("no pipe");
        constexpr int kReadyFd = 9;
        // With a display number given, -displayfd only says when the server is ready.
        // -noreset: a server that resets as its last client leaves refuses connections
        // for a moment, and the start-up checks are such clients.
        xvfb_ = Spawn({"Xvfb", name, "-displayfd", std::to_string(kReadyFd), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp", "-noreset"},
                      {}, fds[1], kReadyFd);
        close(fds[1]);
        std::string ready;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ready.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) <= 0) continue;
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;  // the server ended: the number was not free after all
            ready.append(c, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (ready.find('\n') == std::string::npos) {
            Kill(xvfb_);
            return false;
        }
        for (int i = 0; i < 200; ++i) {
            if (Display* d = XOpenDisplay(name.c_str())) {
                XCloseDisplay(d);
                display_ = name;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill(xvfb_);
        return Fail("Xvfb accepts no connections on " + name);
    }

    // EWMH: the window manager is there once the root's _NET_SUPPORTING_WM_CHECK names a
    // window that names itself the same way.
    static bool WindowManagerRuns(Display* d) {
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        auto read = [&](::Window w) -> ::Window {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            ::Window result = 0;
            if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                    Success &&
                data && count == 1)
                result = *reinterpret_cast<::Window*>(data);
            if (data) XFree(data);
            return result;
        };
        const ::Window child = read(DefaultRootWindow(d));
        return child && read(child) == child;
    }

    bool StartWindowManager() {
        const std::string config = home_ + "/config";
        std::filesystem::create_directories(config);
        wm_ = Spawn({"openbox", "--sm-disable"},
                    {"HOME=" + home_, "XDG_CONFIG_HOME=" + config, "XDG_CACHE_HOME=" + home_ + "/cache",
                     "XDG_DATA_HOME=" + home_ + "/data", "DISPLAY=" + display_});
        Display* d = XOpenDisplay(display_.c_str());
        if (!d) return Fail("no connection to " + display_);
        bool running = false;
        for (int i = 0; i < 2000 && !running; ++i) {
            running = WindowManagerRuns(d);
            if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The check is set early in its start; a window it has managed shows it done.
        running = running && ManagesAWindow(d);
        // The connection stays open while the server runs: the server would hand its
        // window ids to the next client, and a window manager still busy with the probe
        // would take the test's first window for it.
        checker_ = d;
        return running || Fail("openbox did not start (is it installed?)");
    }

    static bool ManagesAWindow(Display* d) {
        const Atom wmState = XInternAtom(d, "WM_STATE", False);
        const ::Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(d, probe);
        XSync(d, False);
        bool managed = false;
        for (int i = 0; i < 1000 && !managed; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            managed = XGetWindowProperty(d, probe, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                                         &data) == Success &&
                      count > 0;
            if (data) XFree(data);
            if (managed) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // A map made while it was still starting may go unseen: map again now and then.
            if (i % 20 == 19) {
                XUnmapWindow(d, probe);
                XMapWindow(d, probe);
                XSync(d, False);
            }
        }
        XWithdrawWindow(d, probe, DefaultScreen(d));
        XSync(d, False);
        return managed;
    }

    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    int lockFd_ = -1;
    Display* checker_ = nullptr;
    std::string display_;
    std::string home_;
    std::string error_;
};

// Stops the server once every test of the process has run.
class XServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override { XServer::Shared().Stop(); }
};
inline ::testing::Environment* const kXServerEnvironment =
    ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

// Tests that need the display derive from this.
class XServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        XServer& server = XServer::Shared();
        if (!server.Start()) FAIL() << server.error();
    }
};

}  // namespace zq::x11::test
