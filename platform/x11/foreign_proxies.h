// Proxy handles: values of this process's handle table standing for windows and menus of
// other processes (kernel HandleKind ForeignWindow and ForeignMenu). The same foreign
// window or menu always has the same proxy while it lives; the proxy dies with it, or
// with its process.
#pragma once

#include <cstdint>
#include <optional>

#include "x11/bus_wire.h"

namespace zq::x11 {

struct ProxyTarget {
    BusId owner = 0;
    uint16_t handle = 0;  // in the owner's table
    bool menu = false;
    bool operator==(const ProxyTarget&) const = default;
};

// The proxy of a window or menu of another process; 0 when the target is no handle or
// this process holds as many proxies as it allows.
uint16_t ProxyFor(const ProxyTarget& target);
// What a proxy stands for; nullopt for a value that is no live proxy. Thread-safe.
std::optional<ProxyTarget> TargetOf(uint16_t proxy);
// The foreign window or menu is gone: its proxy dies, and with a window's proxy what
// this process had docked into it.
void DropProxy(const ProxyTarget& target);
// The owner has ended: all its proxies die.
void DropProxiesOf(BusId owner);
// The number of live proxies (for tests).
size_t ProxyCount();

}  // namespace zq::x11
