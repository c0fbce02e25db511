// The table of proxies (foreign_proxies.h). Posting may happen on platform threads, so
// the table is behind a lock; what follows a proxy's death runs on the program's thread,
// outside it.
#include "x11/foreign_proxies.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "kernel/handles.h"
#include "x11/foreign_dock.h"

namespace zq::x11 {
namespace {

// A foreign program cannot make this process fill its handle table.
constexpr size_t kMaxProxies = 8192;

using Key = std::tuple<BusId, uint16_t, bool>;
Key KeyOf(const ProxyTarget& t) { return {t.owner, t.handle, t.menu}; }
kernel::HandleKind KindFor(bool menu) { return menu ? kernel::HandleKind::ForeignMenu : kernel::HandleKind::ForeignWindow; }

struct Table {
    std::mutex lock;
    std::map<Key, uint16_t> byTarget;
    std::map<uint16_t, std::unique_ptr<ProxyTarget>> byProxy;
};

Table& T() {
    static Table t;
    return t;
}

// Frees the proxies taken out of the table, then tells the docking part of each window's.
void Bury(const std::vector<std::pair<uint16_t, ProxyTarget>>& dead) {
    for (const auto& [proxy, target] : dead)
        if (!target.menu) ForeignWindowGone(proxy);
    for (const auto& [proxy, target] : dead) kernel::FreeHandle(proxy, KindFor(target.menu));
}

}  // namespace

uint16_t ProxyFor(const ProxyTarget& target) {
    if (!target.owner || target.handle < kernel::kFirstHandle || target.handle > kernel::kLastHandle) return 0;
    Table& t = T();
    std::lock_guard guard(t.lock);
    if (auto it = t.byTarget.find(KeyOf(target)); it != t.byTarget.end()) return it->second;
    if (t.byProxy.size() >= kMaxProxies) return 0;
    auto record = std::make_unique<ProxyTarget>(target);
    const uint16_t proxy = kernel::AllocHandle(KindFor(target.menu), record.get());
    if (!proxy) return 0;
    t.byTarget.emplace(KeyOf(target), proxy);
    t.byProxy.emplace(proxy, std::move(record));
    return proxy;
}

std::optional<ProxyTarget> TargetOf(uint16_t proxy) {
    Table& t = T();
    std::lock_guard guard(t.lock);
    auto it = t.byProxy.find(proxy);
    if (it == t.byProxy.end()) return std::nullopt;
    return *it->second;
}

void DropProxy(const ProxyTarget& target) {
    std::vector<std::pair<uint16_t, ProxyTarget>> dead;
    {
        Table& t = T();
        std::lock_guard guard(t.lock);
        auto it = t.byTarget.find(KeyOf(target));
        if (it == t.byTarget.end()) return;
        dead.emplace_back(it->second, target);
        t.byProxy.erase(it->second);
        t.byTarget.erase(it);
    }
    Bury(dead);
}

void DropProxiesOf(BusId owner) {
    std::vector<std::pair<uint16_t, ProxyTarget>> dead;
    {
        Table& t = T();
        std::lock_guard guard(t.lock);
        auto it = t.byTarget.lower_bound(Key{owner, 0, false});
        while (it != t.byTarget.end() && std::get<0>(it->first) == owner) {
            dead.emplace_back(it->second, ProxyTarget{owner, std::get<1>(it->first), std::get<2>(it->first)});
            t.byProxy.erase(it->second);
            it = t.byTarget.erase(it);
        }
    }
    Bury(dead);
}

size_t ProxyCount() {
    Table& t = T();
    std::lock_guard guard(t.lock);
    return t.byProxy.size();
}

}  // namespace zq::x11
