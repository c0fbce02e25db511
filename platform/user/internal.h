// What the parts of the window system call of each other. Each function's home file is
// named beside it; the public API (win/user.h) is built on these.
#pragma once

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
// Adds to a window's update region (client coordinates) the way InvalidateRect does.
void AddToUpdate(Window* w, const gdi::Region& clientArea, bool erase, bool includeChildren);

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

}  // namespace zq::user
