// One sound playing through wave output on a thread of its own: a few buffers kept
// queued from the source until it ends (or, looping, until it is stopped).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mmsystem/sound_source.h"
#include "win/wave.h"

namespace zq::mm {

class SoundPlayer {
public:
    // Opens the wave output (WAVE_MAPPER) for the source and starts playing; nullptr when
    // the device cannot be opened.
    static std::unique_ptr<SoundPlayer> Start(std::unique_ptr<SoundSource> source, bool loop);
    ~SoundPlayer();  // stops the sound and waits for the thread
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Stop();
    void Wait();  // until the sound has ended
    bool Playing();

private:
    SoundPlayer() = default;
    static void CALLBACK OnDeviceEvent(HDRVR, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
    void Run();
    bool Refill(unsigned buffer);  // false at the end of the sound

    std::unique_ptr<SoundSource> source_;
    bool loop_ = false;
    HWAVEOUT device_{};
    std::vector<std::vector<uint8_t>> data_;
    std::vector<WAVEHDR> headers_;

    std::mutex lock_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool finished_ = false;
    unsigned doneEvents_ = 0;  // WOM_DONE reports not yet looked at
    std::thread thread_;
};

}  // namespace zq::mm
