// The memory blocks behind GlobalAlloc and LocalAlloc: one engine, two handle kinds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/handles.h"

namespace zq::kernel {

// Flags in the GMEM_ form; the Local functions translate LMEM_DISCARDABLE before calling.
//
// Rules of our blocks:
//  - A block of 0 bytes is "discarded" when moveable (GlobalLock gives NULL, GlobalFlags
//    shows GMEM_DISCARDED, a reallocation to a real size brings it back) and, when fixed,
//    an empty block with a pointer of its own.
//  - A fixed block and a locked moveable block stay where they are: a reallocation that
//    does not fit in place fails unless GMEM_MOVEABLE is passed with it.
//  - Sizes above kMaxBlockBytes are refused.
//  - A handle that is not a live block of the kind asked for gives the failure result.
inline constexpr uint64_t kMaxBlockBytes = uint64_t{1} << 30;

uint16_t BlockAlloc(HandleKind kind, unsigned flags, uint64_t bytes);
uint16_t BlockReAlloc(HandleKind kind, uint16_t handle, uint64_t bytes, unsigned flags);
void* BlockLock(HandleKind kind, uint16_t handle);
bool BlockUnlock(HandleKind kind, uint16_t handle);      // false once the count is 0
bool BlockFree(HandleKind kind, uint16_t handle);
size_t BlockSize(HandleKind kind, uint16_t handle);      // 0 when invalid
unsigned BlockFlags(HandleKind kind, uint16_t handle);   // GMEM_ form; 0 when invalid
uint16_t BlockOfPointer(HandleKind kind, const void* data);  // 0 when none starts there

}  // namespace zq::kernel
