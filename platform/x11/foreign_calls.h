// The window system's calls on proxies (user/foreign.h), carried out by the process that
// owns the window or menu: the requester's side (the g_foreignCall hook) and the owner's.
#pragma once

#include "user/foreign.h"
#include "x11/bus_core.h"

namespace zq::x11 {

LONG CallOnForeign(const user::ForeignCall& call);
Answer ServeCall(const Request& request, const RequestPayload* payload);
// The owner's side: the public API's call on this process's own window or menu, its
// handle arguments already translated (foreign_execute.cpp).
LONG ExecuteCall(const user::ForeignCall& call);

}  // namespace zq::x11
