// CreateWindow and CreateWindowEx: a window record under its parent, then the creation
// messages in the order Windows sends them.
//
// WM_GETMINMAXINFO (windows that can be sized), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE, WM_PARENTNOTIFY up the parent chain, then the window is shown when
// its style asks. Any of these may destroy the window (or its parent), so after each the
// window is looked up again and creation ends with NULL if it is gone.
#include <algorithm>

#include "kernel/handles.h"
#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/metrics.h"
#include "user/window_impl.h"

namespace zq::user {
namespace {

// Overlapped windows are the ones CW_USEDEFAULT is for; popups and children get zeros.
bool IsOverlapped(DWORD style) { return !(style & (WS_POPUP | WS_CHILD)); }

// Default positions cascade down from the top-left corner of the screen, one caption and
// frame apart, and start again at the corner once a window of the default size, three
// quarters of the screen each way, would leave the screen.
POINT NextDefaultPosition(SIZE screen) {
    static int next = 0;
    constexpr int kStep = metrics::kCyCaption + metrics::kCyFrame;
    const int room = std::min(screen.cx, screen.cy) / 4;
    const int positions = std::max(1, room / kStep);
    const int k = next++ % positions;
    return {k * kStep, k * kStep};
}

void ApplyDefaults(DWORD style, int& x, int& y, int& cx, int& cy) {
    const SIZE screen = Backend().ScreenSize();
    const bool overlapped = IsOverlapped(style);
    // With a default x the y is not looked at; the same goes for the height.
    if (x == CW_USEDEFAULT) {
        POINT p = overlapped ? NextDefaultPosition(screen) : POINT{0, 0};
        x = p.x;
        y = p.y;
    }
    if (cx == CW_USEDEFAULT) {
        cx = overlapped ? screen.cx * 3 / 4 : 0;
        cy = overlapped ? screen.cy * 3 / 4 : 0;
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
}

// Style bits creation carries out itself: the window starts hidden and in its normal
// state, and is shown in the state asked for once it is created.
constexpr DWORD kShownLater = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;

int ShowCommandFor(DWORD style) {
    if (style & WS_MINIMIZE) return SW_SHOWMINIMIZED;
    if (style & WS_MAXIMIZE) return SW_SHOWMAXIMIZED;
    return SW_SHOW;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void FAR* param) {
    WindowClass* wc = ClassForCreate(className, instance);
    if (!wc) return HWND();
    Window* desktop = Desktop();
    Window* parentWindow = desktop;
    Window* owner = nullptr;
    // A child of another process's window is a top-level window here, docked there once
    // it has its display window.
    const bool foreignParent = (style & WS_CHILD) && !FindWin(parent) && IsForeignWindow(parent) && g_setForeignParent;
    if (style & WS_CHILD) {
        parentWindow = foreignParent ? desktop : FindWin(parent);
        if (!parentWindow || parentWindow->destroying) return HWND();
    } else if (parent) {
        // The owner of a top-level window is always a top-level window.
        Window* given = FindWin(parent);
        if (!given || given->destroying) return HWND();
        owner = TopLevelOf(given);
    }
    const bool topLevel = parentWindow == desktop;
    // An overlapped window always has a caption; top-level windows clip each other.
    if (topLevel) style |= WS_CLIPSIBLINGS;
    if (topLevel && IsOverlapped(style)) style |= WS_CAPTION;

    auto* w = new Window;
    w->windowClass = wc;
    w->style = style & ~kShownLater;
    w->exStyle = exStyle;
    w->instance = instance;
    w->proc = wc->proc;
    w->extra.assign(static_cast<size_t>(wc->windowExtraBytes), 0);
    w->owner = owner;
    if (style & WS_CHILD) w->id = static_cast<uint16_t>(menu);
    // A window made without a menu gets its class's.
    else w->menu = menu = menu || wc->menuName.empty() ? menu : LoadMenu(wc->instance, wc->menuName.c_str());
    w->handle = zq::kernel::AllocHandle(zq::kernel::HandleKind::Window, w);
    if (!w->handle) {
        delete w;
        return HWND();
    }
    const HWND hwnd = HandleOf(w);
    ++wc->windowCount;
    LinkWindow(w, parentWindow, TopPlaceFor(w, parentWindow));
    auto alive = [&] { return FindWin(hwnd) == w && !w->destroying; };

    ApplyDefaults(style, x, y, width, height);
    RECT rect{x, y, x + width, y + height};
    w->windowRect = w->clientRect = w->normalRect = rect;

    if ((style & WS_THICKFRAME) || (topLevel && IsOverlapped(style))) {
        MINMAXINFO info = DefaultMinMaxInfo(w);
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if (!alive()) return HWND();
        width = std::max(std::min(width, info.ptMaxTrackSize.x), info.ptMinTrackSize.x);
        height = std::max(std::min(height, info.ptMaxTrackSize.y), info.ptMinTrackSize.y);
        rect = {x, y, x + width, y + height};
        w->windowRect = w->clientRect = w->normalRect = rect;
    }

    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    const LRESULT accepted = SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (!alive()) return HWND();
    if (!accepted) {
        DiscardUncreatedWindow(w);
        return HWND();
    }
    SetWindowRectRaw(w, rect);
    if (!alive()) return HWND();
    w->normalRect = w->windowRect;
    // Nothing of the window has been drawn yet: it paints wholly when first shown.
    w->update.Set(RECT{0, 0, w->clientWidth(), w->clientHeight()});
    w->eraseNeeded = true;
    w->frameNeeded = true;
    if (topLevel) {
        EnsureSurface(w);
        Backend().WindowCreated(w);
    }
    if (foreignParent && (!g_setForeignParent(w, parent) || !alive())) {
        // As when WM_CREATE refuses: the display already knows the window.
        if (alive()) DestroyWindow(hwnd);
        return HWND();
    }

    // -1 refuses; only the value's 32 bits count.
    if (static_cast<LONG>(SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs))) == -1) {
        if (alive()) DestroyWindow(hwnd);
        return HWND();
    }
    if (!alive()) return HWND();
    w->created = true;

    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->clientWidth(), w->clientHeight()));
    if (!alive()) return HWND();
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
    if (!alive()) return HWND();
    if (w->child() && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
        NotifyParents(w, WM_CREATE);
        if (!alive()) return HWND();
    }
    if (style & WS_VISIBLE) {
        ShowWindow(hwnd, ShowCommandFor(style));
        if (!alive()) return HWND();
    }
    return hwnd;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void FAR* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
