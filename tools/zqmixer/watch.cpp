// zqmixer watch: a hidden window that prints the mixer's notifications as they arrive.
#include <cstdio>

#include "zqmixer.h"

namespace zq::zqmixer {
namespace {

constexpr const char* kClass = "ZQ:MixerWatch";
constexpr UINT kTimeoutTimer = 1;

struct WatchState {
    Device device;
    unsigned wanted = 0, seen = 0;
} g_watch;

void Report(UINT message, LPARAM lParam) {
    const DWORD id = static_cast<DWORD>(lParam);
    if (message == MM_MIXM_CONTROL_CHANGE) {
        const MIXERCONTROL* c = FindControl(g_watch.device, std::to_string(id));
        std::printf("control %u %s = %s\n", static_cast<unsigned>(id), c ? c->szName : "?",
                    c ? ValuesText(g_watch.device, *c).c_str() : "");
    } else {
        MIXERLINE l{};
        l.cbStruct = sizeof l;
        l.dwLineID = id;
        if (mixerGetLineInfo(g_watch.device.handle, &l, MIXER_GETLINEINFOF_LINEID) == MMSYSERR_NOERROR)
            std::printf("line 0x%08X %s flags 0x%08X\n", static_cast<unsigned>(id), l.szName,
                        static_cast<unsigned>(l.fdwLine));
        else
            std::printf("line 0x%08X\n", static_cast<unsigned>(id));
    }
    std::fflush(stdout);
}

LRESULT CALLBACK WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MM_MIXM_CONTROL_CHANGE:
    case MM_MIXM_LINE_CHANGE:
        Report(message, lParam);
        if (g_watch.wanted && ++g_watch.seen >= g_watch.wanted) PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int Watch(unsigned count, unsigned seconds) {
    WNDCLASS wc{};
    wc.lpfnWndProc = WatchProc;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    HWND hwnd = CreateWindow(kClass, "zqmixer", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    if (!hwnd || !OpenDevice(g_watch.device, hwnd)) return 1;
    g_watch.wanted = count;
    if (seconds) SetTimer(hwnd, kTimeoutTimer, seconds * 1000, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    int status = 0;
    while (GetMessage(&msg, HWND(), 0, 0)) DispatchMessage(&msg);
    status = static_cast<int>(msg.wParam);
    mixerClose(g_watch.device.handle);
    DestroyWindow(hwnd);
    return status;
}

}  // namespace zq::zqmixer
