// Docking: a window of this process placed into a window of another process (SetParent
// across processes, or CreateWindow with another process's window as the parent). The
// docked window stays this process's top-level window, with its surface and its own X
// window, which becomes a child of the host's X window (connection.h EmbedXWindow); its
// rectangle is read in the host window's client coordinates. The host keeps a record of
// it, for GetDlgItem, and has it destroyed when the host window goes.
#pragma once

#include "user/window.h"
#include "x11/bus_core.h"

namespace zq::x11 {

// The window system's hooks: g_setForeignParent and g_foreignChild.
HWND SetForeignParent(user::Window* w, HWND proxyParent);
HWND ForeignChild(HWND parent, int id);
// A window of this process is being freed: a host has the windows docked into it
// destroyed first, while its X window still exists.
void DockingWindowFreed(user::Window* w);
// A foreign window's proxy died: windows docked into it go with it, and a host forgets it
// as a docked child.
void ForeignWindowGone(uint16_t proxy);

// The display's question when a docked window's X window went with its host's: true when
// the host window is gone (its program ended, or it says so), and the window was
// destroyed with it.
bool DockedWindowLostItsHost(HWND docked);

Answer ServeDock(const Request& request);

}  // namespace zq::x11
