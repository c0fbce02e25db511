// Starting the bus: the bus window, its mark, the registry entry, and the window system's
// hooks for windows of other processes (bus.h).
#include "x11/bus.h"

#include <unistd.h>

#include <string>

#include "kernel/module.h"
#include "kernel/winexec.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "x11/bus_atoms.h"
#include "x11/bus_core.h"
#include "x11/bus_listing.h"
#include "x11/bus_peers.h"
#include "x11/connection.h"
#include "x11/foreign_calls.h"
#include "x11/foreign_dock.h"
#include "x11/foreign_find.h"
#include "x11/params_translate.h"
#include "x11/remote_atoms.h"
#include "x11/remote_messages.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zq::x11 {
namespace {

BusId g_own = 0;

std::string ProgramName() {
    std::string path = kernel::ModuleNativePath(kernel::ProgramInstance());
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void QueueIdle() {
    FlushOutbox();
    PublishListing();
}

void WindowFreed(user::Window* w) {
    DockingWindowFreed(w);
    AnnounceFreed(w->handle, false);
}

void MenuFreed(HMENU menu) { AnnounceFreed(static_cast<uint16_t>(menu), true); }

void InstallHooks() {
    user::g_sendToForeign = SendToForeignWindow;
    user::g_postToForeign = PostToForeignWindow;
    user::g_foreignCall = CallOnForeign;
    user::g_findForeignWindow = FindForeignWindow;
    user::g_foreignChild = ForeignChild;
    user::g_setForeignParent = SetForeignParent;
    user::g_windowFreed = WindowFreed;
    user::g_menuFreed = MenuFreed;
    user::g_queueIdle = QueueIdle;
    user::g_registeredMessageNumber = RegisteredMessageNumber;
}

}  // namespace

BusId OwnBus() { return g_own; }
bool BusStarted() { return g_own != 0; }

bool StartBus() {
    if (g_own) return true;
    Display* d = XConnection();
    if (!d) return false;
    const BusAtoms& a = Atoms();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // Never mapped: only its properties and the events sent to it matter.
    const ::Window bus = XCreateWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                       CWOverrideRedirect, &attributes);
    if (!bus) return false;
    const long mark[2] = {static_cast<long>(kProtocolVersion), static_cast<long>(getpid())};
    XChangeProperty(d, bus, a.marker, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(mark), 2);
    const std::string program = ProgramName();
    XChangeProperty(d, bus, a.program, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(program.data()), static_cast<int>(program.size()));
    g_own = bus;
    PublishListing();
    RegisterOwnBus(bus);
    AddXEventHandler(HandleBusEvent);
    SetDockLostHandler(DockedWindowLostItsHost);
    // A program this one starts may look for its windows at once, and send to them
    // before WinExec returns.
    kernel::ProgramStartHooks starting;
    starting.announce = [] {
        PublishListing();
        XFlush(XConnection());
    };
    starting.fd = ConnectionNumber(d);
    starting.serve = ServeArrivedBusEvents;
    kernel::SetProgramStartHooks(starting);
    InstallHooks();
    XFlush(d);
    return true;
}

}  // namespace zq::x11
