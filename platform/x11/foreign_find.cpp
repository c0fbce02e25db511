// Finding top-level windows of other processes (foreign_find.h).
#include "x11/foreign_find.h"

#include "kernel/ansi_case.h"
#include "x11/bus.h"
#include "x11/bus_listing.h"
#include "x11/bus_peers.h"
#include "x11/foreign_proxies.h"

namespace zq::x11 {

HWND FindForeignWindow(LPCSTR className, LPCSTR windowName) {
    if (className && IS_INTRESOURCE(className)) return HWND();
    for (BusId bus : RegisteredBuses()) {
        if (bus == OwnBus()) continue;
        // A program that ended has no bus window, hence no listing: it is skipped.
        std::optional<std::vector<ListedWindow>> listing = ReadListing(bus);
        if (!listing) continue;
        for (const ListedWindow& w : *listing) {
            if (className && !kernel::AnsiEqualNoCase(w.className, className)) continue;
            if (windowName && w.title != windowName) continue;
            if (!MeetPeer(bus)) break;
            return HWND(ProxyFor({bus, w.hwnd, false}));
        }
    }
    return HWND();
}

}  // namespace zq::x11
