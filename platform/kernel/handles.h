// The process's table of 16-bit handles. Every kind of object shares one value space, so
// a handle of the wrong kind (a window passed to GlobalLock) is recognised and refused.
#pragma once

#include <cstdint>

namespace zq::kernel {

enum class HandleKind : uint8_t {
    Free,
    GlobalMemory,
    LocalMemory,
    Module,
    Resource,      // HRSRC: a resource found in a module
    ResourceData,  // HGLOBAL of LoadResource
    Window,
    Menu,
    Accelerators,
    DeviceContext,
    GdiObject,
    Icon,
    Drop,
    Task,
    Other,
    MmioFile,      // HMMIO: a file open through mmio
    ForeignWindow,  // a window of another process of the suite (the transport's proxy)
    ForeignMenu,    // a menu of another process of the suite (the transport's proxy)
    Last
};

// Handles start at 0x20, so that every valid handle is 32 or more (the rule by which
// WinExec and LoadLibrary results are told from error codes). Freed values are reused
// oldest first, which keeps a stale handle from meeting a new object for as long as
// possible. Thread-safe: platform threads may look handles up.
inline constexpr uint16_t kFirstHandle = 0x20;
// The values above are never handed out: the window system gives 0xFFFF and 0xFFFE
// meanings of their own (HWND_TOPMOST, HWND_NOTOPMOST, HWND_BROADCAST).
inline constexpr uint16_t kLastHandle = 0xFFEF;

// 0 when the table is full.
uint16_t AllocHandle(HandleKind kind, void* object);
// nullptr when the value is not a live handle of that kind.
void* LookupHandle(uint16_t handle, HandleKind kind);
// Replaces the object behind a live handle; false when it is not of that kind.
bool ReplaceHandleObject(uint16_t handle, HandleKind kind, void* object);
// false when the value is not a live handle of that kind; the object is the caller's.
bool FreeHandle(uint16_t handle, HandleKind kind);
HandleKind KindOfHandle(uint16_t handle);
// The number of live handles of a kind (for leak checks in tests).
unsigned CountHandles(HandleKind kind);

template <class T>
T* Lookup(uint16_t handle, HandleKind kind) {
    return static_cast<T*>(LookupHandle(handle, kind));
}

}  // namespace zq::kernel
