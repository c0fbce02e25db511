// What the parts of the window system call of each other. Each function's home file is
// named beside it; the public API (win/user.h) is built on these.
#pragma once

#include <optional>

#include "gdi/region.h"
#include "user/window.h"

namespace zq::user {

// ---- windows (create.cpp, destroy.cpp, class.cpp, window_tree.cpp)
// Unlinks a window from its parent's child list and links it under a new parent at the
// given z-order place (HWND_TOP, HWND_BOTTOM or a sibling to follow).
void LinkWindow(Window* w, Window* parent, HWND insertAfter);
void UnlinkWindow(Window* w);

// ---- geometry (window_pos.cpp, nonclient.cpp)
// Sets the window rectangle (parent's client coordinates) and recomputes the client
// rectangle with WM_NCCALCSIZE; no other message is sent.
void SetWindowRectRaw(Window* w, const RECT& windowRect);
// The client rectangle DefWindowProc's WM_NCCALCSIZE gives for a style and a window
// rectangle (fixed metrics: borders, caption, menu bar).
RECT DefaultClientRect(const Window* w, const RECT& windowRect);
// Draws the non-client area (frame, caption, menu bar placeholder) into the window's DC.
void DrawFrame(Window* w);
// The hit-test code DefWindowProc's WM_NCHITTEST gives for a screen point.
int DefaultHitTest(Window* w, POINT screen);
// Drawing of the menu bar's items and of a window's standard scroll bars, set by the
// modules that own them; null until then (the frame then shows the bare areas).
// `area` is in window coordinates, the coordinates of `windowDC`.
extern void (*g_drawMenuBar)(Window* w, HDC windowDC, const RECT& area);
extern void (*g_drawScrollBar)(Window* w, HDC windowDC, const RECT& area, bool vertical);
// The height of a window's menu bar, the line below it included, at a window width; set
// by the menu module (one row of SM_CYMENU until then). With `measure` (WM_NCCALCSIZE)
// the bar is laid out afresh, else the rows last measured are kept.
extern int (*g_menuBarHeight)(const Window* w, int width, bool measure);
// The window rectangle in screen coordinates (coords.cpp).
RECT WindowRectOnScreen(const Window* w);
// WM_GETMINMAXINFO's defaults for a window before its procedure sees them: maximized it
// fills its parent's client area (the screen) with the frame outside (show.cpp).
MINMAXINFO DefaultMinMaxInfo(const Window* w);
// SetWindowPos to a rectangle for a change of the minimized/maximized state (ShowWindow,
// SetWindowPlacement): the size counts as changed even when the rectangle is the same, so
// that WM_SIZE reports the new state (window_pos.cpp).
BOOL SetWindowPosForState(Window* w, HWND insertAfter, const RECT& rect, UINT flags);

// Descends from a shown window to the deepest shown child under a screen point
// (coords.cpp); a disabled child leaves the point to its parent, as WindowFromPoint does.
Window* DeepestWindowAt(Window* w, POINT screen);

// ---- painting (paint.cpp, visible.cpp, surface.cpp)
// Makes or resizes a top-level window's backing surface to its window rectangle, keeping
// the old pixels where they still fit.
void EnsureSurface(Window* topLevel);
// The area a window may draw into, in surface coordinates of its top-level window:
// `client` selects the client area (else the whole window), clipped by its ancestors,
// by its children when it has WS_CLIPCHILDREN (client DCs), by siblings above it when
// it has WS_CLIPSIBLINGS. Empty when it or an ancestor is hidden.
gdi::Region VisibleRegion(Window* w, bool client);
// Invalidates, in every window of `topLevel` (the top-level itself included) that is
// shown, the parts that lie in `surfaceArea` (surface coordinates), with erasing and
// frames redrawn: what a move, a hide or a show of a window uncovers.
void InvalidateSurfaceArea(Window* topLevel, const gdi::Region& surfaceArea);
// The same for one window and its shown descendants (InvalidateSurfaceArea is this for a
// top-level window): what lies in `surfaceArea` of each becomes invalid, the client part
// with erasing (less what its clipped children cover), a part on the frame redraws it.
void InvalidateWindowTree(Window* w, const gdi::Region& surfaceArea);
// Moves the pixels of a surface region (its destination given) by (dx, dy); sources are
// all read before anything is written, since they may overlap the destinations.
void MoveSurfacePixels(gdi::Surface& s, gdi::Region destination, int dx, int dy);
// Adds to a window's update region (client coordinates) the way InvalidateRect does.
void AddToUpdate(Window* w, const gdi::Region& clientArea, bool erase, bool includeChildren);
// What a CS_PARENTDC window draws into: its parent's visible client area, the parent's
// WS_CLIPCHILDREN left aside (surface coordinates; visible.cpp).
gdi::Region ParentClipRegion(Window* w);
// True while the window or an ancestor is locked by LockWindowUpdate (paint.cpp).
bool UpdateLocked(const Window* w);

// ---- window DCs (dcs.cpp)
// A DC of the client area (or the whole window) drawing only inside the window's visible
// region and, when `limit` is given, inside that area (surface coordinates): the window's
// own DC for CS_OWNDC and CS_CLASSDC classes, else a new one that ReleaseDC deletes.
HDC WindowDC(Window* w, bool client, const gdi::Region* limit);
// Deletes a window's own DC; the windows part calls it as the window is destroyed.
void ReleaseWindowDCs(Window* w);
// Points the own DCs of a window and its descendants at where they lie now, with their
// whole visible region as clip: after a move, a resize or a new surface.
void RefreshOwnDCs(Window* w);

// ---- focus, activation, input (focus.cpp, activate.cpp, mouse.cpp, keyboard.cpp)
// Activates a top-level window (WM_NCACTIVATE, WM_ACTIVATEAPP, WM_ACTIVATE, focus),
// `how` being WA_ACTIVE or WA_CLICKACTIVE; nullptr deactivates.
void ActivateWindow(Window* w, int how);
// A window is being hidden or destroyed: move focus, activation and capture away from
// it and its descendants the Windows way.
void WindowLeaving(Window* w);

// The character TranslateMessage makes of a key-down message (keyboard.cpp); false when
// the key gives none. `system` is set for a key pressed with Alt (WM_SYSCHAR).
bool CharacterForKey(const MSG& keyDown, BYTE& character, bool& system);

// ---- queue (queue.cpp, timers.cpp)
// Kills every timer of a window being destroyed.
void KillWindowTimers(Window* w);

// ---- scroll bars (scrollbar.cpp, scrollbar_draw.cpp, scrollbar_track.cpp)
// Where a window's standard bar lies in window coordinates: beside the client area, where
// WM_NCCALCSIZE left room for it (DefWindowProc's frame or a control's own); empty when
// the style lacks it.
RECT ScrollBarArea(const Window* w, bool vertical);
// Draws a window's standard bar into its window DC; the frame's g_drawScrollBar, also
// called by controls that paint their own non-client area.
void DrawScrollBar(Window* w, HDC windowDC, const RECT& area, bool vertical);
// The left button went down on a window's standard bar (SB_HORZ, SB_VERT) or on a scroll
// bar control (SB_CTL): a modal loop tracks the mouse until the button is released,
// sending WM_HSCROLL / WM_VSCROLL to the owner (DefWindowProc's SC_HSCROLL / SC_VSCROLL).
void TrackScrollBar(Window* w, int bar, POINT screen);

// ---- list boxes (listbox.cpp)
// The "LISTBOX" window procedure, for classes that reuse or subclass it (a combo box's
// drop-down list). Notifications go to the window given as parent at creation.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- menus (menu.cpp, menu_track.cpp)
// SC_MOUSEMENU: a button went down on the menu bar (HTMENU) or the system-menu box
// (HTSYSMENU) at a screen point; tracks the menu until it closes.
void TrackMenuWithMouse(Window* w, int hit, POINT screen);
// SC_KEYMENU: character 0 (Alt or F10 alone) arms the bar; Alt with a character opens the
// bar item of that mnemonic, Alt+Space the system menu.
void TrackMenuWithKey(Window* w, BYTE character);
// WM_SYSKEYDOWN and WM_SYSKEYUP: Alt or F10 released with no other key pressed since it
// went down sends SC_KEYMENU to the top-level window.
void NoteMenuKey(Window* w, UINT message, WPARAM key, LPARAM lParam);
// Destroys the menus a window holds as it is released: its menu bar and its system menu.
void DestroyWindowMenus(Window* w);

// ---- transport (send.cpp): the seam for windows that belong to another process
// Set by the cross-process transport; null while every window is this process's own. Each
// hook gives no value for a handle that is no proxy of another process's window (the
// message then goes nowhere, or is delivered here); otherwise it has carried the message
// to the window's process and gives the result: SendMessage's answer, PostMessage's
// success. The other calls on proxies go through user/foreign.h.
extern std::optional<LRESULT> (*g_sendToForeign)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Called on whatever thread posts, so it must not walk the window tree. A post to
// HWND_BROADCAST offers it each top-level window of this process's list in turn.
extern std::optional<BOOL> (*g_postToForeign)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zq::user
