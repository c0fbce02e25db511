// The XDND target (protocol version 5): files dragged from another program over one of our
// windows, dropped on a window that accepts files, become WM_DROPFILES.
//
// One drag at a time (there is one pointer): XdndEnter names the source and its data
// types, each XdndPosition is answered with XdndStatus for the window under the point,
// XdndDrop asks for the text/uri-list as a selection, and its arrival (SelectionNotify)
// makes the drop handle and ends the exchange with XdndFinished.
#include <shellapi.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

#include "kernel/dospath.h"
#include "user/internal.h"
#include "x11/display_atoms.h"
#include "x11/display_internal.h"
#include "x11/dnd_files.h"
#include "x11/dnd_uri.h"

namespace zq::x11 {
namespace {

constexpr long kVersion = 5;
constexpr long kMaxTypes = 64;
constexpr long kMaxListBytes = 1 << 20;

struct Session {
    ::Window source = 0;
    ::Window target = 0;  // our X window the drag is over
    long version = 0;
    bool offersFiles = false;
    HWND dropWindow;  // the window that would take the files at the last position
    POINT screen{};
    bool waitingForData = false;
};
Session& Current() {
    static Session session;
    return session;
}

void Reply(::Window to, Atom type, long l1, long l2, long l3, long l4) {
    Display* d = XConnection();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(Current().target);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

void Finish(bool accepted) {
    Session& s = Current();
    if (s.source) {
        const bool v5 = s.version >= 5;
        Reply(s.source, A().XdndFinished, v5 && accepted ? 1 : 0,
              v5 && accepted ? static_cast<long>(A().XdndActionCopy) : 0, 0, 0);
    }
    s = Session{};
}

bool OffersUriList(const XClientMessageEvent& e) {
    const Atom wanted = A().text_uri_list;
    if (!(e.data.l[1] & 1)) {
        for (int i = 2; i <= 4; ++i)
            if (static_cast<Atom>(e.data.l[i]) == wanted) return true;
        return false;
    }
    // More than three types: the source lists them in a property of its window.
    Display* d = XConnection();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    XErrorTrap trap;
    if (XGetWindowProperty(d, static_cast<::Window>(e.data.l[0]), A().XdndTypeList, 0, kMaxTypes, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count && !found; ++i) found = reinterpret_cast<Atom*>(data)[i] == wanted;
    if (data) XFree(data);
    return found;
}

bool TreeAcceptsFiles(const user::Window* w) {
    if (w->exStyle & WS_EX_ACCEPTFILES) return true;
    for (const user::Window* c : w->children)
        if (TreeAcceptsFiles(c)) return true;
    return false;
}

// The window that takes a drop at a screen point: the one under it, or the nearest of its
// parents, that accepts files.
user::Window* AcceptorAt(POINT screen) {
    for (user::Window* w = user::FindWin(WindowFromPoint(screen)); w && w != user::Desktop(); w = w->parent)
        if (w->exStyle & WS_EX_ACCEPTFILES) return (w->style & WS_DISABLED) ? nullptr : w;
    return nullptr;
}

void OnPosition(NativeWindow& nw, const XClientMessageEvent& e) {
    Session& s = Current();
    Display* d = XConnection();
    const int rootX = static_cast<int>((e.data.l[2] >> 16) & 0xFFFF), rootY = static_cast<int>(e.data.l[2] & 0xFFFF);
    int x = 0, y = 0;
    ::Window child = 0;
    user::Window* acceptor = nullptr;
    XErrorTrap trap;
    if (XTranslateCoordinates(d, DefaultRootWindow(d), nw.xid, rootX, rootY, &x, &y, &child)) {
        s.screen = ScreenPointOf(nw, x, y);
        if (s.offersFiles) acceptor = AcceptorAt(s.screen);
    }
    s.dropWindow = user::HandleOf(acceptor);
    // Acceptance changes from point to point, so every move is reported (bit 1).
    Reply(s.source, A().XdndStatus, (acceptor ? 1 : 0) | 2, 0, 0,
          acceptor ? static_cast<long>(A().XdndActionCopy) : 0);
}

void OnDrop(NativeWindow& nw, const XClientMessageEvent& e) {
    Session& s = Current();
    if (!s.dropWindow || !user::FindWin(s.dropWindow)) {
        Finish(false);
        return;
    }
    s.waitingForData = true;
    const Time time = s.version >= 1 ? static_cast<Time>(e.data.l[2]) : CurrentTime;
    XConvertSelection(XConnection(), A().XdndSelection, A().text_uri_list, A()._ZQ_DROP, nw.xid, time);
    XFlush(XConnection());
}

// The list the source gave, read once and deleted; empty when it is missing or too long.
std::string TakeList(::Window xid) {
    Display* d = XConnection();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string list;
    if (XGetWindowProperty(d, xid, A()._ZQ_DROP, 0, kMaxListBytes / 4, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8 && after == 0)
        list.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (after) XDeleteProperty(d, xid, A()._ZQ_DROP);
    return list;
}

std::string HostName() {
    char host[HOST_NAME_MAX + 1] = {};
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
}

}  // namespace

bool OnDndMessage(NativeWindow& nw, const XClientMessageEvent& e) {
    const Atoms& a = A();
    Session& s = Current();
    if (e.format != 32) return false;
    const auto source = static_cast<::Window>(e.data.l[0]);
    if (e.message_type == a.XdndEnter) {
        const long version = (e.data.l[1] >> 24) & 0xFF;
        if (s.waitingForData) return true;  // a drop is still being delivered
        s = Session{};
        if (version < 3) return true;
        s.source = source;
        s.target = nw.xid;
        s.version = std::min(version, kVersion);
        s.offersFiles = OffersUriList(e);
        return true;
    }
    // The rest belongs to the drag that entered, over the window it entered.
    if (!s.source || source != s.source || nw.xid != s.target) {
        return e.message_type == a.XdndPosition || e.message_type == a.XdndDrop || e.message_type == a.XdndLeave;
    }
    if (e.message_type == a.XdndPosition) {
        if (!s.waitingForData) OnPosition(nw, e);
    } else if (e.message_type == a.XdndLeave) {
        if (!s.waitingForData) s = Session{};
    } else if (e.message_type == a.XdndDrop) {
        if (!s.waitingForData) OnDrop(nw, e);
    } else {
        return false;
    }
    return true;
}

bool OnDndSelection(const XSelectionEvent& e) {
    Session& s = Current();
    if (!s.waitingForData || e.requestor != s.target || e.selection != A().XdndSelection) return false;
    std::vector<std::string> files;
    if (e.property != None)
        for (const std::string& path : LocalFilesOfUriList(TakeList(e.requestor), HostName()))
            files.push_back(kernel::NativeToDos(path));
    user::Window* w = user::FindWin(s.dropWindow);
    if (files.empty() || !w) {
        Finish(false);
        return true;
    }
    const POINT origin = user::ClientOriginOnScreen(w);
    const POINT point{s.screen.x - origin.x, s.screen.y - origin.y};
    const bool inClient = point.x >= 0 && point.y >= 0 && point.x < w->clientWidth() && point.y < w->clientHeight();
    const HDROP drop = MakeDropHandle(std::move(files), point, inClient);
    const bool posted = drop && PostMessage(user::HandleOf(w), WM_DROPFILES, static_cast<WPARAM>(static_cast<WORD>(drop)), 0);
    if (drop && !posted) DragFinish(drop);
    Finish(posted);
    return true;
}

void UpdateDndAware(NativeWindow& nw) {
    if (nw.kind == XKind::Bare) return;
    const bool aware = TreeAcceptsFiles(nw.window);
    if (aware == nw.dndAware) return;
    nw.dndAware = aware;
    Display* d = XConnection();
    if (aware) {
        const long version = kVersion;
        XChangeProperty(d, nw.xid, A().XdndAware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
    } else {
        XDeleteProperty(d, nw.xid, A().XdndAware);
    }
}

void ForgetDnd(NativeWindow& nw) {
    Session& s = Current();
    if (s.target != nw.xid) return;
    if (s.source) Finish(false);
    s = Session{};
}

void AcceptFilesChanged(HWND hwnd) {
    if (NativeWindow* nw = NativeOf(user::TopLevelOf(user::FindWin(hwnd)))) UpdateDndAware(*nw);
}

}  // namespace zq::x11
