// Translating handles for the wire, and remembering who was given which of ours.
#include "x11/params_translate.h"

#include <map>
#include <set>
#include <utility>

#include "kernel/handles.h"
#include "x11/bus.h"
#include "x11/bus_core.h"
#include "x11/bus_peers.h"
#include "x11/foreign_proxies.h"

namespace zq::x11 {
namespace {

using Exported = std::pair<uint16_t, bool>;  // handle, menu

std::map<Exported, std::set<BusId>>& Exports() {
    static std::map<Exported, std::set<BusId>> exports;
    return exports;
}

bool IsOwn(uint16_t value, bool menu) {
    const kernel::HandleKind kind = kernel::KindOfHandle(value);
    return kind == (menu ? kernel::HandleKind::Menu : kernel::HandleKind::Window);
}

}  // namespace

WireHandle ToWire(uint16_t value, bool menu, BusId receiver) {
    WireHandle out;
    out.menu = menu;
    if (!value) return out;
    if (IsOwn(value, menu)) {
        out.origin = Origin::Sender;
        out.value = value;
        Exports()[{value, menu}].insert(receiver);
        return out;
    }
    std::optional<ProxyTarget> target = TargetOf(value);
    if (!target || target->menu != menu) return out;
    out.value = target->handle;
    if (target->owner == receiver) {
        out.origin = Origin::Receiver;
    } else {
        out.origin = Origin::Third;
        out.thirdBus = target->owner;
    }
    return out;
}

uint16_t FromWire(const WireHandle& h, BusId sender) {
    switch (h.origin) {
    case Origin::None: return 0;
    case Origin::Receiver:
        // Ours, as the sender's proxy knew it: it must still be one of ours, of that kind.
        return IsOwn(h.value, h.menu) ? h.value : 0;
    case Origin::Sender: return ProxyFor({sender, h.value, h.menu});
    case Origin::Third:
        if (h.thirdBus == OwnBus()) return IsOwn(h.value, h.menu) ? h.value : 0;
        // A third process's handle counts only once its bus window is known to be one.
        return MeetPeer(h.thirdBus) ? ProxyFor({h.thirdBus, h.value, h.menu}) : 0;
    }
    return 0;
}

void AnnounceFreed(uint16_t handle, bool menu) {
    auto& exports = Exports();
    auto it = exports.find({handle, menu});
    if (it == exports.end()) return;
    const std::set<BusId> told = std::move(it->second);
    exports.erase(it);
    for (BusId peer : told)
        if (IsKnownPeer(peer))
            SendNotice(peer, {OwnBus(), menu ? NoticeKind::MenuGone : NoticeKind::WindowGone, handle});
}

}  // namespace zq::x11
