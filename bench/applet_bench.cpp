// What an applet costs: the frame's test unit started on a display of its own, from its
// start to its first painted window, against starting xdpyinfo on the same display (a small
// X client that connects, asks and ends); then its resident memory and what it does while
// idle (CPU used and wake-ups over 30 s; ZQ_BENCH_QUICK=1 makes that 2 s). Resident memory
// is given whole (rss_MB, the shared libraries' pages counted) and as the process's own part
// (private_MB).
//
// The applet is found as the top-level window of its class; "painted" is the first time
// its pixels, read back from the server, hold more than one colour.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_xserver.h"
#include "ratio_report.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kUnitClass = "ZQ:DiscDk";
Display* g_display = nullptr;
std::string g_root;  // the applet's data root

std::string UnitPath() { return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "zqtestunit").string(); }

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

void End(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool HasClass(Window w, const char* name) {
    XClassHint hint{};
    if (!XGetClassHint(g_display, w, &hint)) return false;
    const bool match = hint.res_class && std::string(hint.res_class) == name;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

// Whether a mapped top-level window of the class shows more than one colour.
bool UnitPainted() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(g_display, DefaultRootWindow(g_display), &root, &parent, &children, &count)) return false;
    bool painted = false;
    for (unsigned i = 0; i < count && !painted; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(g_display, children[i], &a) || a.map_state != IsViewable) continue;
        if (!HasClass(children[i], kUnitClass)) continue;
        XImage* image = XGetImage(g_display, children[i], 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) continue;
        const unsigned long first = XGetPixel(image, 0, 0);
        for (int y = 0; y < a.height && !painted; y += 3)
            for (int x = 0; x < a.width && !painted; x += 3) painted = XGetPixel(image, x, y) != first;
        XDestroyImage(image);
    }
    if (children) XFree(children);
    return painted;
}

// Starts the unit and waits for its first paint; its process, 0 when it did not paint.
pid_t StartUnit(double* seconds) {
    const auto start = Clock::now();
    const pid_t pid = Spawn({UnitPath()});
    if (!pid) return 0;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (UnitPainted()) {
            if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - start).count();
            return pid;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    End(pid);
    return 0;
}

void BM_Xdpyinfo(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t pid = Spawn({"xdpyinfo"});
        int status = 0;
        if (!pid || waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("xdpyinfo did not run");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_Xdpyinfo)->Name("start xdpyinfo")->UseManualTime()->Iterations(10);

void BM_StartToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = 0;
        const pid_t pid = StartUnit(&seconds);
        if (!pid) {
            state.SkipWithError("the test unit did not paint");
            return;
        }
        state.SetIterationTime(seconds);
        End(pid);
    }
}
BENCHMARK(BM_StartToFirstPaint)->Name("start the test unit to its first paint")->UseManualTime()->Iterations(10);

// The process's CPU time (all threads) and its wake-ups (context switches of all threads).
struct Usage {
    double cpuSeconds = 0;
    long switches = 0;
};
Usage UsageOf(pid_t pid) {
    Usage u;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::vector<std::string> fields;
        std::string field;
        for (char c : text.substr(close + 2)) {
            if (c == ' ') fields.push_back(field), field.clear();
            else field += c;
        }
        // Fields 14 and 15 of stat (utime, stime), counted from the state field (3).
        if (fields.size() > 12) u.cpuSeconds = (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
    }
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                u.switches += std::stol(line.substr(line.find(':') + 1));
    }
    return u;
}

// Resident memory in kB: all of it (shared libraries' pages included), and the part that is
// the process's alone.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
long PrivateKb(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    long kb = 0;
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            kb += std::stol(line.substr(line.find(':') + 1));
    return kb;
}

void BM_Idle(benchmark::State& state) {
    const char* quick = std::getenv("ZQ_BENCH_QUICK");
    const int idleSeconds = quick && *quick == '1' ? 2 : 30;
    for (auto _ : state) {
        const pid_t pid = StartUnit(nullptr);
        if (!pid) {
            state.SkipWithError("the test unit did not paint");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));  // settled
        const Usage before = UsageOf(pid);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        const Usage after = UsageOf(pid);
        state.counters["rss_MB"] = benchmark::Counter(ResidentKb(pid) / 1024.0);
        state.counters["private_MB"] = benchmark::Counter(PrivateKb(pid) / 1024.0);
        state.counters["cpu_%"] = benchmark::Counter(100 * (after.cpuSeconds - before.cpuSeconds) / idleSeconds);
        state.counters["wakeups/s"] = benchmark::Counter(double(after.switches - before.switches) / idleSeconds);
        state.SetIterationTime(after.cpuSeconds - before.cpuSeconds);
        End(pid);
    }
}
BENCHMARK(BM_Idle)->Name("idle test unit: CPU used")->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    const pid_t server = zq::bench::StartXServer();
    if (!server) {
        std::fprintf(stderr, "applet_bench: no X server (is Xvfb installed?)\n");
        return 1;
    }
    char pattern[] = "/tmp/zq-applet-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    g_root = pattern;
    setenv("ZQ_ROOT", (g_root + "/root").c_str(), 1);
    setenv("ZQ_PLATFORM_INI", (g_root + "/platform.ini").c_str(), 1);
    setenv("ZQ_AUDIO_BACKEND", "null", 1);
    int status = 1;
    g_display = XOpenDisplay(nullptr);
    if (g_display) {
        status = zq::bench::RunWithRatios(argc, argv, "start xdpyinfo/iterations:10/manual_time");
        XCloseDisplay(g_display);
    }
    std::error_code ec;
    fs::remove_all(g_root, ec);
    zq::bench::StopXServer(server);
    return status;
}
