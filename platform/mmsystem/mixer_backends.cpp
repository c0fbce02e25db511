// Choosing mixer device 0, and stopping the backends' threads at exit.
#include "mmsystem/mixer_backends.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "mmsystem/mixer_alsa.h"
#include "mmsystem/mixer_settings.h"
#include "mmsystem/mixer_virtual.h"

namespace zq::mm {
namespace {

struct Registry {
    std::mutex lock;
    bool chosen = false;
    pid_t chooser = 0;  // a forked child chooses again: its parent's backend has no thread there
    MixerSettings settings;
    std::shared_ptr<MixerBackend> active;
    std::shared_ptr<MixerBackend> override;
    std::vector<std::weak_ptr<MixerBackend>> made;  // for the exit hook
};

// Never destroyed: the exit hook and the audio threads may use it to the end.
Registry& TheRegistry() {
    static auto* r = new Registry;
    return *r;
}

void ShutdownAll() {
    std::vector<std::shared_ptr<MixerBackend>> live;
    {
        Registry& r = TheRegistry();
        std::lock_guard guard(r.lock);
        for (auto& w : r.made)
            if (auto b = w.lock()) live.push_back(std::move(b));
    }
    for (auto& b : live) b->Shutdown();
}

std::shared_ptr<MixerBackend> Choose(const MixerSettings& s) {
    if (s.choice == MixerChoice::None) return nullptr;
    if (s.choice == MixerChoice::Alsa || (s.choice == MixerChoice::Auto && !s.audioIsNull)) {
        if (auto alsa = OpenAlsaMixer(s)) return alsa;
        if (s.choice == MixerChoice::Alsa) return nullptr;
    }
    return OpenVirtualMixer(s);
}

}  // namespace

std::shared_ptr<MixerBackend> ActiveMixerBackend() {
    MixerSettings settings = ReadMixerSettings();
    Registry& r = TheRegistry();
    std::shared_ptr<MixerBackend> previous;  // let go of after the lock (a backend in use stays alive)
    std::lock_guard guard(r.lock);
    if (r.override) return r.override;
    if (r.chosen && r.settings == settings && r.chooser == getpid()) return r.active;
    previous = std::move(r.active);
    r.active = Choose(settings);
    r.settings = settings;
    r.chosen = true;
    r.chooser = getpid();
    if (r.active) {
        std::erase_if(r.made, [](const std::weak_ptr<MixerBackend>& w) { return w.expired(); });
        r.made.push_back(r.active);
        static std::once_flag hook;
        // Registered after the first backend is made, so that it runs before anything
        // that backend relies on is destroyed.
        std::call_once(hook, [] { std::atexit(ShutdownAll); });
    }
    return r.active;
}

void ReloadMixerConfiguration() {
    Registry& r = TheRegistry();
    std::shared_ptr<MixerBackend> old;
    {
        std::lock_guard guard(r.lock);
        old = std::move(r.active);
        r.chosen = false;
    }
}

void SetMixerBackendOverride(std::shared_ptr<MixerBackend> backend) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.override = std::move(backend);
}

}  // namespace zq::mm
