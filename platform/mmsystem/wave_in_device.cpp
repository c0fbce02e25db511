// The wave input engine: the queue of buffers and the audio thread that fills them.
#include "mmsystem/wave_in_device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

#include "mmsystem/wave_mapper_stream.h"

namespace zq::mm {
namespace {

constexpr unsigned kTickMs = 10;

void StoreFlags(WAVEHDR* h, DWORD flags) { std::atomic_ref<DWORD>(h->dwFlags).store(flags, std::memory_order_release); }

// What a device records from once the process is ending: nothing.
class ClosedStream final : public InputStream {
public:
    bool Start() override { return false; }
    void Stop() override {}
    size_t Readable() override { return 0; }
    long Read(uint8_t*, size_t) override { return 0; }
};

}  // namespace

WaveInDevice::WaveInDevice(unsigned deviceId, const PcmFormat& format, std::unique_ptr<InputStream> stream)
    : deviceId_(deviceId), format_(format), unitBytes_(format.frameBytes()), stream_(std::move(stream)) {}

WaveInDevice::WaveInDevice(unsigned deviceId, const PcmFormat& format, std::unique_ptr<MappedInputStream> stream)
    : deviceId_(deviceId), format_(format), mapped_(stream.get()), unitBytes_(stream->UnitBytes()),
      stream_(std::move(stream)) {}

WaveInDevice::~WaveInDevice() { StopThread(); }

bool WaveInDevice::Start(const WaveNotifier& notifier) {
    notifier_ = notifier;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

MMRESULT WaveInDevice::AddBuffer(WAVEHDR* h) {
    std::lock_guard notify(notifyLock_);
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard guard(lock_);
        h->lpNext = nullptr;
        h->dwBytesRecorded = 0;
        StoreFlags(h, (h->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE);
        queue_.push_back(h);
        // A buffer too small for one frame can never be filled: it comes back at once.
        if (queue_.size() == 1 && h->dwBufferLength < unitBytes_) {
            queue_.pop_front();
            Finish(h, done);
        }
    }
    Deliver(done);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::StartRecording() {
    std::lock_guard guard(lock_);
    if (recording_) return MMSYSERR_NOERROR;
    if (!stream_->Start()) return MMSYSERR_NOTENABLED;
    recording_ = true;
    wake_.notify_one();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::StopRecording() {
    std::lock_guard notify(notifyLock_);
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard guard(lock_);
        if (recording_) EndCapture(done);
        if (!queue_.empty() && queue_.front()->dwBytesRecorded > 0) {
            WAVEHDR* h = queue_.front();
            queue_.pop_front();
            Finish(h, done);
        }
    }
    Deliver(done);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevice::Reset() {
    std::lock_guard notify(notifyLock_);
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard guard(lock_);
        if (recording_) EndCapture(done);
        while (!queue_.empty()) {
            WAVEHDR* h = queue_.front();
            queue_.pop_front();
            Finish(h, done);
        }
        recorded_ = 0;
        recordedFrames_ = 0;
    }
    Deliver(done);
    return MMSYSERR_NOERROR;
}

WaveInDevice::Position WaveInDevice::Recorded() {
    std::lock_guard notify(notifyLock_);
    std::vector<WAVEHDR*> done;
    Position position;
    {
        std::lock_guard guard(lock_);
        if (recording_) Pull(done);
        position = {recordedFrames_, recorded_ * unitBytes_};
    }
    Deliver(done);
    return position;
}

MMRESULT WaveInDevice::Close() {
    if (std::this_thread::get_id() == thread_.get_id()) return MMSYSERR_HANDLEBUSY;
    {
        std::lock_guard guard(lock_);
        if (!queue_.empty()) return WAVERR_STILLPLAYING;
    }
    StopThread();
    CloseStream();
    return MMSYSERR_NOERROR;
}

void WaveInDevice::Shutdown() {
    if (std::this_thread::get_id() == thread_.get_id()) return;
    StopThread();
    CloseStream();
}

// Closing the stream finishes it (the null device's file gets its sizes) before the
// close is reported; the device answers as closed from then on.
void WaveInDevice::CloseStream() {
    std::lock_guard guard(lock_);
    mapped_ = nullptr;
    stream_ = std::make_unique<ClosedStream>();
}

void WaveInDevice::StopThread() {
    {
        std::lock_guard guard(lock_);
        quit_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
}

void WaveInDevice::Run() {
    std::unique_lock guard(lock_);
    while (!quit_) {
        if (recording_ && !failed_)
            wake_.wait_for(guard, std::chrono::milliseconds(kTickMs), [this] { return quit_; });
        else
            wake_.wait(guard, [this] { return quit_ || (recording_ && !failed_); });
        if (quit_) break;
        guard.unlock();
        {
            std::lock_guard notify(notifyLock_);
            std::vector<WAVEHDR*> done;
            {
                std::lock_guard inner(lock_);
                if (recording_ && !quit_) Pull(done);
            }
            Deliver(done);
        }
        guard.lock();
    }
}

void WaveInDevice::Pull(std::vector<WAVEHDR*>& done) {
    const unsigned fb = unitBytes_;
    for (;;) {
        while (!queue_.empty() && queue_.front()->dwBufferLength - queue_.front()->dwBytesRecorded < fb) {
            WAVEHDR* full = queue_.front();
            queue_.pop_front();
            Finish(full, done);
        }
        size_t available = stream_->Readable();
        if (available == 0) return;
        long n;
        if (queue_.empty()) {
            // Nothing to record into: what was captured is lost, as on a sound card.
            scratch_.resize(available * fb);
            n = stream_->Read(scratch_.data(), available);
        } else {
            WAVEHDR* h = queue_.front();
            size_t room = (h->dwBufferLength - h->dwBytesRecorded) / fb;
            n = stream_->Read(reinterpret_cast<uint8_t*>(h->lpData) + h->dwBytesRecorded, std::min(room, available));
            if (n > 0) {
                h->dwBytesRecorded += static_cast<DWORD>(n) * fb;
                recorded_ += static_cast<uint64_t>(n);
                recordedFrames_ += mapped_ ? mapped_->FramesOfLastRead() : static_cast<uint64_t>(n);
            }
        }
        if (n < 0) {
            failed_ = true;
            return;
        }
        if (n == 0) return;
    }
}

void WaveInDevice::EndCapture(std::vector<WAVEHDR*>& done) {
    Pull(done);
    if (mapped_) {
        mapped_->Flush();  // the last partial unit, padded
        Pull(done);
    }
    stream_->Stop();
    recording_ = false;
}

void WaveInDevice::Finish(WAVEHDR* h, std::vector<WAVEHDR*>& done) {
    StoreFlags(h, (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE);
    done.push_back(h);
}

void WaveInDevice::Deliver(const std::vector<WAVEHDR*>& done) {
    for (WAVEHDR* h : done) notifier_.Send(MM_WIM_DATA, h);
}

}  // namespace zq::mm
