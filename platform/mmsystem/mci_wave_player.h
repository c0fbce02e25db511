// Playback for one waveaudio device. The program's thread starts, stops and queries it;
// a thread of the player's own decodes the next blocks into the sink as the sink frees
// them, notices the end and posts the notification, so playback goes on without the
// program's message loop and a play with MCI_WAIT only waits on the player.
//
// The position is what the sink has played (not what was decoded): the frame the play
// started at plus the sink's played frames, up to the play's end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mmsystem/mci_wave_file.h"
#include "mmsystem/mci_wave_rate.h"
#include "mmsystem/mci_wave_sink.h"

namespace zq::mm {

class WavePlayer {
public:
    enum class Mode { Stopped, Playing, Paused };

    WavePlayer(WaveFile& file, MCIDEVICEID id);
    ~WavePlayer();  // stops (aborting a pending notification) and ends the thread
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Plays frames [from, to) (from <= to <= the file's frames); the position ends at `to`.
    // A play in progress is interrupted (its notification aborted). `notify` is told
    // when this play ends (NULL: nobody); with `wait` the call returns only then.
    MCIERROR Play(uint64_t from, uint64_t to, HWND notify, bool wait);
    // Stops where the sound is; a pending notification is aborted.
    void Stop();
    // Stops and moves the position to `frame`.
    void Seek(uint64_t frame);
    void Pause();
    void Resume();
    // A later command asked to be notified: the pending notification is superseded.
    void SupersedeNotify();

    uint64_t Position();
    Mode CurrentMode();

private:
    void Run();
    uint64_t PlayedPositionLocked();
    void StopLocked(WORD notifyFlag);
    MCIERROR FillLocked();
    bool ReapLocked();
    void FinishLocked(WORD notifyFlag, uint64_t position);
    void PostPendingLocked(WORD flag);

    WaveFile& file_;
    const MCIDEVICEID id_;
    const RateChange rate_;     // from the file's rate to one the output takes
    const size_t blockFrames_;  // file frames in a block

    std::mutex mutex_;
    std::condition_variable changed_;  // wakes the thread and the waiters of MCI_WAIT
    std::thread thread_;
    bool quit_ = false;

    std::unique_ptr<WaveSink> sink_;
    Mode mode_ = Mode::Stopped;
    uint64_t position_ = 0;     // while stopped
    uint64_t start_ = 0;        // the play in progress: its first frame,
    uint64_t end_ = 0;          //   its end (moved in when the file ends early),
    uint64_t decoded_ = 0;      //   the next frame to decode,
    uint64_t playedBase_ = 0;   //   and the sink's played count when it began
    uint64_t generation_ = 0;   // counts plays and stops, for the waiters

    struct Block {
        std::vector<int16_t> samples;
        uint64_t end = 0;       // the frame after its last
        bool queued = false;
    };
    Block blocks_[kWaveSinkBlocks];
    size_t nextBlock_ = 0;      // blocks are written in turn, so this is also the oldest
    std::vector<int16_t> scratch_;  // a block's file frames, when the rate changes
    HWND notify_{};
};

}  // namespace zq::mm
