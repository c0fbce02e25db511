// The process's one connection to the X server, shared by the display backend and the
// cross-process transport. The X types are declared here without <X11/Xlib.h>: Xlib's
// macros (None, Bool, Status, True, False) clash with names in the window system's
// headers, so only the .cpp files that talk to X include Xlib, after the platform headers.
#pragma once

#include <windows.h>

struct _XDisplay;
typedef struct _XDisplay Display;
typedef unsigned long XID;
typedef XID Window;
union _XEvent;
typedef union _XEvent XEvent;

namespace zq::x11 {

// Opened on first use from $DISPLAY; nullptr when there is none or it cannot be opened.
Display* XConnection();

// True once the X11 backend is the window system's display backend.
bool X11Active();

// The X window that shows `hwnd` (a top-level window, or a window docked into a window of
// another process); 0 when it has none.
::Window XWindowOf(HWND topLevelOrDocked);

// Handlers see every X event before the display's own table does; one that returns true
// consumed the event. Call from the thread that runs the message loop.
using XEventHandler = bool (*)(XEvent&);
void AddXEventHandler(XEventHandler handler);

// ---- X errors. One handler serves the process; it is installed as the connection opens,
// so nobody else calls XSetErrorHandler. Errors listed as expected are ignored, the rest
// are reported on stderr.
// requestCode 0 stands for any request.
void ExpectXError(int requestCode, int errorCode);
// While a trap lives, errors are recorded rather than reported: for a call whose failure
// is the answer (a key another client grabbed, a window that may be gone). Traps nest.
class XErrorTrap {
public:
    XErrorTrap();
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    // Waits until the server has handled every request so far and gives the code of the
    // first error caught since the trap was set; 0 when there was none.
    int Check();

    // The error handler's side: the innermost trap (nullptr: none), and an error it caught.
    static XErrorTrap* Innermost();
    void Note(int errorCode) {
        if (!error_) error_ = errorCode;
    }

private:
    XErrorTrap* outer_;
    int error_ = 0;
};

// ---- windows docked into another process's window (for the transport)
// Docks `hwnd`, a top-level window of this process, into another process's X window: its
// X window becomes a child of `xParent` (taken out of the window manager's hands first,
// the ICCCM way, so it keeps its X id), at the window's rectangle read in the foreign
// parent's client coordinates, whose (0, 0) is (parentClientX, parentClientY) of xParent. It goes on showing the window's surface and taking its input; moves, sizes
// and shows of the window follow. xParent 0 undocks: the X window goes back to the root
// as an ordinary top-level window. Gives the window's X window, 0 on failure.
::Window EmbedXWindow(HWND hwnd, ::Window xParent, int parentClientX, int parentClientY);
// A docked window's X window went with the X window it was docked into. The handler (the
// transport's) gives true when it has dealt with the window (its host window is gone, and
// the window with it); otherwise the window goes on as an ordinary top-level window with
// a new X window.
using DockLostHandlerFn = bool (*)(HWND docked);
void SetDockLostHandler(DockLostHandlerFn handler);
// Where the client area's (0, 0) of a window of this process lies in the X window that
// shows it (its top-level window's): what another process passes to EmbedXWindow. False
// when no X window shows it.
bool ClientOriginInXWindow(HWND hwnd, ::Window& xWindow, int& x, int& y);

}  // namespace zq::x11
