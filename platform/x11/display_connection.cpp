// The X connection: opened once, on first use; the event handlers others add; the one X
// error handler with its list of expected errors and its traps.
#include "x11/connection.h"

#include <X11/Xlib.h>
// Xproto.h (the request codes) brings Xmd.h, whose BOOL is not the platform's.
#define BOOL XmdBOOL
#define BYTE XmdBYTE
#include <X11/Xproto.h>
#undef BOOL
#undef BYTE

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

std::vector<std::pair<int, int>>& ExpectedErrors() {
    // What happens in normal operation between independent clients: a window that another
    // client (or the server, at a client's exit) destroyed while we still talked to it.
    static std::vector<std::pair<int, int>> expected = {
        {X_SendEvent, BadWindow},       {X_GetProperty, BadWindow},      {X_ChangeProperty, BadWindow},
        {X_ConfigureWindow, BadWindow}, {X_SetInputFocus, BadMatch},     {X_SetInputFocus, BadWindow},
        {X_ChangeWindowAttributes, BadWindow}, {X_QueryTree, BadWindow}, {X_TranslateCoords, BadWindow},
        {X_GetGeometry, BadDrawable},   {X_ReparentWindow, BadWindow},   {X_MapWindow, BadWindow},
        {X_UnmapWindow, BadWindow},     {X_DeleteProperty, BadWindow},   {X_ConvertSelection, BadWindow},
        // A docked window's X window goes with its host's, maybe before we free it.
        {X_DestroyWindow, BadWindow},
    };
    return expected;
}

XErrorTrap*& InnermostTrap() {
    static XErrorTrap* trap = nullptr;
    return trap;
}

int OnXError(Display* display, XErrorEvent* e) {
    if (XErrorTrap* trap = XErrorTrap::Innermost()) {
        trap->Note(e->error_code);
        return 0;
    }
    for (const auto& [request, error] : ExpectedErrors())
        if ((request == 0 || request == e->request_code) && error == e->error_code) return 0;
    char text[160] = {};
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text, e->request_code, e->minor_code,
                 e->resourceid);
    return 0;
}

std::vector<XEventHandler>& Handlers() {
    static std::vector<XEventHandler> handlers;
    return handlers;
}

}  // namespace

Display* XConnection() {
    static Display* display = [] {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) return static_cast<Display*>(nullptr);
        // The transport may post from other threads.
        XInitThreads();
        Display* d = XOpenDisplay(name);
        if (d) XSetErrorHandler(OnXError);
        return d;
    }();
    return display;
}

void AddXEventHandler(XEventHandler handler) {
    if (handler) Handlers().push_back(handler);
}

bool OfferToHandlers(XEvent& event) {
    // Indexed: a handler may add another one.
    for (size_t i = 0; i < Handlers().size(); ++i)
        if (Handlers()[i](event)) return true;
    return false;
}

void ExpectXError(int requestCode, int errorCode) { ExpectedErrors().emplace_back(requestCode, errorCode); }

XErrorTrap::XErrorTrap() : outer_(InnermostTrap()) {
    // Errors of requests made before the trap belong to whoever made them.
    if (Display* d = XConnection()) XSync(d, False);
    InnermostTrap() = this;
}

XErrorTrap::~XErrorTrap() {
    if (Display* d = XConnection()) XSync(d, False);
    InnermostTrap() = outer_;
}

XErrorTrap* XErrorTrap::Innermost() { return InnermostTrap(); }

int XErrorTrap::Check() {
    if (Display* d = XConnection()) XSync(d, False);
    return error_;
}

}  // namespace zq::x11
