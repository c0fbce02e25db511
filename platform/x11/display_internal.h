// What the files of the X11 display backend share: the record of each X window that shows
// a window of the window system, and the calls the backend's parts make of each other.
// Include after the platform headers (Xlib's macros).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "gdi/region.h"
#include "user/window.h"
#include "x11/connection.h"

namespace zq::x11 {

enum class XKind : uint8_t {
    Managed,  // a top-level window the window manager frames (decorated or not)
    Bare,     // override-redirect: popup menus and dropped lists, placed as we say
    Docked,   // a child of another process's X window
};

struct ShmBuffer;  // display_push.cpp

// One X window and the window it shows, kept in that window's `native`.
struct NativeWindow {
    user::Window* window = nullptr;
    ::Window xid = 0;
    XKind kind = XKind::Managed;
    bool decorated = false;  // frame and caption come from the window manager
    bool mapped = false;     // we mapped it and have not withdrawn it since
    bool wmMayHold = false;  // mapped as a managed window since the window manager last let go
    bool iconic = false;     // the window manager has it iconified (WM_STATE), or we asked it to
    bool statePending = false;  // we asked for `iconic`; WM_STATE has not said so yet
    bool minimizedSeen = false;  // the window system's WS_MINIMIZE as last carried out
    bool aboveAll = false;   // _NET_WM_STATE_ABOVE as last asked for
    bool dndAware = false;   // XdndAware is set: a window inside accepts files
    XRectangle geometry{};   // where X has it: root coordinates (docked: the parent's)
    bool geometryKnown = false;
    unsigned long configureSerial = 0;  // our last configure request: older events are stale
    ::Window dockParent = 0;
    POINT parentClientOrigin{};  // docked: the parent's client (0, 0) in dockParent
    POINT hostOrigin{};          // docked: the parent's client (0, 0) on the screen, as last read
    unsigned hostOriginRead = 0; // ... at which EventReads()
    ::Window guestFocus = 0;     // another program's window docked inside that has (had) the keys
    gdi::Region damage;          // surface pixels to push at the next flush
    ShmBuffer* shm = nullptr;
};

// ---- display_window.cpp: the records
NativeWindow* NativeOf(const user::Window* w);
NativeWindow* NativeByXid(::Window xid);
std::vector<NativeWindow*> AllNatives();
// Makes the X window for a window (the kind decides its parent and attributes); nullptr
// when X refuses. The record is linked into `window->native`.
NativeWindow* CreateNative(user::Window* w, XKind kind, ::Window parent);
void DestroyNative(NativeWindow* nw);
// The X window was destroyed under us (a docked window whose foreign parent went): the
// window gets a new one, as an ordinary top-level window.
void ReplaceLostNative(NativeWindow* nw);
// The window whose surface holds the pixels, the part of that surface the X window
// shows, and where the X window should be (root or parent coordinates).
user::Window* SourceOf(const NativeWindow& nw);
RECT ShownArea(const NativeWindow& nw);
XRectangle WantedGeometry(const NativeWindow& nw);
// A point of the X window in the window system's screen coordinates.
POINT ScreenPointOf(const NativeWindow& nw, int x, int y);
// Sends the X window to where the window system has it, when X has it elsewhere.
void PlaceNative(NativeWindow& nw);
void ShowNative(NativeWindow& nw, bool shown);
// Set while the window system is told what X did, so that its answer is not sent back.
extern bool g_applyingX;

// ---- wm_hints.cpp: what the window manager reads
void SetWindowManagerProperties(NativeWindow& nw);
void UpdateNormalHints(NativeWindow& nw);
void UpdateTitle(NativeWindow& nw);
void UpdateAboveState(NativeWindow& nw);
void UpdateMotifHints(NativeWindow& nw);

// ---- wm_state.cpp: iconify, activation, moving by the window manager
// WM_STATE's first field: WithdrawnState, NormalState or IconicState; -1 when there is none.
long ReadWmState(::Window xid);
void FollowMinimizedState(NativeWindow& nw);
void OnWmStateChanged(NativeWindow& nw);
void RequestActivation(NativeWindow& nw, Time time);
void StartMoveByWindowManager(NativeWindow& nw, POINT screen, bool withMouse);
void AnswerPing(const XClientMessageEvent& e);

// ---- display_push.cpp: surface pixels to the X window
void AddDamage(NativeWindow& nw, const RECT& surfaceArea);
void PushDamage(NativeWindow& nw);
// Called after the pushes of a flush: waits for the server where shared memory was used.
void FinishPushes();
void ReleasePushBuffer(NativeWindow& nw);

// ---- display_embed.cpp
// Docked: where the host's client area lies on the screen (the window system's screen
// coordinates of a docked window are real ones); (0, 0) for other windows.
POINT HostOriginOnScreen(NativeWindow& nw);

// ---- display_events.cpp
void ReadAllEvents();
// Counts the looks at the events (ReadAllEvents), from 1.
unsigned EventReads();
// The last X server time seen in an event (for requests that want one).
Time LastEventTime();
void NoteEventTime(Time t);

// ---- display_input.cpp: pointer, keys, focus
void OnPointerEvent(NativeWindow& nw, XEvent& e);
void OnKeyEvent(XKeyEvent& e);
void OnFocusChange(NativeWindow& nw, const XFocusChangeEvent& e);
// Called once the events at hand are handled: focus that left all our windows deactivates.
void SettleFocus();
// Key-downs passed on whose releases will not come: let go, with no window to hear it.
void LetGoOfHeldKeys();

// ---- display_dock_focus.cpp: the keys between a host and the windows docked into it
// A click into a docked window of this program: its X window takes the focus.
void TakeKeyboardForDocked(NativeWindow& nw, Time time);
// The host's side: the focus went into a guest's X window inside `host`, came back from
// one, goes to the remembered guest again (false: there is none), is taken back by a click.
void KeyboardWentToGuest(NativeWindow& host);
void KeyboardCameBackFromGuest(NativeWindow& host);
bool GiveKeyboardBackToGuest(NativeWindow& host);
void TakeKeyboardBackFromGuest(NativeWindow& host);
// The window being activated because X focused it, while that goes on: X need not be
// asked to activate it.
extern user::Window* g_focusedByX;

// ---- display_cursor.cpp
void ApplyCursor(HCURSOR cursor);
void DefineCurrentCursor(NativeWindow& nw);
void ReleaseCursors();

// ---- dnd_target.cpp
bool OnDndMessage(NativeWindow& nw, const XClientMessageEvent& e);
bool OnDndSelection(const XSelectionEvent& e);
void UpdateDndAware(NativeWindow& nw);
void ForgetDnd(NativeWindow& nw);

// ---- hotkey_grab.cpp
bool OnHotKeyEvent(const XKeyEvent& e);
void ForgetHotKeysOf(user::Window* w);

// ---- display_connection.cpp
bool OfferToHandlers(XEvent& event);

}  // namespace zq::x11
