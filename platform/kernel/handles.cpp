// The process's table of 16-bit handles.
#include "kernel/handles.h"

#include <deque>
#include <mutex>
#include <vector>

namespace zq::kernel {
namespace {

struct Slot {
    HandleKind kind = HandleKind::Free;
    void* object = nullptr;
};

struct Table {
    std::mutex lock;
    std::vector<Slot> slots = std::vector<Slot>(kFirstHandle);  // values below 0x20 never used
    std::deque<uint16_t> freed;                                 // oldest first
};

Table& TheTable() {
    static Table* table = new Table;  // never destroyed: handles may be freed during exit
    return *table;
}

}  // namespace

uint16_t AllocHandle(HandleKind kind, void* object) {
    if (kind == HandleKind::Free || kind == HandleKind::Last) return 0;
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    uint16_t value;
    // Reuse a freed value only once the fresh ones run out, oldest first.
    if (t.slots.size() <= kLastHandle) {
        value = static_cast<uint16_t>(t.slots.size());
        t.slots.push_back({});
    } else if (!t.freed.empty()) {
        value = t.freed.front();
        t.freed.pop_front();
    } else {
        return 0;
    }
    t.slots[value] = {kind, object};
    return value;
}

void* LookupHandle(uint16_t handle, HandleKind kind) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    if (handle >= t.slots.size() || t.slots[handle].kind != kind || kind == HandleKind::Free)
        return nullptr;
    return t.slots[handle].object;
}

bool ReplaceHandleObject(uint16_t handle, HandleKind kind, void* object) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    if (handle >= t.slots.size() || t.slots[handle].kind != kind || kind == HandleKind::Free)
        return false;
    t.slots[handle].object = object;
    return true;
}

bool FreeHandle(uint16_t handle, HandleKind kind) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    if (handle >= t.slots.size() || t.slots[handle].kind != kind || kind == HandleKind::Free)
        return false;
    t.slots[handle] = {};
    t.freed.push_back(handle);
    return true;
}

HandleKind KindOfHandle(uint16_t handle) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    return handle < t.slots.size() ? t.slots[handle].kind : HandleKind::Free;
}

unsigned CountHandles(HandleKind kind) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    unsigned n = 0;
    for (const Slot& s : t.slots) n += s.kind == kind;
    return n;
}

}  // namespace zq::kernel
