// The display backend behind the window system. Headless (the default) keeps the backing
// surfaces and shows nothing; the X11 backend gives top-level windows real X windows, and
// turns X events into input through the input module's injection calls.
#pragma once

#include <memory>

#include "user/window.h"

namespace zq::user {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // Top-level windows (children of the desktop) and what happens to them.
    virtual void WindowCreated(Window*) {}
    virtual void WindowDestroyed(Window*) {}
    virtual void WindowPlaced(Window*) {}  // position, size or z-order changed
    virtual void WindowShown(Window*, bool /*shown*/) {}
    virtual void TextChanged(Window*) {}
    // The window system made a top-level window the active one (the display then gives it
    // the keyboard, unless that is where the activation came from).
    virtual void WindowActivated(Window*) {}
    // Pixels of a top-level window's surface changed (surface coordinates).
    virtual void SurfaceDrawn(Window* /*topLevel*/, const RECT&) {}
    // Called before the queue waits: push what changed to the display.
    virtual void Flush() {}

    // Events: a descriptor the queue waits on (-1: none), and the call that reads what
    // arrived when it is readable (or before each wait).
    virtual int EventFd() { return -1; }
    virtual void ReadEvents() {}

    virtual void Beep() {}
    virtual void SetCursorShape(HCURSOR) {}
    // SetCursorPos: the pointer is moved to a screen point.
    virtual void MoveCursor(POINT /*screen*/) {}
    // A click on a caption (HTCAPTION): the window manager moves the window.
    virtual void BeginCaptionDrag(Window*, POINT /*screen*/) {}
    virtual SIZE ScreenSize() { return {1024, 768}; }
    // A top-level window docked into another program's window (`foreignParent`): where
    // that window's client area, whose coordinates the docked window's rectangles are in,
    // lies on the screen.
    virtual POINT ForeignParentOrigin(const Window*) { return {0, 0}; }
};

DisplayBackend& Backend();
// Replaces the backend; call before the first window is created.
void SetBackend(std::unique_ptr<DisplayBackend> backend);

}  // namespace zq::user
