// The sequencer's transport and its end-of-play thread. Lock order: the sequencer's
// lock, then a port's, then the timeline's (a port calls the timeline under its own lock).
#include "mmsystem/midi_sequencer.h"

#include <algorithm>
#include <chrono>

#include "mmsystem/mci_device.h"
#include "mmsystem/mci_table.h"
#include "mmsystem/midi_clock_port.h"
#include "mmsystem/midi_devices.h"

namespace zq::mm {

MidiSequencer::MidiSequencer(std::shared_ptr<const MidiSong> song, MCIDEVICEID id)
    : song_(std::move(song)), id_(id), timeline_(std::make_shared<SongTimeline>(song_)) {}

MidiSequencer::~MidiSequencer() {
    {
        std::lock_guard lock(mutex_);
        if (mode_ != Mode::Stopped) FinishLocked(MCI_NOTIFY_ABORTED, PositionLocked(), true);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

MCIERROR MidiSequencer::OpenPortLocked(UINT number, std::unique_ptr<MidiPort>& port) {
    if (number == MCI_SEQ_NONE) {
        port = OpenSilentPort();
        return 0;
    }
    const bool mapper = number == MCI_SEQ_MAPPER;
    switch (OpenMidiOutDevice(mapper ? MIDI_MAPPER : number, port)) {
    case MMSYSERR_NOERROR:
        InstallMciExitHook();  // after the port's own hooks, so that the device stops first
        return 0;
    case MMSYSERR_ALLOCATED:
        return MCIERR_SEQ_PORT_INUSE;
    case MMSYSERR_BADDEVICEID:
        return MCIERR_SEQ_PORT_NONEXISTENT;
    case MIDIERR_NODEVICE:
        return mapper ? MCIERR_SEQ_PORT_MAPNODEVICE : MCIERR_SEQ_PORT_NONEXISTENT;
    default:
        return MCIERR_SEQ_PORT_MISCERROR;
    }
}

MCIERROR MidiSequencer::SetPort(UINT number) {
    if (number != MCI_SEQ_MAPPER && number != MCI_SEQ_NONE && number >= RefreshMidiOutDevices())
        return MCIERR_SEQ_PORT_NONEXISTENT;
    std::lock_guard lock(mutex_);
    if (number == portNumber_) return 0;
    if (mode_ == Mode::Stopped) {
        portNumber_ = number;  // opened by the next play
        return 0;
    }
    std::unique_ptr<MidiPort> fresh;
    if (MCIERROR err = OpenPortLocked(number, fresh)) return err;
    const uint64_t at = PositionLocked();
    DetachLocked(true);
    port_ = std::move(fresh);  // the old port closes here
    portNumber_ = number;
    if (mode_ == Mode::Playing)
        StartLocked(at);
    else
        position_ = at;
    return 0;
}

UINT MidiSequencer::Port() {
    std::lock_guard lock(mutex_);
    return portNumber_;
}

MCIERROR MidiSequencer::Play(uint64_t fromUs, uint64_t toUs, HWND notify, bool wait) {
    std::unique_lock lock(mutex_);
    // A play in progress is cut short; its port plays this one.
    if (mode_ != Mode::Stopped) {
        DetachLocked(true);
        mode_ = Mode::Stopped;
        ++generation_;
        PostPendingLocked(MCI_NOTIFY_ABORTED);
        changed_.notify_all();
    }
    toUs = std::min(toUs, song_->lengthUs);
    fromUs = std::min(fromUs, toUs);
    position_ = fromUs;
    if (fromUs >= toUs) {
        port_.reset();
        PostMciNotify(notify, MCI_NOTIFY_SUCCESSFUL, id_);
        return 0;
    }
    if (!port_)
        if (MCIERROR err = OpenPortLocked(portNumber_, port_)) return err;
    endUs_ = toUs;
    StartLocked(fromUs);
    mode_ = Mode::Playing;
    notify_ = notify;
    const uint64_t mine = ++generation_;
    if (!thread_.joinable()) thread_ = std::thread(&MidiSequencer::Run, this);
    changed_.notify_all();
    if (wait) changed_.wait(lock, [&] { return mode_ != Mode::Playing || generation_ != mine; });
    return 0;
}

void MidiSequencer::Stop() {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Stopped) return;
    FinishLocked(MCI_NOTIFY_ABORTED, PositionLocked(), true);
}

void MidiSequencer::Seek(uint64_t us) {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Stopped) FinishLocked(MCI_NOTIFY_ABORTED, PositionLocked(), true);
    position_ = std::min(us, song_->lengthUs);
}

void MidiSequencer::Pause() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Playing) return;
    position_ = PositionLocked();
    DetachLocked(true);
    mode_ = Mode::Paused;
    changed_.notify_all();
}

MCIERROR MidiSequencer::Resume() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Paused) return 0;
    StartLocked(position_);
    mode_ = Mode::Playing;
    changed_.notify_all();
    return 0;
}

void MidiSequencer::SupersedeNotify() {
    std::lock_guard lock(mutex_);
    PostPendingLocked(MCI_NOTIFY_SUPERSEDED);
}

uint64_t MidiSequencer::Position() {
    std::lock_guard lock(mutex_);
    return PositionLocked();
}

MidiSequencer::Mode MidiSequencer::CurrentMode() {
    std::lock_guard lock(mutex_);
    return mode_;
}

uint64_t MidiSequencer::PositionLocked() {
    if (mode_ != Mode::Playing || !port_) return position_;
    return timeline_->PositionUs(port_->HeardUs());
}

void MidiSequencer::DetachLocked(bool silence) {
    timeline_->Unbind();
    if (!port_) return;
    port_->SetTimeline(nullptr);
    if (silence) port_->Silence();
}

void MidiSequencer::StartLocked(uint64_t fromUs) {
    timeline_->Bind(fromUs, endUs_);
    port_->SetTimeline(timeline_);
}

// Ends the play: the port is let go (silenced first when the play was cut short; at its
// end the song's own note-offs have played and the last notes fade), the waiters woken.
void MidiSequencer::FinishLocked(WORD notifyFlag, uint64_t positionUs, bool silence) {
    DetachLocked(silence);
    port_.reset();
    position_ = positionUs;
    mode_ = Mode::Stopped;
    ++generation_;
    PostPendingLocked(notifyFlag);
    changed_.notify_all();
}

void MidiSequencer::PostPendingLocked(WORD flag) {
    PostMciNotify(notify_, flag, id_);
    notify_ = HWND();
}

void MidiSequencer::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (mode_ != Mode::Playing || !port_) {
            changed_.wait(lock);
            continue;
        }
        uint64_t remaining = 0;
        if (timeline_->EndHeard(port_->HeardUs(), remaining)) {
            FinishLocked(MCI_NOTIFY_SUCCESSFUL, endUs_, false);
            continue;
        }
        const uint64_t wait = std::clamp<uint64_t>(remaining + 500, 1000, 3600ull * 1000000);
        changed_.wait_for(lock, std::chrono::microseconds(wait));
    }
}

}  // namespace zq::mm
