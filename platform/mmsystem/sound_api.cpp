// sndPlaySound: one sound at a time, in the background or until it ends.
#include <cstdlib>
#include <memory>
#include <mutex>

#include "mmsystem/sound_player.h"
#include "mmsystem/sound_source.h"

using namespace zq::mm;

namespace {

struct SoundState {
    std::mutex lock;
    std::shared_ptr<SoundPlayer> current;
};

// Lives through static destruction: a sound may still play while the process ends.
SoundState& State() {
    static auto* s = new SoundState;
    return *s;
}

// A sound still playing as the process ends is stopped by an exit hook made after the
// wave output's own (the first sound opened the device, which made that one), so that it
// runs first, while the device is still there to be reset and closed.
void StopSoundAtExit() {
    SoundState& s = State();
    std::lock_guard guard(s.lock);
    if (s.current) {
        s.current->Stop();
        s.current->Wait();
    }
}

void InstallExitHook() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(StopSoundAtExit); });
}

std::unique_ptr<SoundSource> OpenSound(LPCSTR name, UINT flags) {
    std::unique_ptr<SoundSource> source =
        (flags & SND_MEMORY) ? SoundSource::FromMemory(name) : SoundSource::FromName(name);
    if (!source && !(flags & SND_NODEFAULT)) source = SoundSource::FromName("SystemDefault");
    return source;
}

}  // namespace

BOOL sndPlaySound(LPCSTR lpszSoundName, UINT fuSound) {
    SoundState& s = State();
    std::unique_lock guard(s.lock);
    if ((fuSound & SND_NOSTOP) && s.current && s.current->Playing()) return FALSE;
    if (s.current) {  // stops what plays and waits until its device is closed
        s.current->Stop();
        s.current->Wait();
        s.current.reset();
    }
    if (!lpszSoundName) return TRUE;

    std::unique_ptr<SoundSource> source = OpenSound(lpszSoundName, fuSound);
    if (!source) return FALSE;
    const bool async = fuSound & SND_ASYNC;
    std::shared_ptr<SoundPlayer> player = SoundPlayer::Start(std::move(source), async && (fuSound & SND_LOOP));
    if (!player) return FALSE;
    InstallExitHook();
    s.current = player;
    if (async) return TRUE;
    // Synchronous: the caller waits, yet another sndPlaySound may stop the sound.
    guard.unlock();
    player->Wait();
    guard.lock();
    if (s.current == player) s.current.reset();
    return TRUE;
}
