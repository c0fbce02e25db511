// Windows and menus of other processes of the suite, as the window system meets them.
//
// The cross-process transport (platform/x11) hands out proxy handles for them: values of
// this process's handle table of the kinds ForeignWindow and ForeignMenu, each standing
// for one window or menu of another process. FindWin and FindMenu never return a proxy,
// so every part of the window system treats one as no window of its own; only the
// functions below pass a call on a proxy to the transport, which has the owner process make
// the same call on its own window or menu and gives back the result. All hooks stay null
// while there is no transport (headless), and then no proxy exists either.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/handles.h"
#include "user/window.h"

namespace zq::user {

// The calls the owner of a proxy carries out; the arguments follow the API's order.
enum class ForeignOp : uint8_t {
    // windows
    IsWindow,
    IsWindowVisible,
    IsWindowEnabled,
    IsIconic,
    GetWindowRect,       // rectOut
    GetClientRect,       // rectOut
    GetWindowWord,       // index
    GetWindowLong,       // index
    GetClassName,        // textOut
    GetParent,
    GetDlgItem,          // id
    GetDlgCtrlID,
    GetWindow,           // relation
    GetLastActivePopup,
    BringWindowToTop,
    SetActiveWindow,
    SetWindowPos,        // insertAfter, x, y, cx, cy, flags
    MoveWindow,          // x, y, width, height, repaint
    ShowWindow,          // command
    EnableWindow,        // enable
    InvalidateRect,      // erase; rectIn (null: the whole client area)
    UpdateWindow,
    DrawMenuBar,
    ClientOriginOnScreen,  // rectOut: its left and top
    // menus
    IsMenu,
    CheckMenuItem,       // item, flags
    EnableMenuItem,      // item, flags
    DeleteMenu,          // position, flags
    RemoveMenu,          // position, flags
    AppendMenu,          // flags, id; textIn for a string item
    InsertMenu,          // position, flags, id; textIn
    ModifyMenu,          // position, flags, id; textIn
    GetSubMenu,          // position
    GetMenuItemCount,
    GetMenuItemID,       // position
    GetMenuState,        // item, flags
    GetMenuString,       // item, flags; textOut
    Last
};

struct ForeignCall {
    ForeignOp op = ForeignOp::Last;
    uint16_t target = 0;  // the proxy the call is made on
    LONG args[6]{};       // the other arguments in order; handles by their 16-bit values
    const RECT* rectIn = nullptr;
    LPCSTR textIn = nullptr;
    RECT* rectOut = nullptr;
    LPSTR textOut = nullptr;
    int textOutSize = 0;
};

// ---- set by the transport
// Carries a call on a proxy out in the owner process; the result as the API returns it,
// handles among them being this process's (its own windows, or proxies). A proxy whose
// owner has gone gives 0.
extern LONG (*g_foreignCall)(const ForeignCall& call);
// FindWindow's search of the top-level windows of the other processes, after this one's.
extern HWND (*g_findForeignWindow)(LPCSTR className, LPCSTR windowName);
// GetDlgItem of a window of this process whose child of that ID is another process's
// window docked into it.
extern HWND (*g_foreignChild)(HWND parent, int id);
// SetParent of a window of this process into a proxy (CreateWindow with a proxy as the
// parent too): the window stays a top-level window here, drawn by this process, shown
// inside the other process's window. Gives the previous parent, NULL on failure.
extern HWND (*g_setForeignParent)(Window* w, HWND proxyParent);
// A window or menu of this process is being freed (its handle is about to be invalid).
extern void (*g_windowFreed)(Window* w);
extern void (*g_menuFreed)(HMENU menu);
// The queue found nothing for the program and is about to read the display's events (and
// maybe wait for them): the transport publishes what changed and sends what waited.
extern void (*g_queueIdle)();
// The number RegisterWindowMessage gives a name (lower-cased), the same in every process
// of the suite; 0 when none is left.
extern UINT (*g_registeredMessageNumber)(std::string_view lowerName);

// ---- for the window system's functions
inline bool IsForeignWindow(HWND hwnd) {
    return g_foreignCall && hwnd &&
           kernel::KindOfHandle(static_cast<uint16_t>(hwnd)) == kernel::HandleKind::ForeignWindow;
}
inline bool IsForeignMenu(HMENU menu) {
    return g_foreignCall && menu &&
           kernel::KindOfHandle(static_cast<uint16_t>(menu)) == kernel::HandleKind::ForeignMenu;
}
// Makes a call on a proxy; the arguments after `target` fill `args` in order.
LONG CallForeign(ForeignOp op, uint16_t target, std::initializer_list<LONG> args = {});

}  // namespace zq::user
