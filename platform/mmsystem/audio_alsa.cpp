// ALSA streams. Every call is non-blocking (the device is opened with SND_PCM_NONBLOCK):
// the wave device's thread moves what `avail` allows and sleeps a tick, so that pause,
// reset and position never wait for the hardware. libasound is opened with the first
// probe or open (alsa_library.h); without it there is no ALSA device.
//
// A sound server may report a buffer as heard while its sink still holds it (a sink's
// latency can be far longer than ours), so an output that is closed while running is
// drained before it is closed, on a thread of its own: the program's close does not
// wait, and the end of the sound is not cut off.
#include "mmsystem/audio_alsa.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "mmsystem/alsa_library.h"

namespace zq::mm {
namespace {

// How much the device holds ahead of what is heard, and how often it asks for more.
constexpr unsigned kOutputBufferUs = 250000;
constexpr unsigned kInputBufferUs = 500000;
constexpr unsigned kPeriodUs = 20000;

snd_pcm_stream_t StreamOf(Direction d) {
    return d == Direction::Output ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE;
}

AlsaBlock<snd_pcm_hw_params_t> NewHwParams() {
    snd_pcm_hw_params_t* p = nullptr;
    alsa::snd_pcm_hw_params_malloc(&p);
    return {p, [](snd_pcm_hw_params_t* q) { alsa::snd_pcm_hw_params_free(q); }};
}

AlsaBlock<snd_pcm_sw_params_t> NewSwParams() {
    snd_pcm_sw_params_t* p = nullptr;
    alsa::snd_pcm_sw_params_malloc(&p);
    return {p, [](snd_pcm_sw_params_t* q) { alsa::snd_pcm_sw_params_free(q); }};
}

// Sets the hardware and software parameters; false (with the code) when the device
// refuses the format.
bool Configure(snd_pcm_t* pcm, Direction d, const PcmFormat& f, unsigned bufferUs, MMRESULT& error) {
    const AlsaBlock<snd_pcm_hw_params_t> hwBlock = NewHwParams();
    const AlsaBlock<snd_pcm_sw_params_t> swBlock = NewSwParams();
    error = MMSYSERR_NOMEM;
    if (!hwBlock || !swBlock) return false;
    snd_pcm_hw_params_t* hw = hwBlock.get();
    snd_pcm_sw_params_t* sw = swBlock.get();
    error = WAVERR_BADFORMAT;
    if (alsa::snd_pcm_hw_params_any(pcm, hw) < 0) return false;
    if (alsa::snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
    if (alsa::snd_pcm_hw_params_set_format(pcm, hw, f.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE) < 0)
        return false;
    if (alsa::snd_pcm_hw_params_set_channels(pcm, hw, f.channels) < 0) return false;
    if (alsa::snd_pcm_hw_params_set_rate(pcm, hw, f.rate, 0) < 0) return false;
    unsigned buffer = bufferUs, period = kPeriodUs;
    int dir = 0;
    alsa::snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, &dir);
    dir = 0;
    alsa::snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, &dir);
    error = MMSYSERR_NOTENABLED;
    if (alsa::snd_pcm_hw_params(pcm, hw) < 0) return false;

    if (alsa::snd_pcm_sw_params_current(pcm, sw) < 0) return false;
    // Output starts with its first frame; input when waveInStart says so.
    snd_pcm_uframes_t boundary = 0;
    alsa::snd_pcm_sw_params_get_boundary(sw, &boundary);
    alsa::snd_pcm_sw_params_set_start_threshold(pcm, sw, d == Direction::Output ? 1 : boundary);
    if (alsa::snd_pcm_sw_params(pcm, sw) < 0) return false;
    error = MMSYSERR_NOERROR;
    return true;
}

snd_pcm_t* Open(const std::string& name, Direction d, const PcmFormat& f, unsigned bufferUs, MMRESULT& error) {
    if (!AlsaReady()) {
        error = MMSYSERR_NOTENABLED;
        return nullptr;
    }
    snd_pcm_t* pcm = nullptr;
    int r = alsa::snd_pcm_open(&pcm, name.c_str(), StreamOf(d), SND_PCM_NONBLOCK);
    if (r < 0) {
        error = (r == -EBUSY || r == -EAGAIN) ? MMSYSERR_ALLOCATED : MMSYSERR_NOTENABLED;
        return nullptr;
    }
    if (!Configure(pcm, d, f, bufferUs, error)) {
        alsa::snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// The outputs being drained; waited for at exit and before ALSA's configuration is freed.
struct Drain {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

struct Drains {
    std::mutex lock;
    std::vector<Drain> running;
};

Drains& TheDrains() {
    static auto* d = new Drains;  // used by an exit hook: never destroyed
    return *d;
}

// Waits for the drains under way, each within a bound: a sound server that stopped
// answering must not hold up the process's end.
void WaitForDrains() {
    std::vector<Drain> running;
    {
        std::lock_guard guard(TheDrains().lock);
        running.swap(TheDrains().running);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (Drain& d : running) {
        while (!d.done->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (d.done->load())
            d.thread.join();
        else
            d.thread.detach();
    }
}

void DrainAndClose(snd_pcm_t* pcm) {
    static std::once_flag hook;
    std::call_once(hook, [] { std::atexit(WaitForDrains); });
    std::lock_guard guard(TheDrains().lock);
    auto& running = TheDrains().running;
    for (auto it = running.begin(); it != running.end();) {  // the threads that have ended
        if (it->done->load()) {
            it->thread.join();
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        running.push_back({std::thread([pcm, done] {
                               alsa::snd_pcm_nonblock(pcm, 0);
                               alsa::snd_pcm_drain(pcm);
                               alsa::snd_pcm_close(pcm);
                               done->store(true);
                           }),
                           done});
    } catch (const std::system_error&) {  // no thread to spare: the end of the sound is lost
        alsa::snd_pcm_drop(pcm);
        alsa::snd_pcm_close(pcm);
    }
}

class AlsaOutput final : public OutputStream {
public:
    explicit AlsaOutput(snd_pcm_t* pcm) : pcm_(pcm) {
        snd_pcm_uframes_t buffer = 0, period = 0;
        alsa::snd_pcm_get_params(pcm_, &buffer, &period);
        bufferFrames_ = buffer;
    }
    ~AlsaOutput() override {
        if (alsa::snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) {
            DrainAndClose(pcm_);
            return;
        }
        alsa::snd_pcm_drop(pcm_);
        alsa::snd_pcm_close(pcm_);
    }

    size_t Writable() override {
        snd_pcm_sframes_t n = alsa::snd_pcm_avail_update(pcm_);
        if (n < 0 && Recover(static_cast<int>(n))) n = alsa::snd_pcm_avail_update(pcm_);
        if (n < 0 && n != -EAGAIN) broken_ = true;
        return n > 0 ? static_cast<size_t>(n) : 0;
    }

    bool Broken() override { return broken_; }

    long Write(const uint8_t* data, size_t frames) override {
        snd_pcm_sframes_t n = alsa::snd_pcm_writei(pcm_, data, frames);
        if (n == -EAGAIN) return 0;
        if (n < 0) {
            if (!Recover(static_cast<int>(n))) return broken_ = true, -1;
            n = alsa::snd_pcm_writei(pcm_, data, frames);
            if (n == -EAGAIN) return 0;
            if (n < 0) return broken_ = true, -1;
        }
        if (n > 0 && alsa::snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) alsa::snd_pcm_start(pcm_);
        return static_cast<long>(n);
    }

    size_t Pending() override {
        snd_pcm_state_t state = alsa::snd_pcm_state(pcm_);
        if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_PREPARED) return 0;  // ran dry: all heard
        snd_pcm_sframes_t delay = 0;
        if (alsa::snd_pcm_delay(pcm_, &delay) == 0) return delay > 0 ? static_cast<size_t>(delay) : 0;
        // NOTE: a sound server may have no timing yet (its first moments): then what the
        // device's buffer holds is the best guess. Taking 0 would return buffers unheard.
        snd_pcm_sframes_t avail = alsa::snd_pcm_avail_update(pcm_);
        if (avail < 0) return 0;
        return static_cast<size_t>(avail) < bufferFrames_ ? bufferFrames_ - static_cast<size_t>(avail) : 0;
    }

    size_t Drop() override {
        size_t unplayed = Pending();
        alsa::snd_pcm_drop(pcm_);
        alsa::snd_pcm_prepare(pcm_);
        return unplayed;
    }

private:
    // An underrun (or a suspend) leaves the device stopped: make it ready again.
    bool Recover(int err) {
        if (err == -EPIPE || err == -ESTRPIPE) return alsa::snd_pcm_prepare(pcm_) == 0;
        return false;
    }

    snd_pcm_t* pcm_;
    size_t bufferFrames_ = 0;
    bool broken_ = false;
};

class AlsaInput final : public InputStream {
public:
    explicit AlsaInput(snd_pcm_t* pcm) : pcm_(pcm) {}
    ~AlsaInput() override {
        alsa::snd_pcm_drop(pcm_);
        alsa::snd_pcm_close(pcm_);
    }

    bool Start() override {
        if (alsa::snd_pcm_state(pcm_) != SND_PCM_STATE_PREPARED && alsa::snd_pcm_prepare(pcm_) < 0) return false;
        return alsa::snd_pcm_start(pcm_) == 0;
    }

    void Stop() override {
        alsa::snd_pcm_drop(pcm_);
        alsa::snd_pcm_prepare(pcm_);
    }

    size_t Readable() override {
        snd_pcm_sframes_t n = alsa::snd_pcm_avail_update(pcm_);
        if (n < 0) {
            // An overrun: what did not fit is lost; capturing goes on.
            if (n == -EPIPE && alsa::snd_pcm_prepare(pcm_) == 0) alsa::snd_pcm_start(pcm_);
            return 0;
        }
        return static_cast<size_t>(n);
    }

    long Read(uint8_t* data, size_t frames) override {
        snd_pcm_sframes_t n = alsa::snd_pcm_readi(pcm_, data, frames);
        if (n == -EAGAIN) return 0;
        if (n == -EPIPE) {
            if (alsa::snd_pcm_prepare(pcm_) == 0 && alsa::snd_pcm_start(pcm_) == 0) return 0;
            return -1;
        }
        return n < 0 ? -1 : static_cast<long>(n);
    }

private:
    snd_pcm_t* pcm_;
};

}  // namespace

bool AlsaDeviceOpens(const std::string& pcmName, Direction direction) {
    if (!AlsaReady()) return false;
    snd_pcm_t* pcm = nullptr;
    if (alsa::snd_pcm_open(&pcm, pcmName.c_str(), StreamOf(direction), SND_PCM_NONBLOCK) < 0) return false;
    alsa::snd_pcm_close(pcm);
    return true;
}

std::unique_ptr<OutputStream> OpenAlsaOutput(const std::string& pcmName, const PcmFormat& format, MMRESULT& error) {
    snd_pcm_t* pcm = Open(pcmName, Direction::Output, format, kOutputBufferUs, error);
    if (!pcm) return nullptr;
    return std::make_unique<AlsaOutput>(pcm);
}

std::unique_ptr<InputStream> OpenAlsaInput(const std::string& pcmName, const PcmFormat& format, MMRESULT& error) {
    snd_pcm_t* pcm = Open(pcmName, Direction::Input, format, kInputBufferUs, error);
    if (!pcm) return nullptr;
    return std::make_unique<AlsaInput>(pcm);
}

void ForgetAlsaConfiguration() {
    WaitForDrains();
    if (AlsaOpened()) alsa::snd_config_update_free_global();
}

}  // namespace zq::mm
