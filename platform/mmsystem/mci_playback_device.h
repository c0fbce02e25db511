// What the playback devices (waveaudio and sequencer) answer alike, over a player that
// keeps positions in the device's own unit (sample frames, microseconds): the parameter
// block rule, play from/to, seek, stop, pause and resume, the notification of a command
// that ends at once (a later one that does not cut a play short supersedes the play's),
// and the commands no playback device has.
//
// A device derives from MciPlaybackDevice<Itself> and gives:
//   Player& player();                              its player (Play, Stop, Seek, Pause,
//                                                  Resume, SupersedeNotify, Position)
//   MCIDEVICEID id() const;
//   uint64_t End() const;                          the length as a position
//   bool InRange(DWORD time, uint64_t& at) const;  a time of the current format within
//                                                  the media: its position
//   DWORD TimeOf(uint64_t position) const;         a position in the current time format
//   DWORD TimeFormat() const;
//   MCIERROR Set(DWORD flags, DWORD_PTR parms);    MCI_SET, and the status items of its own
//   MCIERROR StatusItem(DWORD item, DWORD& value); (MCIERR_UNSUPPORTED_FUNCTION for others)
#pragma once

#include <type_traits>

#include "mmsystem/mci_device.h"

namespace zq::mm {

// MCI_STATUS_MODE of a player's mode.
template <class Mode>
DWORD MciModeOf(Mode mode) {
    switch (mode) {
    case Mode::Playing: return MCI_MODE_PLAY;
    case Mode::Paused: return MCI_MODE_PAUSE;
    default: return MCI_MODE_STOP;
    }
}

template <class Device>
class MciPlaybackDevice : public MciDevice {
public:
    MCIERROR Command(UINT message, DWORD flags, DWORD_PTR parms) override;
    void Close() override { self().player().Stop(); }

private:
    Device& self() { return static_cast<Device&>(*this); }
    MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS* p);
    MCIERROR Seek(DWORD flags, const MCI_SEEK_PARMS* p);
    MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p);
};

template <class Device>
MCIERROR MciPlaybackDevice<Device>::Command(UINT message, DWORD flags, DWORD_PTR parms) {
    const bool needsBlock = (flags & (MCI_NOTIFY | MCI_FROM | MCI_TO)) != 0 || message == MCI_STATUS || message == MCI_SET;
    if (needsBlock && parms == 0) return MCIERR_NULL_PARAMETER_BLOCK;
    auto& player = self().player();
    const HWND notify = MciCallbackWindow(flags, parms);
    MCIERROR err = 0;
    switch (message) {
    case MCI_PLAY:
        // The play's own notification comes when it ends.
        return Play(flags, reinterpret_cast<const MCI_PLAY_PARMS*>(parms));
    case MCI_SEEK:
        err = Seek(flags, reinterpret_cast<const MCI_SEEK_PARMS*>(parms));
        break;
    case MCI_STOP:
        player.Stop();
        break;
    case MCI_PAUSE:
        if (notify) player.SupersedeNotify();
        player.Pause();
        break;
    case MCI_RESUME:
        if (notify) player.SupersedeNotify();
        if constexpr (std::is_same_v<decltype(player.Resume()), void>)
            player.Resume();
        else
            err = player.Resume();
        break;
    case MCI_SET:
    case MCI_STATUS:
        err = message == MCI_SET ? self().Set(flags, parms) : Status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(parms));
        if (!err && notify) player.SupersedeNotify();
        break;
    case MCI_RECORD:
    case MCI_SAVE:
    case MCI_CUE:
    case MCI_DELETE:
    case MCI_INFO:
    case MCI_GETDEVCAPS:
    case MCI_CUT:
    case MCI_COPY:
    case MCI_PASTE:
    case MCI_LOAD:
        return MCIERR_UNSUPPORTED_FUNCTION;
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    if (!err) PostMciNotify(notify, MCI_NOTIFY_SUCCESSFUL, self().id());
    return err;
}

template <class Device>
MCIERROR MciPlaybackDevice<Device>::Play(DWORD flags, const MCI_PLAY_PARMS* p) {
    Device& d = self();
    uint64_t from = d.player().Position();
    uint64_t to = d.End();
    if ((flags & MCI_FROM) && !d.InRange(p->dwFrom, from)) return MCIERR_OUTOFRANGE;
    if ((flags & MCI_TO) && !d.InRange(p->dwTo, to)) return MCIERR_OUTOFRANGE;
    if (from > to) return MCIERR_OUTOFRANGE;
    return d.player().Play(from, to, MciCallbackWindow(flags, reinterpret_cast<DWORD_PTR>(p)), (flags & MCI_WAIT) != 0);
}

template <class Device>
MCIERROR MciPlaybackDevice<Device>::Seek(DWORD flags, const MCI_SEEK_PARMS* p) {
    const DWORD where = flags & (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END);
    if (where == 0) return MCIERR_MISSING_PARAMETER;
    if (where != MCI_TO && where != MCI_SEEK_TO_START && where != MCI_SEEK_TO_END) return MCIERR_FLAGS_NOT_COMPATIBLE;
    Device& d = self();
    uint64_t at = where == MCI_SEEK_TO_END ? d.End() : 0;
    if (where == MCI_TO) {
        if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
        if (!d.InRange(p->dwTo, at)) return MCIERR_OUTOFRANGE;
    }
    d.player().Seek(at);
    return 0;
}

// The status items every playback device has (one track, always ready), then the device's.
template <class Device>
MCIERROR MciPlaybackDevice<Device>::Status(DWORD flags, MCI_STATUS_PARMS* p) {
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    if ((flags & MCI_TRACK) && p->dwTrack != 1) return MCIERR_OUTOFRANGE;
    Device& d = self();
    DWORD value = 0;
    switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
        value = d.TimeOf(d.End());
        break;
    case MCI_STATUS_POSITION:
        value = (flags & MCI_STATUS_START) ? 0 : d.TimeOf(d.player().Position());
        break;
    case MCI_STATUS_NUMBER_OF_TRACKS:
    case MCI_STATUS_CURRENT_TRACK:
        value = 1;
        break;
    case MCI_STATUS_MODE:
        value = MciModeOf(d.player().CurrentMode());
        break;
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
        value = TRUE;
        break;
    case MCI_STATUS_TIME_FORMAT:
        value = d.TimeFormat();
        break;
    default:
        if (MCIERROR err = d.StatusItem(p->dwItem, value)) return err;
    }
    p->dwReturn = value;
    return 0;
}

}  // namespace zq::mm
