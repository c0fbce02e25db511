// Docking windows into other processes' windows (foreign_dock.h).
//
// A dock request goes from the docking process to the host: words[0] is the host's window
// and the docked window (the sender's), words[1] the docked window's ID and the command.
// The host answers with its X window and where the host window's client area lies in it.
#include "x11/foreign_dock.h"

#include <algorithm>
#include <vector>

#include "x11/bus.h"
#include "x11/bus_listing.h"
#include "x11/bus_peers.h"
#include "x11/connection.h"
#include "x11/foreign_proxies.h"
#include "x11/params_translate.h"

namespace zq::x11 {
namespace {

enum DockCommand : uint32_t {
    kAttach = 0,    // to the host: the sender's window is docked into the host's
    kDetach = 1,    // to the host: it has left again
    kHostGone = 2,  // to the docked window's process: its host window is being destroyed
};

// The host's records of windows of other processes docked into its windows.
struct DockedChild {
    uint16_t parent;  // the host's own window
    uint16_t child;   // the proxy of the docked window
    uint16_t id;
};
std::vector<DockedChild>& Docked() {
    static std::vector<DockedChild> docked;
    return docked;
}

Request DockRequest(uint16_t parent, uint16_t child, uint16_t id, DockCommand command) {
    Request r;
    r.op = BusOp::Dock;
    r.words[0] = parent | (static_cast<uint32_t>(child) << 16);
    r.words[1] = id | (static_cast<uint32_t>(command) << 16);
    return r;
}

void Detach(user::Window* w) {
    const HWND host = w->foreignParent;
    w->foreignParent = HWND();
    EmbedXWindow(user::HandleOf(w), 0, 0, 0);
    if (std::optional<ProxyTarget> t = TargetOf(static_cast<uint16_t>(host)))
        Transact(t->owner, DockRequest(t->handle, w->handle, w->id, kDetach));
    PublishListing();
}

Answer ServeAttach(const Request& r, uint16_t parent, uint16_t child, uint16_t id) {
    user::Window* host = user::FindWin(HWND(parent));
    ::Window xWindow = 0;
    int x = 0, y = 0;
    if (!host || host->destroying || !ClientOriginInXWindow(HWND(parent), xWindow, x, y)) return Gone();
    const uint16_t proxy = ProxyFor({r.sender, child, false});
    if (!proxy) return Gone();
    auto& docked = Docked();
    docked.erase(std::remove_if(docked.begin(), docked.end(), [&](const DockedChild& d) { return d.child == proxy; }),
                 docked.end());
    docked.push_back({parent, proxy, id});
    Answer a;
    a.result = 1;
    a.extra[0] = static_cast<uint32_t>(xWindow);
    a.extra[1] = PackPoint(x, y);
    return a;
}

}  // namespace

HWND SetForeignParent(user::Window* w, HWND proxyParent) {
    const HWND hwnd = user::HandleOf(w);
    if (!proxyParent) {
        if (!w->foreignParent) return HWND();
        const HWND previous = w->foreignParent;
        Detach(w);
        return previous;
    }
    std::optional<ProxyTarget> host = TargetOf(static_cast<uint16_t>(proxyParent));
    if (!host || host->menu) return HWND();
    const HWND previous = w->foreignParent ? w->foreignParent : user::HandleOf(w->parent);
    if (w->foreignParent == proxyParent) return previous;
    // Docked windows are top-level windows here: a child first leaves its parent.
    if (w->parent != user::Desktop() && !SetParent(hwnd, HWND())) return HWND();
    if (user::FindWin(hwnd) != w) return HWND();
    if (w->foreignParent) Detach(w);

    // The host hears when the window is freed, as of any handle it is given. The window
    // counts as the host's child from now on: it is no longer listed as top-level.
    ToWire(w->handle, false, host->owner);
    w->foreignParent = proxyParent;
    std::optional<Outcome> got = Transact(host->owner, DockRequest(host->handle, w->handle, w->id, kAttach));
    if (user::FindWin(hwnd) != w) return HWND();
    if (!got || (got->reply.status & kReplyGone)) {
        w->foreignParent = HWND();
        return HWND();
    }
    int x = 0, y = 0;
    UnpackPoint(got->reply.extra[1], x, y);
    if (!EmbedXWindow(hwnd, got->reply.extra[0], x, y)) {
        w->foreignParent = HWND();
        Transact(host->owner, DockRequest(host->handle, w->handle, w->id, kDetach));
        return HWND();
    }
    PublishListing();
    return previous;
}

HWND ForeignChild(HWND parent, int id) {
    for (const DockedChild& d : Docked())
        if (d.parent == static_cast<uint16_t>(parent) && d.id == static_cast<uint16_t>(id) && TargetOf(d.child))
            return HWND(d.child);
    return HWND();
}

void DockingWindowFreed(user::Window* w) {
    auto& docked = Docked();
    std::vector<DockedChild> guests;
    for (const DockedChild& d : docked)
        if (d.parent == w->handle) guests.push_back(d);
    docked.erase(std::remove_if(docked.begin(), docked.end(), [&](const DockedChild& d) { return d.parent == w->handle; }),
                 docked.end());
    // Destroyed as Windows destroys children with their parent, while the host's X
    // window, which holds theirs, is still there.
    for (const DockedChild& d : guests)
        if (std::optional<ProxyTarget> t = TargetOf(d.child))
            Transact(t->owner, DockRequest(t->handle, w->handle, d.id, kHostGone));
}

void ForeignWindowGone(uint16_t proxy) {
    auto& docked = Docked();
    docked.erase(std::remove_if(docked.begin(), docked.end(), [&](const DockedChild& d) { return d.child == proxy; }),
                 docked.end());
    // Windows docked into the window that went go with it.
    std::vector<HWND> orphans;
    for (const user::Window* w : user::Desktop()->children)
        if (static_cast<uint16_t>(w->foreignParent) == proxy) orphans.push_back(user::HandleOf(w));
    for (HWND h : orphans)
        if (user::Window* w = user::FindWin(h)) {
            w->foreignParent = HWND();
            DestroyWindow(h);
        }
}

bool DockedWindowLostItsHost(HWND hwnd) {
    user::Window* w = user::FindWin(hwnd);
    if (!w || !w->foreignParent) return false;
    const uint16_t host = static_cast<uint16_t>(w->foreignParent);
    std::optional<ProxyTarget> t = TargetOf(host);
    if (t && !PeerStillThere(t->owner)) {
        // The host's program ended: all of it goes now, this window with its host window,
        // whichever of the server's notices of that comes first.
        PeerEnded(t->owner);
    } else if (!t || !IsWindow(w->foreignParent)) {
        if (t) DropProxy(*t);
        if (user::FindWin(hwnd) == w) {
            w->foreignParent = HWND();
            DestroyWindow(hwnd);
        }
    }
    return user::FindWin(hwnd) != w;
}

Answer ServeDock(const Request& r) {
    const uint16_t first = static_cast<uint16_t>(r.words[0]);
    const uint16_t second = static_cast<uint16_t>(r.words[0] >> 16);
    const uint16_t id = static_cast<uint16_t>(r.words[1]);
    switch (r.words[1] >> 16) {
    case kAttach: return ServeAttach(r, first, second, id);
    case kDetach: {
        auto& docked = Docked();
        const uint16_t proxy = ProxyFor({r.sender, second, false});
        docked.erase(std::remove_if(docked.begin(), docked.end(),
                                    [&](const DockedChild& d) { return d.parent == first && d.child == proxy; }),
                     docked.end());
        Answer a;
        a.result = 1;
        return a;
    }
    case kHostGone: {
        // `first` is this process's docked window, `second` the sender's host window.
        user::Window* w = user::FindWin(HWND(first));
        const uint16_t host = ProxyFor({r.sender, second, false});
        if (!w || !host || static_cast<uint16_t>(w->foreignParent) != host) return Gone();
        w->foreignParent = HWND();
        DestroyWindow(HWND(first));
        Answer a;
        a.result = 1;
        return a;
    }
    default: return Gone();
    }
}

}  // namespace zq::x11
