// An open wave output device: the program's queue of buffers, and the audio thread that
// moves them into the backend's stream and returns each once its last frame was heard.
//
// Positions count frames since the open or the last reset. The queue is a run of frames:
// buffer k covers [start_k, start_k + frames_k), frames_k being its length in whole
// frames (trailing bytes that make no whole frame are not played, so that the buffers
// after it stay aligned). `written_` is where the stream has been fed up to; pausing
// drops what the stream holds and moves `written_` back to what was played, so playing
// goes on from there after a restart. A buffer is done when `played_` reaches its end.
//
// Locks: `lock_` guards the state and the stream; `notifyLock_` is held while reports are
// collected and delivered, so that they reach the program in order, and a reset's reports
// never overtake the audio thread's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "mmsystem/audio_format.h"
#include "mmsystem/audio_stream.h"
#include "mmsystem/wave_notify.h"

namespace zq::mm {

class MixerTap;

class WaveOutDevice {
public:
    WaveOutDevice(unsigned deviceId, const PcmFormat& format, std::unique_ptr<OutputStream> stream);
    ~WaveOutDevice();
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    // Starts the audio thread; reports go through `notifier` from then on. false when no
    // thread can be made.
    bool Start(const WaveNotifier& notifier);

    unsigned deviceId() const { return deviceId_; }
    const PcmFormat& format() const { return format_; }
    const WaveNotifier& notifier() const { return notifier_; }
    // Where the mixer scales the frames and measures their peaks; nullptr without a mixer.
    MixerTap* mixerTap() const { return tap_.get(); }

    MMRESULT Write(WAVEHDR* header);  // the header is prepared and not queued
    MMRESULT Pause();
    MMRESULT Restart();
    MMRESULT Reset();
    uint64_t PlayedFrames();
    // WAVERR_STILLPLAYING while buffers are queued; MMSYSERR_HANDLEBUSY on the audio
    // thread (from a callback). Stops the thread; the caller reports the close.
    MMRESULT Close();
    // Stops the thread whatever is queued, without reports (the process is ending).
    void Shutdown();

private:
    struct Queued {
        WAVEHDR* header;
        uint64_t frames;
    };

    void Run();
    void Service();
    std::optional<unsigned> NextWaitMs();
    void Fill();
    uint64_t UpdatePlayed();
    void Collect(std::vector<WAVEHDR*>& done);
    void CopyOut(uint64_t fromFrame, uint8_t* out, uint64_t frames) const;
    void StopThread();
    void CloseStream();

    const unsigned deviceId_;
    const PcmFormat format_;
    WaveNotifier notifier_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::recursive_mutex notifyLock_;
    std::unique_ptr<OutputStream> stream_;
    std::deque<Queued> queue_;
    uint64_t queueStart_ = 0;   // frame where the first queued buffer starts
    uint64_t queueFrames_ = 0;  // frames of all queued buffers
    uint64_t written_ = 0;      // frames given to the stream
    uint64_t played_ = 0;       // frames heard
    bool paused_ = false;
    bool failed_ = false;  // the stream broke: queued buffers come back, writes are refused
    bool dirty_ = false;   // something changed that the thread should look at
    bool quit_ = false;
    std::vector<uint8_t> staging_;
    std::unique_ptr<MixerTap> tap_;
    std::thread thread_;
};

}  // namespace zq::mm
