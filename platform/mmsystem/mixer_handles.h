// Open mixer handles, and the notifications posted to their windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "mmsystem/mixer_backend.h"
#include "win/types.h"

namespace zq::mm {

struct MixerHandle {
    std::shared_ptr<MixerBackend> backend;
    UINT deviceId = 0;
    HWND window;  // null: no notifications (CALLBACK_NULL)
};

// 0 when the handle table is full.
uint16_t AddMixerHandle(MixerHandle handle);
std::optional<MixerHandle> FindMixerHandle(uint16_t handle);
bool RemoveMixerHandle(uint16_t handle);

// Posts `message` (MM_MIXM_LINE_CHANGE or MM_MIXM_CONTROL_CHANGE) with `id` to the window
// of every handle open on that backend. Safe from any thread.
void NotifyMixerChange(const MixerBackend* backend, UINT message, DWORD id);

}  // namespace zq::mm
