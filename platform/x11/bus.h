// The cross-process transport ("the bus"): how the suite's programs on one X display find
// each other's windows and talk to them. Start reading here.
//
// Each process has one unmapped bus window, a child of the root window, that carries the
// suite's mark (_ZQ_BUS: protocol version and process id), the program's name and the
// listing of its top-level windows; the root window's registry lists every bus window.
// FindWindow reads the listings (no round trip to the other processes). Everything else
// goes as client messages to the owner's bus window (bus_wire.h): a request waits for its
// reply while the waiting process serves the requests that reach it meanwhile (bus_core),
// a post does not wait. Windows and menus of other processes appear as proxy handles
// (foreign_proxies); message parameters that are handles or strings are translated by the
// table of parameter kinds (params_*); the window system's calls on proxies are carried
// out by the owner (foreign_calls); SetParent into another process's window docks a
// window there (foreign_dock); registered window messages get their numbers from the
// server (remote_atoms).
#pragma once

#include "x11/bus_wire.h"

namespace zq::x11 {

// Creates the bus window, publishes this process and installs the window system's hooks
// for windows of other processes. False when there is no X connection. Called once the
// X11 backend is the display backend; calling it again does nothing.
bool StartBus();
bool BusStarted();
// This process's bus window (0 before StartBus).
BusId OwnBus();

}  // namespace zq::x11
