// Handles on their way between processes: a value of this process's table becomes a
// WireHandle for a receiver, and a WireHandle from a sender becomes a value of this
// process's table (its own window or menu, or a proxy). Whoever is given one of this
// process's handles hears when it is freed.
#pragma once

#include <cstdint>

#include "x11/bus_wire.h"

namespace zq::x11 {

// Own windows and menus travel as the sender's, proxies as the receiver's own or a third
// process's; anything else (0, a stale value) travels as nothing.
WireHandle ToWire(uint16_t value, bool menu, BusId receiver);
// 0 when the handle names nothing of this process or of a live peer.
uint16_t FromWire(const WireHandle& handle, BusId sender);

// A window or menu of this process is freed: every process it was given to hears so.
void AnnounceFreed(uint16_t handle, bool menu);

}  // namespace zq::x11
