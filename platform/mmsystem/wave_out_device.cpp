// The wave output engine: the queue of buffers and the audio thread that feeds the
// stream and returns played buffers. The rules are in wave_out_device.h.
#include "mmsystem/wave_out_device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <cstring>

#include "mmsystem/mixer_tap.h"
#include "mmsystem/wave_volume.h"

namespace zq::mm {
namespace {

constexpr unsigned kTickMs = 10;  // how often the thread looks while anything is under way

// The program may poll dwFlags while the audio thread changes it.
void StoreFlags(WAVEHDR* h, DWORD flags) { std::atomic_ref<DWORD>(h->dwFlags).store(flags, std::memory_order_release); }

// What a device plays into once the process is ending: nothing.
class ClosedStream final : public OutputStream {
public:
    size_t Writable() override { return 0; }
    long Write(const uint8_t*, size_t) override { return 0; }
    size_t Pending() override { return 0; }
    size_t Drop() override { return 0; }
};

}  // namespace

WaveOutDevice::WaveOutDevice(unsigned deviceId, const PcmFormat& format, std::unique_ptr<OutputStream> stream)
    : deviceId_(deviceId), format_(format), stream_(std::move(stream)), tap_(OpenMixerTap(format)) {}

WaveOutDevice::~WaveOutDevice() { StopThread(); }

bool WaveOutDevice::Start(const WaveNotifier& notifier) {
    notifier_ = notifier;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

MMRESULT WaveOutDevice::Write(WAVEHDR* h) {
    std::lock_guard guard(lock_);
    if (failed_) return MMSYSERR_NODRIVER;  // the device is gone: nothing more is taken
    h->lpNext = nullptr;
    StoreFlags(h, (h->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE);
    uint64_t frames = h->dwBufferLength / format_.frameBytes();
    queue_.push_back({h, frames});
    queueFrames_ += frames;
    dirty_ = true;
    wake_.notify_one();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutDevice::Pause() {
    std::lock_guard guard(lock_);
    if (paused_) return MMSYSERR_NOERROR;
    paused_ = true;
    if (queue_.empty()) return MMSYSERR_NOERROR;  // what the stream still holds was reported heard
    // What the stream holds is given up; it is written again from the buffers on restart.
    const uint64_t unplayed = stream_->Drop();
    written_ = written_ > unplayed ? written_ - unplayed : 0;
    played_ = std::min(played_, written_);
    dirty_ = true;
    wake_.notify_one();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutDevice::Restart() {
    std::lock_guard guard(lock_);
    paused_ = false;
    dirty_ = true;
    wake_.notify_one();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutDevice::Reset() {
    std::lock_guard notify(notifyLock_);
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard guard(lock_);
        // With nothing queued, what the stream still holds was reported heard: it stays.
        if (!queue_.empty()) stream_->Drop();
        for (const Queued& q : queue_) {
            StoreFlags(q.header, (q.header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE);
            done.push_back(q.header);
        }
        queue_.clear();
        queueStart_ = queueFrames_ = written_ = played_ = 0;
        dirty_ = true;
        wake_.notify_one();
    }
    for (WAVEHDR* h : done) notifier_.Send(MM_WOM_DONE, h);
    return MMSYSERR_NOERROR;
}

uint64_t WaveOutDevice::PlayedFrames() {
    std::lock_guard guard(lock_);
    return UpdatePlayed();
}

MMRESULT WaveOutDevice::Close() {
    if (std::this_thread::get_id() == thread_.get_id()) return MMSYSERR_HANDLEBUSY;
    {
        std::lock_guard guard(lock_);
        if (!queue_.empty()) return WAVERR_STILLPLAYING;
    }
    StopThread();
    CloseStream();
    return MMSYSERR_NOERROR;
}

void WaveOutDevice::Shutdown() {
    if (std::this_thread::get_id() == thread_.get_id()) return;
    StopThread();
    CloseStream();
}

// Closing the stream finishes it (the null device's file gets its sizes) before the
// close is reported; the device answers as closed from then on.
void WaveOutDevice::CloseStream() {
    std::lock_guard guard(lock_);
    stream_ = std::make_unique<ClosedStream>();
}

void WaveOutDevice::StopThread() {
    {
        std::lock_guard guard(lock_);
        quit_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
}

void WaveOutDevice::Run() {
    std::unique_lock guard(lock_);
    while (!quit_) {
        std::optional<unsigned> wait = NextWaitMs();
        auto woken = [this] { return dirty_ || quit_; };
        if (wait)
            wake_.wait_for(guard, std::chrono::milliseconds(*wait), woken);
        else
            wake_.wait(guard, woken);
        if (quit_) break;
        dirty_ = false;
        guard.unlock();
        Service();
        guard.lock();
    }
}

// One round of work: feed the stream, return what was played.
void WaveOutDevice::Service() {
    std::lock_guard notify(notifyLock_);
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard guard(lock_);
        if (quit_) return;
        if (!paused_ && !failed_) Fill();
        Collect(done);
    }
    for (WAVEHDR* h : done) notifier_.Send(MM_WOM_DONE, h);
}

// Called with lock_ held: how long the thread may sleep; nothing when only a write,
// restart, reset or close can give it work.
std::optional<unsigned> WaveOutDevice::NextWaitMs() {
    if (failed_) return queue_.empty() ? std::nullopt : std::optional<unsigned>(0);
    UpdatePlayed();
    const bool unwritten = !paused_ && written_ < queueStart_ + queueFrames_;
    const bool playing = played_ < written_;
    if (!queue_.empty() && queueStart_ + queue_.front().frames <= played_) return 0;  // one is done now
    if (!unwritten && !playing) return std::nullopt;
    unsigned ms = kTickMs;
    if (!queue_.empty()) {
        uint64_t end = queueStart_ + queue_.front().frames;
        uint64_t left = (end - played_) * 1000 / format_.rate + 1;
        ms = static_cast<unsigned>(std::min<uint64_t>(ms, left));
    }
    return ms;
}

void WaveOutDevice::Fill() {
    if (stream_->Broken()) {
        failed_ = true;
        return;
    }
    const uint64_t end = queueStart_ + queueFrames_;
    if (written_ >= end) return;
    uint64_t frames = std::min<uint64_t>(stream_->Writable(), end - written_);
    if (frames == 0) return;
    staging_.resize(static_cast<size_t>(frames) * format_.frameBytes());
    CopyOut(written_, staging_.data(), frames);
    ApplyVolume(staging_.data(), static_cast<size_t>(frames), format_, DeviceVolume(deviceId_));
    if (tap_) tap_->Process(staging_.data(), static_cast<size_t>(frames), stream_->Pending());
    long n = stream_->Write(staging_.data(), static_cast<size_t>(frames));
    if (n < 0) {
        failed_ = true;
        return;
    }
    written_ += static_cast<uint64_t>(n);
}

// Copies frames of the queue, from a frame at or after queueStart_.
void WaveOutDevice::CopyOut(uint64_t fromFrame, uint8_t* out, uint64_t frames) const {
    const unsigned fb = format_.frameBytes();
    uint64_t start = queueStart_;
    for (const Queued& q : queue_) {
        if (frames == 0) break;
        const uint64_t end = start + q.frames;
        if (fromFrame < end) {
            uint64_t n = std::min(frames, end - fromFrame);
            std::memcpy(out, q.header->lpData + (fromFrame - start) * fb, static_cast<size_t>(n * fb));
            out += n * fb;
            fromFrame += n;
            frames -= n;
        }
        start = end;
    }
}

uint64_t WaveOutDevice::UpdatePlayed() {
    const uint64_t pending = stream_->Pending();
    const uint64_t heard = written_ > pending ? written_ - pending : 0;
    played_ = std::min(std::max(played_, heard), written_);
    return played_;
}

void WaveOutDevice::Collect(std::vector<WAVEHDR*>& done) {
    UpdatePlayed();
    while (!queue_.empty()) {
        const Queued q = queue_.front();
        if (queueStart_ + q.frames > played_ && !failed_) break;
        queue_.pop_front();
        queueStart_ += q.frames;
        queueFrames_ -= q.frames;
        StoreFlags(q.header, (q.header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE);
        done.push_back(q.header);
    }
    if (failed_) written_ = played_ = queueStart_;
}

}  // namespace zq::mm
