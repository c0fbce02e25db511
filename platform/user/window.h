// Windows and window classes: the tree every other part of the window system works on.
//
// Every window has a parent: top-level windows are children of the desktop window, whose
// client area is the screen. `children` is in z-order, topmost first, as GetWindow walks
// it. Rectangles are kept in the parent's client coordinates (screen coordinates for a
// top-level window). A top-level window owns the backing surface that it and all its
// descendants draw into; the surface covers the whole window rectangle, non-client area
// included, so a window written as PNG shows its frame, caption and menu bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"
#include "windows.h"

namespace zq::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;  // as registered; compared without regard to case
    UINT style = 0;
    WNDPROC proc = nullptr;
    std::vector<uint8_t> classExtra;
    int windowExtraBytes = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;  // a brush or (HBRUSH)(COLOR_* + 1)
    std::string menuName;  // "#123" for an ordinal, empty for none
    int windowCount = 0;
};

struct Window {
    uint16_t handle = 0;
    WindowClass* windowClass = nullptr;
    Window* parent = nullptr;  // the desktop for top-level windows; nullptr only for the desktop
    Window* owner = nullptr;   // top-level windows: the owner (dialogs, popups)
    std::vector<Window*> children;  // z-order, topmost first
    DWORD style = 0;
    DWORD exStyle = 0;
    uint16_t id = 0;  // child windows: the control ID
    HMENU menu;       // top-level windows: the menu bar
    HMENU systemMenu;  // the window's own copy of the system menu (GetSystemMenu), or none
    HINSTANCE instance;
    std::string text;
    WNDPROC proc = nullptr;
    std::vector<uint8_t> extra;
    void* controlData = nullptr;  // the state object of a platform control

    RECT windowRect{};  // parent's client coordinates
    RECT clientRect{};  // parent's client coordinates

    // Painting state: the update region in client coordinates, and whether BeginPaint
    // must erase (WM_ERASEBKGND) and the frame be redrawn (WM_NCPAINT).
    gdi::Region update;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    bool paintInProgress = false;

    // Placement: the restored rectangle and the minimized/maximized positions.
    RECT normalRect{};
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    bool restoreToMaximized = false;

    Window* lastActivePopup = nullptr;

    // A window docked into a window of another process (SetParent across processes): the
    // proxy of that window. The window stays a child of the desktop here, with a surface
    // and a display window of its own, and GetParent gives the proxy.
    HWND foreignParent;

    // Top-level windows: the backing surface (window-rectangle sized) and the display
    // backend's data for the native window.
    std::shared_ptr<gdi::Surface> surface;
    void* native = nullptr;

    bool destroying = false;  // DestroyWindow has begun: no new messages are delivered
    bool created = false;     // WM_CREATE has returned

    // The standard scroll bars, [SB_HORZ] and [SB_VERT] (scrollbar.cpp): the range reads
    // 0..0 while the style lacks the bar; a bar shown by its style starts at 0..100.
    struct ScrollBarState {
        int minimum = 0;
        int maximum = 100;
        int position = 0;
        UINT disabledArrows = 0;  // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN
    };
    ScrollBarState scrollBars[2];

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool child() const { return (style & WS_CHILD) != 0; }
    int width() const { return windowRect.right - windowRect.left; }
    int height() const { return windowRect.bottom - windowRect.top; }
    int clientWidth() const { return clientRect.right - clientRect.left; }
    int clientHeight() const { return clientRect.bottom - clientRect.top; }
};

// The live window behind a handle, or nullptr (also for a window being destroyed once
// its WM_NCDESTROY has run).
Window* FindWin(HWND hwnd);
inline HWND HandleOf(const Window* w) { return w ? HWND(w->handle) : HWND(); }
Window* Desktop();

// The top-level window a window belongs to (itself when top-level); nullptr for the desktop.
Window* TopLevelOf(Window* w);
// Where the window's client area and window rectangle lie in its top-level window's
// surface (the top-level's window rectangle is the surface's (0, 0)).
POINT ClientOriginInSurface(const Window* w);
POINT WindowOriginInSurface(const Window* w);
// Screen position of the client area's (0, 0).
POINT ClientOriginOnScreen(const Window* w);
// Screen position of the client area's (0, 0) of the parent, whose client coordinates the
// window's rectangles are in: for a window docked into another program's window, that one.
POINT ParentOriginOnScreen(const Window* w);
// True when the window and all its ancestors are visible.
bool IsShownOnScreen(const Window* w);

// Class registry.
WindowClass* FindClass(std::string_view name, HINSTANCE instance);
WindowClass* FindClassByAtom(ATOM atom);

// Calls the window procedure (no transport, no checks beyond the window being live).
LRESULT CallProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zq::user
