// Meeting, watching and registering the processes of the suite (bus_peers.h).
#include "x11/bus_peers.h"

#include <unordered_map>

#include "x11/bus.h"
#include "x11/bus_atoms.h"
#include "x11/connection.h"
#include "x11/foreign_proxies.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zq::x11 {
namespace {

// A registry longer than this is not read further: no display runs that many programs.
constexpr long kMaxRegistered = 4096;
constexpr long kMaxProgramName = 256;

std::unordered_map<BusId, Peer>& Peers() {
    static std::unordered_map<BusId, Peer> peers;
    return peers;
}

// The mark of a bus window: false when the window has none (or is gone).
bool ReadMark(BusId bus, Peer& out) {
    Display* d = XConnection();
    const BusAtoms& a = Atoms();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, bus, a.marker, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    bool ok = type == XA_CARDINAL && format == 32 && count == 2 && after == 0 && data;
    if (ok) {
        const long* words = reinterpret_cast<const long*>(data);
        ok = static_cast<unsigned long>(words[0]) == kProtocolVersion;
        out.pid = static_cast<pid_t>(words[1]);
    }
    if (data) XFree(data);
    if (!ok) return false;
    data = nullptr;
    if (XGetWindowProperty(d, bus, a.program, 0, kMaxProgramName / 4, False, XA_STRING, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_STRING && format == 8 && data)
        out.program.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return true;
}

}  // namespace

const Peer* MeetPeer(BusId bus) {
    if (!bus || bus == OwnBus()) return nullptr;
    auto& peers = Peers();
    if (auto it = peers.find(bus); it != peers.end()) return &it->second;
    Peer peer;
    peer.bus = bus;
    // Only a window with the mark is watched (a selection on any other, the root or one
    // of this process's own, would replace what the display selected there; only the bus
    // window of this process carries the mark, and it is no peer); the mark is read again
    // once the watch is in place, so that the window's end cannot be missed. (A window
    // gone meanwhile fails the requests: errors the display expects.)
    Display* d = XConnection();
    if (bus == DefaultRootWindow(d) || !ReadMark(bus, peer)) return nullptr;
    XSelectInput(d, bus, StructureNotifyMask);
    if (!ReadMark(bus, peer)) return nullptr;
    return &peers.emplace(bus, std::move(peer)).first->second;
}

bool IsKnownPeer(BusId bus) { return Peers().count(bus) != 0; }

bool PeerStillThere(BusId bus) {
    auto it = Peers().find(bus);
    if (it == Peers().end()) return false;
    // The same process's mark: a new program's bus window may have the same XID.
    Peer now;
    return ReadMark(bus, now) && now.pid == it->second.pid;
}

void PeerEnded(BusId bus) {
    // Forgotten at once: the server may give a new program's window the same XID, and
    // MeetPeer then meets that one afresh.
    if (Peers().erase(bus) == 0) return;
    DropProxiesOf(bus);
}

std::vector<BusId> RegisteredBuses() {
    Display* d = XConnection();
    std::vector<BusId> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), Atoms().registry, 0, kMaxRegistered, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && data) {
        const long* words = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<BusId>(words[i]) & 0xFFFFFFFFu);
    }
    if (data) XFree(data);
    return out;
}

void RegisterOwnBus(BusId own) {
    Display* d = XConnection();
    // Under a grab, so that two programs starting together do not lose each other.
    XGrabServer(d);
    std::vector<long> kept;
    for (BusId bus : RegisteredBuses()) {
        if (bus == own) continue;
        Peer probe;
        if (ReadMark(bus, probe)) kept.push_back(static_cast<long>(bus));
    }
    kept.push_back(static_cast<long>(own));
    XChangeProperty(d, DefaultRootWindow(d), Atoms().registry, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kept.data()), static_cast<int>(kept.size()));
    XUngrabServer(d);
    XFlush(d);
}

}  // namespace zq::x11
