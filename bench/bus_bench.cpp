// Cost of a message to another process over the bus: SendMessage round trips to a window
// of a second process, against a bare X round trip (XSync) in the same run. The goal is
// a SendMessage within twice the round trip.
//
// The program brings its own X server (bench_xserver.h) and forks the other process before
// it opens any connection.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_xserver.h"
#include "ratio_report.h"
#include "windows.h"
#include "x11/bus.h"
#include "x11/connection.h"
#include "x11/display.h"

#include <X11/Xlib.h>

namespace {

constexpr const char* kPeerClass = "ZQ:BenchPeer";
HWND g_peer;

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return wParam + 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The other process: a hidden window that answers, until it is killed.
[[noreturn]] void RunPeer() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!zq::x11::InstallX11Backend() || !zq::x11::StartBus()) _exit(1);
    WNDCLASS wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = kPeerClass;
    RegisterClass(&wc);
    CreateWindow(kPeerClass, "", WS_OVERLAPPED, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) DispatchMessage(&msg);
    _exit(0);
}

void BM_XSync(benchmark::State& state) {
    Display* d = zq::x11::XConnection();
    for (auto _ : state) XSync(d, False);
}
BENCHMARK(BM_XSync)->Name("XSync");

void BM_Send(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(g_peer, WM_USER, 1, 0));
}
BENCHMARK(BM_Send)->Name("SendMessage");

// A text each way: the payloads travel in properties.
void BM_SetGetText(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        SendMessage(g_peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("bench"));
        benchmark::DoNotOptimize(SendMessage(g_peer, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)));
    }
}
BENCHMARK(BM_SetGetText)->Name("WM_SETTEXT+WM_GETTEXT");

}  // namespace

int main(int argc, char** argv) {
    const pid_t server = zq::bench::StartXServer();
    if (!server) {
        std::fprintf(stderr, "bus_bench: no X server (is Xvfb installed?)\n");
        return 1;
    }
    const pid_t peer = fork();
    if (peer == 0) RunPeer();
    int status = 1;
    if (zq::x11::InstallX11Backend() && zq::x11::StartBus()) {
        for (int tries = 0; tries < 500 && !(g_peer = FindWindow(kPeerClass, nullptr)); ++tries) usleep(10'000);
        if (g_peer && SendMessage(g_peer, WM_USER, 1, 0) == 2) status = zq::bench::RunWithRatios(argc, argv, "XSync");
        else std::fprintf(stderr, "bus_bench: the other process did not answer\n");
    }
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    zq::bench::StopXServer(server);
    return status;
}
