// The table of open mixer handles.
#include "mmsystem/mixer_handles.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "kernel/handles.h"
#include "windows.h"

namespace zq::mm {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uint16_t, MixerHandle> open;
};

// Never destroyed: backends' threads may notify until the exit hook stops them.
Table& TheTable() {
    static auto* t = new Table;
    return *t;
}

// What the kernel's table points at for a mixer handle (it only needs to be unique).
char g_mixerMark;

}  // namespace

uint16_t AddMixerHandle(MixerHandle handle) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    uint16_t h = kernel::AllocHandle(kernel::HandleKind::Other, &g_mixerMark);
    if (h) t.open.emplace(h, std::move(handle));
    return h;
}

std::optional<MixerHandle> FindMixerHandle(uint16_t handle) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.open.find(handle);
    if (it == t.open.end()) return std::nullopt;
    return it->second;
}

bool RemoveMixerHandle(uint16_t handle) {
    std::shared_ptr<MixerBackend> last;  // a backend let go of outside the lock
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.open.find(handle);
    if (it == t.open.end()) return false;
    last = std::move(it->second.backend);
    t.open.erase(it);
    kernel::FreeHandle(handle, kernel::HandleKind::Other);
    return true;
}

void NotifyMixerChange(const MixerBackend* backend, UINT message, DWORD id) {
    std::vector<std::pair<uint16_t, HWND>> targets;
    {
        Table& t = TheTable();
        std::lock_guard guard(t.lock);
        for (auto& [h, m] : t.open)
            if (m.backend.get() == backend && m.window) targets.emplace_back(h, m.window);
    }
    for (auto& [h, window] : targets) PostMessage(window, message, static_cast<WPARAM>(h), static_cast<LPARAM>(id));
}

}  // namespace zq::mm
