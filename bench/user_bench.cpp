// Cost of a message in one process: posted and taken through the queue, or sent, to a
// window procedure, against the same procedure called through a plain pointer.
#include <benchmark/benchmark.h>

#include "ratio_report.h"
#include "windows.h"

namespace {

long g_handled = 0;

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        g_handled += wParam;
        return g_handled;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND TheWindow() {
    static HWND hwnd = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "ZqBenchCounter";
        RegisterClass(&wc);
        // Hidden: no painting is ever due, so the queue has only what is posted.
        return CreateWindow("ZqBenchCounter", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                            nullptr);
    }();
    return hwnd;
}

// The reference: the procedure called through a pointer the compiler cannot see through.
void BM_Call(benchmark::State& state) {
    HWND hwnd = TheWindow();
    WNDPROC proc = CountingProc;
    benchmark::DoNotOptimize(proc);
    for (auto _ : state) benchmark::DoNotOptimize(proc(hwnd, WM_USER, 1, 0));
}
BENCHMARK(BM_Call)->Name("call");

void BM_Send(benchmark::State& state) {
    HWND hwnd = TheWindow();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(hwnd, WM_USER, 1, 0));
}
BENCHMARK(BM_Send)->Name("SendMessage");

// One message at a time: post, take with GetMessage, dispatch.
void BM_PostGetDispatch(benchmark::State& state) {
    HWND hwnd = TheWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 1, 0);
        GetMessage(&msg, HWND(), 0, 0);
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
}
BENCHMARK(BM_PostGetDispatch)->Name("Post+Get+Dispatch");

// A burst of 64 posted first, then the loop takes them all: the queue holds many.
void BM_PostBurst(benchmark::State& state) {
    HWND hwnd = TheWindow();
    MSG msg;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) PostMessage(hwnd, WM_USER, 1, 0);
        for (int i = 0; i < 64; ++i) {
            GetMessage(&msg, HWND(), 0, 0);
            DispatchMessage(&msg);
        }
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PostBurst)->Name("Post+Get+Dispatch/burst64");

}  // namespace

int main(int argc, char** argv) {
    TheWindow();  // made before any timing
    return zq::bench::RunWithRatios(argc, argv, "call");
}
