// The other processes of the suite on this display, known by their bus windows: each is
// checked once, when first met, to carry the suite's mark, and watched from then on, so
// that its end (its bus window destroyed with its X connection) is seen at once.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "x11/bus_wire.h"

namespace zq::x11 {

// 2: the calls on windows include ClientOriginOnScreen.
inline constexpr unsigned long kProtocolVersion = 2;

struct Peer {
    BusId bus = 0;
    pid_t pid = 0;
    std::string program;
};

// The peer behind a bus window, checked and watched on first meeting (a round trip);
// nullptr when the window is no live bus window of the suite or is this process's own.
const Peer* MeetPeer(BusId bus);
// A bus window was destroyed, or a send to it failed: the process has gone. Its windows'
// proxies die and what this process had docked into its windows is destroyed.
void PeerEnded(BusId bus);
// Whether an X window is the bus window of a live peer already met (no X calls): a peer
// that ends is forgotten.
bool IsKnownPeer(BusId bus);
// Asks the server whether a peer's bus window is still there (a round trip): false once
// the peer's connection has gone, even before its DestroyNotify is handled.
bool PeerStillThere(BusId bus);

// The bus windows registered on the display (the root window's registry), this process's
// own included; dead ones may still be listed.
std::vector<BusId> RegisteredBuses();
// Adds this process's bus window to the registry, taking out windows that are gone.
void RegisterOwnBus(BusId own);

}  // namespace zq::x11
