// The memory block engine: blocks live in malloc'd storage behind 16-bit handles.
#include "kernel/memory_blocks.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "win/kernel.h"

namespace zq::kernel {
namespace {

struct Block {
    unsigned char* data = nullptr;  // nullptr while discarded
    size_t size = 0;                // what the program asked for
    size_t capacity = 0;            // what was allocated: room to grow in place
    bool moveable = false;
    bool discardable = false;
    unsigned locks = 0;
};

// Storage is taken in steps of this size, as Windows rounds blocks up, so that small
// reallocations of a locked block can succeed in place.
constexpr size_t kGranule = 32;

struct Blocks {
    std::mutex lock;
    std::unordered_map<const void*, uint16_t> byStart;  // data pointer to its handle
};

Blocks& TheBlocks() {
    static Blocks* blocks = new Blocks;  // never destroyed: blocks may be freed during exit
    return *blocks;
}

size_t Capacity(uint64_t bytes) {
    uint64_t wanted = bytes == 0 ? 1 : bytes;
    return static_cast<size_t>((wanted + kGranule - 1) / kGranule * kGranule);
}

void ZeroFrom(Block& b, size_t from, size_t to) {
    if (to > from) std::memset(b.data + from, 0, to - from);
}

void Release(Blocks& all, Block& b) {
    if (b.data != nullptr) all.byStart.erase(b.data);
    std::free(b.data);
    b.data = nullptr;
    b.size = b.capacity = 0;
}

// Gives a block storage of the new size, keeping its contents; the caller records the
// new start under the block's handle.
bool Reallocate(Blocks& all, Block& b, uint64_t bytes, bool zeroInit) {
    size_t capacity = Capacity(bytes);
    auto* data = static_cast<unsigned char*>(std::realloc(b.data, capacity));
    if (data == nullptr) return false;
    if (b.data != nullptr) all.byStart.erase(b.data);
    b.data = data;
    b.capacity = capacity;
    if (zeroInit) ZeroFrom(b, b.size, static_cast<size_t>(bytes));
    b.size = static_cast<size_t>(bytes);
    return true;
}

}  // namespace

uint16_t BlockAlloc(HandleKind kind, unsigned flags, uint64_t bytes) {
    if (bytes > kMaxBlockBytes) return 0;
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = new Block;
    b->moveable = (flags & GMEM_MOVEABLE) != 0;
    b->discardable = b->moveable && (flags & GMEM_DISCARDABLE) != 0;
    bool discarded = b->moveable && bytes == 0;
    if (!discarded && !Reallocate(all, *b, bytes, (flags & GMEM_ZEROINIT) != 0)) {
        delete b;
        return 0;
    }
    uint16_t handle = AllocHandle(kind, b);
    if (handle == 0) {
        Release(all, *b);
        delete b;
        return 0;
    }
    if (b->data != nullptr) all.byStart[b->data] = handle;
    return handle;
}

uint16_t BlockReAlloc(HandleKind kind, uint16_t handle, uint64_t bytes, unsigned flags) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = Lookup<Block>(handle, kind);
    if (b == nullptr) return 0;
    if (flags & GMEM_MODIFY) {
        // Only the kind of block changes: fixed may become moveable, never the reverse.
        if (flags & GMEM_MOVEABLE) b->moveable = true;
        b->discardable = b->moveable && (flags & GMEM_DISCARDABLE) != 0;
        return handle;
    }
    if (bytes > kMaxBlockBytes) return 0;
    bool zeroInit = (flags & GMEM_ZEROINIT) != 0;
    if (bytes == 0 && b->moveable) {
        if (b->locks > 0) return 0;  // a locked block cannot be discarded
        Release(all, *b);
        return handle;
    }
    if (b->data != nullptr && bytes <= b->capacity) {
        if (zeroInit) ZeroFrom(*b, b->size, static_cast<size_t>(bytes));
        b->size = static_cast<size_t>(bytes);
        return handle;
    }
    bool pinned = b->data != nullptr && (!b->moveable || b->locks > 0);
    if (pinned && !(flags & GMEM_MOVEABLE)) return 0;
    if (!Reallocate(all, *b, bytes, zeroInit)) return 0;
    all.byStart[b->data] = handle;
    return handle;
}

void* BlockLock(HandleKind kind, uint16_t handle) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = Lookup<Block>(handle, kind);
    if (b == nullptr || b->data == nullptr) return nullptr;
    if (b->locks < ~0u) ++b->locks;
    return b->data;
}

bool BlockUnlock(HandleKind kind, uint16_t handle) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = Lookup<Block>(handle, kind);
    if (b == nullptr) return false;
    if (b->locks > 0) --b->locks;
    return b->locks > 0;
}

bool BlockFree(HandleKind kind, uint16_t handle) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = Lookup<Block>(handle, kind);
    if (b == nullptr) return false;
    Release(all, *b);
    FreeHandle(handle, kind);
    delete b;
    return true;
}

size_t BlockSize(HandleKind kind, uint16_t handle) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = Lookup<Block>(handle, kind);
    return b == nullptr ? 0 : b->size;
}

unsigned BlockFlags(HandleKind kind, uint16_t handle) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto* b = Lookup<Block>(handle, kind);
    if (b == nullptr) return 0;
    unsigned flags = b->locks < GMEM_LOCKCOUNT ? b->locks : GMEM_LOCKCOUNT;
    if (b->discardable) flags |= GMEM_DISCARDABLE;
    if (b->moveable && b->data == nullptr) flags |= GMEM_DISCARDED;
    return flags;
}

uint16_t BlockOfPointer(HandleKind kind, const void* data) {
    Blocks& all = TheBlocks();
    std::lock_guard guard(all.lock);
    auto it = all.byStart.find(data);
    if (it == all.byStart.end() || KindOfHandle(it->second) != kind) return 0;
    return it->second;
}

}  // namespace zq::kernel
