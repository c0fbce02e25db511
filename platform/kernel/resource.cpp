// FindResource, LoadResource, LockResource, SizeofResource, FreeResource and LoadString
// over the modules' resource data. Missing resources and bad handles give NULL or 0.
#include <windows.h>

#include <array>

#include "kernel/handles.h"
#include "kernel/module_registry.h"
#include "kernel/resformat.h"
#include "zq/bounded.h"

using namespace zq::kernel;

namespace {

constexpr uint16_t kStringType = 6;  // RT_STRING

// A resource name or type as the caller gives it: MAKEINTRESOURCE(n), "#n", or a name
// matched without regard to case.
bool ToResourceId(LPCSTR p, ResourceId& id) {
    if (!p) return false;
    if (IS_INTRESOURCE(p)) {
        id = ResourceId::Ordinal(LOWORD(p));
        return true;
    }
    if (p[0] == '#' && p[1] != '\0') {
        uint32_t v = 0;
        for (const char* c = p + 1; *c; ++c) {
            if (*c < '0' || *c > '9' || (v = v * 10 + (*c - '0')) > 0xFFFF) return false;
        }
        id = ResourceId::Ordinal(static_cast<uint16_t>(v));
        return true;
    }
    std::string_view text(p);
    if (text.empty() || text.size() > kMaxResourceNameLength) return false;
    id = ResourceId::Named(text);
    return true;
}

ResourceSlot* FindSlot(Module* m, const ResourceId& type, const ResourceId& name) {
    for (size_t i = 0; i < m->entries.size(); ++i)
        if (m->entries[i].type == type && m->entries[i].name == name) return m->slots[i].get();
    return nullptr;
}

const uint8_t* SlotData(const ResourceSlot* slot) {
    return reinterpret_cast<const uint8_t*>(slot->module->data.data()) + slot->module->entries[slot->index].offset;
}

}  // namespace

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    ResourceId nameId, typeId;
    if (!ToResourceId(name, nameId) || !ToResourceId(type, typeId)) return nullptr;
    std::lock_guard guard(ModuleMutex());
    Module* m = FindModule(instance);
    if (!m) return nullptr;
    ResourceSlot* slot = FindSlot(m, typeId, nameId);
    if (!slot) return nullptr;
    if (!slot->hrsrc) slot->hrsrc = AllocHandle(HandleKind::Resource, slot);
    return HRSRC(slot->hrsrc);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    std::lock_guard guard(ModuleMutex());
    auto* slot = Lookup<ResourceSlot>(static_cast<uint16_t>(resource), HandleKind::Resource);
    if (!slot) return nullptr;
    if (!slot->hglobal) {
        slot->hglobal = AllocHandle(HandleKind::ResourceData, slot);
        if (!slot->hglobal) return nullptr;
        slot->loads = 0;
    }
    ++slot->loads;
    return HGLOBAL(slot->hglobal);
}

void FAR* LockResource(HGLOBAL resource) {
    std::lock_guard guard(ModuleMutex());
    auto* slot = Lookup<ResourceSlot>(static_cast<uint16_t>(resource), HandleKind::ResourceData);
    // Resource data is read-only for the program; the pointer is non-const only because
    // the Windows signature is.
    return slot ? const_cast<uint8_t*>(SlotData(slot)) : nullptr;
}

BOOL UnlockResource(HGLOBAL) {
    return FALSE;  // resource data never moves, so it is never left locked
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    std::lock_guard guard(ModuleMutex());
    auto* slot = Lookup<ResourceSlot>(static_cast<uint16_t>(resource), HandleKind::Resource);
    return slot ? slot->module->entries[slot->index].size : 0;
}

// As in Windows 3.1: zero when the resource was freed, non-zero when the handle was bad.
BOOL FreeResource(HGLOBAL resource) {
    std::lock_guard guard(ModuleMutex());
    auto* slot = Lookup<ResourceSlot>(static_cast<uint16_t>(resource), HandleKind::ResourceData);
    if (!slot) return TRUE;
    if (--slot->loads == 0) {
        FreeHandle(slot->hglobal, HandleKind::ResourceData);
        slot->hglobal = 0;
    }
    return FALSE;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    buffer[0] = '\0';
    if (id > 0xFFFF) return 0;
    std::lock_guard guard(ModuleMutex());
    Module* m = FindModule(instance);
    if (!m) return 0;
    ResourceSlot* slot = FindSlot(m, ResourceId::Ordinal(kStringType), ResourceId::Ordinal(static_cast<uint16_t>((id >> 4) + 1)));
    if (!slot) return 0;
    std::array<std::string, 16> strings;
    if (!ParseStringBlock(SlotData(slot), m->entries[slot->index].size, strings)) return 0;
    return static_cast<int>(zq::CopyString(buffer, static_cast<size_t>(bufferMax), strings[id & 15]));
}
