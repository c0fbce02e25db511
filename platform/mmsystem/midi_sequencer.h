// Playback of one song for an MCI sequencer device: the port it plays to, the transport
// (play, stop, seek, pause, resume), the position and the notification of a play's end.
//
// The port is opened when a play starts and closed when it ends or stops, so another
// program may use it in between; a paused play keeps it. A play starts from any time with
// the channels in the state the song has there (midi_chase.h); stopping ends every note
// at once (the port's Silence); a play that reaches its end leaves its last notes to fade
// as the file ends them. Changing the port while playing moves the music to the new port
// at the position heard, with the old one silenced.
//
// A thread of the sequencer's own waits for the end of a play (by the port's clock) and
// posts the notification, so a play needs no message loop and MCI_WAIT waits on it alone.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "mmsystem/midi_port.h"
#include "mmsystem/midi_smf.h"
#include "mmsystem/midi_timeline.h"

namespace zq::mm {

class MidiSequencer {
public:
    enum class Mode { Stopped, Playing, Paused };

    MidiSequencer(std::shared_ptr<const MidiSong> song, MCIDEVICEID id);
    ~MidiSequencer();  // stops (a pending notification is aborted)
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // MCI_SEQ_MAPPER, MCI_SEQ_NONE or a MIDI output device number. MCIERR_SEQ_PORT_NONEXISTENT
    // for a number that names no device; while playing, also the error of opening the
    // new port, in which case the play goes on on the old one.
    MCIERROR SetPort(UINT port);
    UINT Port();

    // Plays [fromUs, toUs] (within the song). A play in progress is cut short (its
    // notification aborted). `notify` is told when this play ends; with `wait` the call
    // returns only then. MCIERR_SEQ_PORT_* when the port cannot be opened.
    MCIERROR Play(uint64_t fromUs, uint64_t toUs, HWND notify, bool wait);
    void Stop();
    void Seek(uint64_t us);
    void Pause();
    MCIERROR Resume();
    void SupersedeNotify();

    uint64_t Position();  // microseconds of the song
    Mode CurrentMode();

private:
    void Run();
    MCIERROR OpenPortLocked(UINT number, std::unique_ptr<MidiPort>& port);
    uint64_t PositionLocked();
    void DetachLocked(bool silence);  // the port stops playing the timeline
    void StartLocked(uint64_t fromUs);
    void FinishLocked(WORD notifyFlag, uint64_t positionUs, bool silence);
    void PostPendingLocked(WORD flag);

    const std::shared_ptr<const MidiSong> song_;
    const MCIDEVICEID id_;
    const std::shared_ptr<SongTimeline> timeline_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool quit_ = false;

    UINT portNumber_ = MCI_SEQ_MAPPER;
    std::unique_ptr<MidiPort> port_;  // open while playing or paused
    Mode mode_ = Mode::Stopped;
    uint64_t position_ = 0;  // while not playing
    uint64_t endUs_ = 0;     // of the play in progress
    uint64_t generation_ = 0;
    HWND notify_{};
};

}  // namespace zq::mm
