// GlobalAlloc and LocalAlloc with their companions: the Windows names over the block engine.
// Global and local blocks are separate handle kinds, so neither family accepts the other's.
#include "kernel/memory_blocks.h"
#include "windows.h"

namespace zq::kernel {
namespace {

constexpr HandleKind kGlobal = HandleKind::GlobalMemory;
constexpr HandleKind kLocal = HandleKind::LocalMemory;

// LMEM_DISCARDABLE is a field of its own (0x0F00); the engine takes the GMEM_ bit.
unsigned LocalToGlobalFlags(UINT flags) {
    unsigned g = flags & ~static_cast<unsigned>(LMEM_DISCARDABLE);
    if (flags & LMEM_DISCARDABLE) g |= GMEM_DISCARDABLE;
    return g;
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) { return HGLOBAL(BlockAlloc(kGlobal, flags, bytes)); }

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    return HGLOBAL(BlockReAlloc(kGlobal, mem.value, bytes, flags));
}

void FAR* GlobalLock(HGLOBAL mem) { return BlockLock(kGlobal, mem.value); }
BOOL GlobalUnlock(HGLOBAL mem) { return BlockUnlock(kGlobal, mem.value); }
HGLOBAL GlobalFree(HGLOBAL mem) { return BlockFree(kGlobal, mem.value) ? HGLOBAL() : mem; }
DWORD GlobalSize(HGLOBAL mem) { return static_cast<DWORD>(BlockSize(kGlobal, mem.value)); }
UINT GlobalFlags(HGLOBAL mem) { return BlockFlags(kGlobal, mem.value); }
HGLOBAL GlobalHandle(const void FAR* pointer) { return HGLOBAL(BlockOfPointer(kGlobal, pointer)); }

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return HLOCAL(BlockAlloc(kLocal, LocalToGlobalFlags(flags), bytes));
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
    return HLOCAL(BlockReAlloc(kLocal, mem.value, bytes, LocalToGlobalFlags(flags)));
}

void NEAR* LocalLock(HLOCAL mem) { return BlockLock(kLocal, mem.value); }
BOOL LocalUnlock(HLOCAL mem) { return BlockUnlock(kLocal, mem.value); }
HLOCAL LocalFree(HLOCAL mem) { return BlockFree(kLocal, mem.value) ? HLOCAL() : mem; }
UINT LocalSize(HLOCAL mem) { return static_cast<UINT>(BlockSize(kLocal, mem.value)); }
