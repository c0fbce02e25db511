// An open wave input device: the program's queue of empty buffers, and the audio thread
// that fills them from the backend's stream while recording and returns each when full.
// The position is what has been recorded into the program's buffers since the open or
// the last reset: waveInStop and waveInGetPosition first take in what the stream holds,
// so the position always equals the bytes delivered. Locks as in wave_out_device.h.
// Through the wave mapper the stream hands out encoded units (wave_mapper_stream.h): the
// buffers take whole units, a stop or reset first flushes the last partial one, and the
// position counts the PCM frames the delivered units hold and the bytes delivered.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mmsystem/audio_format.h"
#include "mmsystem/audio_stream.h"
#include "mmsystem/wave_notify.h"

namespace zq::mm {

class MappedInputStream;

class WaveInDevice {
public:
    WaveInDevice(unsigned deviceId, const PcmFormat& format, std::unique_ptr<InputStream> stream);
    // Recording through the wave mapper; `format` is the PCM the device records.
    WaveInDevice(unsigned deviceId, const PcmFormat& format, std::unique_ptr<MappedInputStream> stream);
    ~WaveInDevice();
    WaveInDevice(const WaveInDevice&) = delete;
    WaveInDevice& operator=(const WaveInDevice&) = delete;

    bool Start(const WaveNotifier& notifier);  // as WaveOutDevice::Start

    unsigned deviceId() const { return deviceId_; }
    const PcmFormat& format() const { return format_; }
    const WaveNotifier& notifier() const { return notifier_; }

    MMRESULT AddBuffer(WAVEHDR* header);  // the header is prepared and not queued
    MMRESULT StartRecording();
    MMRESULT StopRecording();  // returns a partly filled buffer
    MMRESULT Reset();          // returns every buffer, position back to 0
    struct Position {
        uint64_t frames;  // PCM frames
        uint64_t bytes;   // bytes of the program's format
    };
    Position Recorded();
    MMRESULT Close();  // WAVERR_STILLPLAYING while buffers are queued
    void Shutdown();

private:
    void Run();
    // Takes in what the stream holds (lock_ held), returning full buffers in `done`.
    void Pull(std::vector<WAVEHDR*>& done);
    // Takes in the rest of what the stream holds and stops it (lock_ held).
    void EndCapture(std::vector<WAVEHDR*>& done);
    void Finish(WAVEHDR* h, std::vector<WAVEHDR*>& done);
    void Deliver(const std::vector<WAVEHDR*>& done);
    void StopThread();
    void CloseStream();

    const unsigned deviceId_;
    const PcmFormat format_;
    MappedInputStream* mapped_ = nullptr;  // stream_ when recording through the mapper
    const unsigned unitBytes_;             // what the buffers take whole: a frame or a unit
    WaveNotifier notifier_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::recursive_mutex notifyLock_;
    std::unique_ptr<InputStream> stream_;
    std::deque<WAVEHDR*> queue_;
    uint64_t recorded_ = 0;        // frames (units) delivered into buffers
    uint64_t recordedFrames_ = 0;  // PCM frames they hold
    bool recording_ = false;
    bool failed_ = false;
    bool quit_ = false;
    std::vector<uint8_t> scratch_;  // captured frames with no buffer to take them
    std::thread thread_;
};

}  // namespace zq::mm
