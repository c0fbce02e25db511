// What the files of windows and classes (class.cpp, create.cpp, destroy.cpp,
// window_state.cpp, window_tree.cpp, defwnd.cpp) share among themselves.
#pragma once

#include "user/window.h"

namespace zq::user {

// ---- class.cpp
// The class CreateWindow uses for a name (or an atom, MAKEINTATOM): the instance's own
// class first, then a global one; nullptr when there is none.
WindowClass* ClassForCreate(LPCSTR className, HINSTANCE instance);
// Whether a class goes by a name or atom as CreateWindow and FindWindow are given it.
bool ClassMatches(const WindowClass* wc, LPCSTR className);

// ---- defwnd_nonclient.cpp: DefWindowProc's answers to the mouse on the frame, system
// commands, cursor shapes and system keys; `handled` is false for other messages.
LRESULT DefNonClientAndSystem(Window* w, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

// ---- destroy.cpp
// Frees a window whose creation failed before WM_CREATE: WM_NCDESTROY only, since it never
// saw WM_CREATE; then everything DestroyWindow would release.
void DiscardUncreatedWindow(Window* w);

// ---- window_tree.cpp
// Sends WM_PARENTNOTIFY(event, MAKELONG(child, id)) up the parent chain of a child window,
// stopping at a window with WS_EX_NOPARENTNOTIFY and at the top-level window.
void NotifyParents(Window* child, UINT event);
// True when `w` is `ancestor` or lies inside it.
bool IsInTree(const Window* ancestor, const Window* w);
// Where a window newly placed under `parent` goes in LinkWindow's terms: the top of its
// siblings, below the topmost top-level windows unless it is one of them.
HWND TopPlaceFor(const Window* w, const Window* parent);

}  // namespace zq::user
