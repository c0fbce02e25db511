// The thread that plays one sound of sndPlaySound through the public wave output.
#include "mmsystem/sound_player.h"

#include <atomic>
#include <system_error>

namespace zq::mm {
namespace {

constexpr unsigned kBuffers = 4;
constexpr unsigned kBufferMs = 100;

DWORD Flags(const WAVEHDR& h) {
    return std::atomic_ref<DWORD>(const_cast<WAVEHDR&>(h).dwFlags).load(std::memory_order_acquire);
}

}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::Start(std::unique_ptr<SoundSource> source, bool loop) {
    std::unique_ptr<SoundPlayer> p(new SoundPlayer);
    const PcmFormat& f = source->format();
    PCMWAVEFORMAT fmt{};
    fmt.wf.wFormatTag = WAVE_FORMAT_PCM;
    fmt.wf.nChannels = static_cast<WORD>(f.channels);
    fmt.wf.nSamplesPerSec = f.rate;
    fmt.wf.nBlockAlign = static_cast<WORD>(f.frameBytes());
    fmt.wf.nAvgBytesPerSec = f.rate * f.frameBytes();
    fmt.wBitsPerSample = static_cast<WORD>(f.bits);
    if (waveOutOpen(&p->device_, WAVE_MAPPER, &fmt.wf, reinterpret_cast<DWORD_PTR>(&OnDeviceEvent),
                    reinterpret_cast<DWORD_PTR>(p.get()), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return nullptr;
    p->source_ = std::move(source);
    p->loop_ = loop;
    size_t bytes = f.rate * kBufferMs / 1000 * f.frameBytes();
    p->data_.assign(kBuffers, std::vector<uint8_t>(bytes));
    p->headers_.assign(kBuffers, WAVEHDR{});
    try {
        p->thread_ = std::thread([raw = p.get()] { raw->Run(); });
    } catch (const std::system_error&) {
        waveOutClose(p->device_);
        return nullptr;
    }
    return p;
}

SoundPlayer::~SoundPlayer() {
    Stop();
    if (thread_.joinable()) thread_.join();
}

void SoundPlayer::Stop() {
    std::lock_guard guard(lock_);
    stop_ = true;
    changed_.notify_all();
}

void SoundPlayer::Wait() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return finished_; });
}

bool SoundPlayer::Playing() {
    std::lock_guard guard(lock_);
    return !finished_;
}

// On the audio thread: only note the event.
void SoundPlayer::OnDeviceEvent(HDRVR, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    if (message != WOM_DONE) return;
    auto* self = reinterpret_cast<SoundPlayer*>(user);
    std::lock_guard guard(self->lock_);
    ++self->doneEvents_;
    self->changed_.notify_all();
}

bool SoundPlayer::Refill(unsigned i) {
    WAVEHDR& h = headers_[i];
    size_t n = source_->Read(data_[i].data(), data_[i].size(), loop_);
    if (n == 0) return false;
    h.dwBufferLength = static_cast<DWORD>(n);
    return waveOutWrite(device_, &h, sizeof h) == MMSYSERR_NOERROR;
}

void SoundPlayer::Run() {
    for (unsigned i = 0; i < kBuffers; ++i) {
        WAVEHDR& h = headers_[i];
        h.lpData = reinterpret_cast<LPSTR>(data_[i].data());
        h.dwBufferLength = static_cast<DWORD>(data_[i].size());
        waveOutPrepareHeader(device_, &h, sizeof h);
    }
    bool ended = false;
    for (;;) {
        bool busy = false;
        for (unsigned i = 0; i < kBuffers; ++i) {
            if (!(Flags(headers_[i]) & WHDR_INQUEUE) && !ended && !Refill(i)) ended = true;
            busy = busy || (Flags(headers_[i]) & WHDR_INQUEUE);
        }
        if (!busy) break;
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return stop_ || doneEvents_ > 0; });
        if (stop_) break;
        doneEvents_ = 0;
    }
    waveOutReset(device_);
    for (WAVEHDR& h : headers_) waveOutUnprepareHeader(device_, &h, sizeof h);
    waveOutClose(device_);
    std::lock_guard guard(lock_);
    finished_ = true;
    changed_.notify_all();
}

}  // namespace zq::mm
