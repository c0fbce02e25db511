// The table of open wave devices.
#include "mmsystem/wave_handles.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "kernel/handles.h"
#include "mmsystem/wave_in_device.h"
#include "mmsystem/wave_out_device.h"
#include "windows.h"

namespace zq::mm {
namespace {

template <class Device>
struct Table {
    std::mutex lock;
    std::unordered_map<uint16_t, std::shared_ptr<Device>> open;

    void ShutdownAll() {
        std::lock_guard guard(lock);
        for (auto& [h, device] : open) device->Shutdown();
    }

    uint16_t Add(std::shared_ptr<Device> device) {
        std::lock_guard guard(lock);
        uint16_t h = kernel::AllocHandle(kernel::HandleKind::Other, device.get());
        if (h) open.emplace(h, std::move(device));
        return h;
    }
    std::shared_ptr<Device> Find(uint16_t h) {
        std::lock_guard guard(lock);
        auto it = open.find(h);
        return it == open.end() ? nullptr : it->second;
    }
    void Remove(uint16_t h) {
        std::lock_guard guard(lock);
        if (open.erase(h)) kernel::FreeHandle(h, kernel::HandleKind::Other);
    }
};

// The tables outlive static destruction: a program that ends with a device open has its
// audio threads stopped by the exit hook below, not by a destructor that may run after
// the message queue they post to is gone.
Table<WaveOutDevice>& Outs() {
    static auto* t = new Table<WaveOutDevice>;
    return *t;
}
Table<WaveInDevice>& Ins() {
    static auto* t = new Table<WaveInDevice>;
    return *t;
}

void ShutdownAll() {
    Outs().ShutdownAll();
    Ins().ShutdownAll();
}

// Exit hooks run in the reverse order of their registration, interleaved with static
// destructors: the queue is made first, so that it is destroyed after the hook ran.
void InstallExitHook() {
    static std::once_flag once;
    std::call_once(once, [] {
        GetInputState();
        std::atexit(ShutdownAll);
    });
}

}  // namespace

uint16_t AddWaveOut(std::shared_ptr<WaveOutDevice> device) {
    InstallExitHook();
    return Outs().Add(std::move(device));
}
uint16_t AddWaveIn(std::shared_ptr<WaveInDevice> device) {
    InstallExitHook();
    return Ins().Add(std::move(device));
}
std::shared_ptr<WaveOutDevice> FindWaveOut(uint16_t handle) { return Outs().Find(handle); }
std::shared_ptr<WaveInDevice> FindWaveIn(uint16_t handle) { return Ins().Find(handle); }
void RemoveWaveOut(uint16_t handle) { Outs().Remove(handle); }
void RemoveWaveIn(uint16_t handle) { Ins().Remove(handle); }

}  // namespace zq::mm
