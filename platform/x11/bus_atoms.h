// The atoms the bus names its properties and events by, interned once per process.
#pragma once

#include "x11/bus_wire.h"

namespace zq::x11 {

struct BusAtoms {
    unsigned long marker;    // _ZQ_BUS on a bus window: protocol version and process id
    unsigned long program;   // _ZQ_BUS_PROGRAM: the program's name
    unsigned long windows;   // _ZQ_BUS_WINDOWS: the listing of the process's top-level windows
    unsigned long registry;  // _ZQ_BUS_REGISTRY on the root window: every bus window
    unsigned long messages;  // _ZQ_MESSAGES on the root window: registered message names
    unsigned long request, reply, post, notice;  // the client-message types
    unsigned long requestData[kPayloadSlots];    // payloads on the requester's bus window,
    unsigned long replyData[kPayloadSlots];      // one pair per nesting depth
};

// Interned on the first call (one round trip); the X connection must be open.
const BusAtoms& Atoms();

}  // namespace zq::x11
