// The waveaudio device's commands: time formats, status items, and play, seek, stop,
// pause and resume on its player.
//
// Positions are kept in sample frames. A time in milliseconds or bytes becomes the first
// frame at or after it, and a frame the time it lies in, so a time read back converts to
// the frame it came from, and the length converts to a frame within the file.
#include <sys/stat.h>

#include <atomic>

#include "kernel/dospath.h"
#include "mmsystem/mci_device.h"
#include "mmsystem/mci_wave_device.h"
#include "mmsystem/mci_wave_file.h"
#include "mmsystem/mci_wave_player.h"

namespace zq::mm {
namespace {

using u128 = unsigned __int128;

class WaveAudioDevice final : public MciDevice {
public:
    WaveAudioDevice(MCIDEVICEID id, std::unique_ptr<WaveFile> file)
        : id_(id), file_(std::move(file)), player_(*file_, id) {}

    MCIERROR Command(UINT message, DWORD flags, DWORD_PTR parms) override;
    void Close() override { player_.Stop(); }

private:
    // Time units per second of the current format.
    uint64_t UnitsPerSecond() const {
        switch (timeFormat_.load()) {
        case MCI_FORMAT_SAMPLES:
            return file_->Rate();
        case MCI_FORMAT_BYTES:
            return file_->Stored().avgBytesPerSec;
        default:
            return 1000;
        }
    }
    DWORD FromFrames(uint64_t frames) const {
        u128 t = u128(frames) * UnitsPerSecond() / file_->Rate();
        return t > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(t);
    }
    uint64_t ToFrames(DWORD time) const {
        const uint64_t units = UnitsPerSecond();
        return static_cast<uint64_t>((u128(time) * file_->Rate() + units - 1) / units);
    }
    // A time of the current format that lies within the file: its frame.
    bool InRange(DWORD time, uint64_t& frame) const {
        if (time > FromFrames(file_->Frames())) return false;
        frame = std::min(ToFrames(time), file_->Frames());
        return true;
    }

    MCIERROR Play(DWORD flags, const MCI_PLAY_PARMS* p);
    MCIERROR Seek(DWORD flags, const MCI_SEEK_PARMS* p);
    MCIERROR Set(DWORD flags, const MCI_SET_PARMS* p);
    MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p);

    const MCIDEVICEID id_;
    std::unique_ptr<WaveFile> file_;
    WavePlayer player_;
    std::atomic<DWORD> timeFormat_{MCI_FORMAT_MILLISECONDS};
};

MCIERROR WaveAudioDevice::Command(UINT message, DWORD flags, DWORD_PTR parms) {
    const bool needsBlock = (flags & (MCI_NOTIFY | MCI_FROM | MCI_TO)) != 0 || message == MCI_STATUS || message == MCI_SET;
    if (needsBlock && parms == 0) return MCIERR_NULL_PARAMETER_BLOCK;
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
        player_.Stop();
        break;
    case MCI_PAUSE:
    case MCI_RESUME:
        if (notify) player_.SupersedeNotify();
        message == MCI_PAUSE ? player_.Pause() : player_.Resume();
        break;
    case MCI_SET:
        err = Set(flags, reinterpret_cast<const MCI_SET_PARMS*>(parms));
        if (!err && notify) player_.SupersedeNotify();
        break;
    case MCI_STATUS:
        err = Status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(parms));
        if (!err && notify) player_.SupersedeNotify();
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
    if (!err) PostMciNotify(notify, MCI_NOTIFY_SUCCESSFUL, id_);
    return err;
}

MCIERROR WaveAudioDevice::Play(DWORD flags, const MCI_PLAY_PARMS* p) {
    uint64_t from = player_.Position();
    uint64_t to = file_->Frames();
    if ((flags & MCI_FROM) && !InRange(p->dwFrom, from)) return MCIERR_OUTOFRANGE;
    if ((flags & MCI_TO) && !InRange(p->dwTo, to)) return MCIERR_OUTOFRANGE;
    if (from > to) return MCIERR_OUTOFRANGE;
    return player_.Play(from, to, MciCallbackWindow(flags, reinterpret_cast<DWORD_PTR>(p)), (flags & MCI_WAIT) != 0);
}

MCIERROR WaveAudioDevice::Seek(DWORD flags, const MCI_SEEK_PARMS* p) {
    const DWORD where = flags & (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END);
    if (where == 0) return MCIERR_MISSING_PARAMETER;
    if (where != MCI_TO && where != MCI_SEEK_TO_START && where != MCI_SEEK_TO_END) return MCIERR_FLAGS_NOT_COMPATIBLE;
    uint64_t frame = where == MCI_SEEK_TO_END ? file_->Frames() : 0;
    if (where == MCI_TO) {
        if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
        if (!InRange(p->dwTo, frame)) return MCIERR_OUTOFRANGE;
    }
    player_.Seek(frame);
    return 0;
}

MCIERROR WaveAudioDevice::Set(DWORD flags, const MCI_SET_PARMS* p) {
    const DWORD unsupported = MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED | MCI_SET_AUDIO | MCI_SET_VIDEO | MCI_SET_ON |
                              MCI_SET_OFF | 0xFFFF0000u;
    if (flags & unsupported) return MCIERR_UNSUPPORTED_FUNCTION;
    if (!(flags & MCI_SET_TIME_FORMAT)) return MCIERR_MISSING_PARAMETER;
    const DWORD format = p->dwTimeFormat;
    if (format != MCI_FORMAT_MILLISECONDS && format != MCI_FORMAT_SAMPLES && format != MCI_FORMAT_BYTES)
        return MCIERR_BAD_TIME_FORMAT;
    timeFormat_ = format;
    return 0;
}

MCIERROR WaveAudioDevice::Status(DWORD flags, MCI_STATUS_PARMS* p) {
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    if ((flags & MCI_TRACK) && p->dwTrack != 1) return MCIERR_OUTOFRANGE;
    const StoredWaveFormat& s = file_->Stored();
    DWORD value = 0;
    switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
        value = FromFrames(file_->Frames());
        break;
    case MCI_STATUS_POSITION:
        value = (flags & MCI_STATUS_START) ? 0 : FromFrames(player_.Position());
        break;
    case MCI_STATUS_NUMBER_OF_TRACKS:
    case MCI_STATUS_CURRENT_TRACK:
        value = 1;
        break;
    case MCI_STATUS_MODE:
        switch (player_.CurrentMode()) {
        case WavePlayer::Mode::Playing:
            value = MCI_MODE_PLAY;
            break;
        case WavePlayer::Mode::Paused:
            value = MCI_MODE_PAUSE;
            break;
        default:
            value = MCI_MODE_STOP;
        }
        break;
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
        value = TRUE;
        break;
    case MCI_STATUS_TIME_FORMAT:
        value = timeFormat_;
        break;
    case MCI_WAVE_STATUS_FORMATTAG:
        value = s.formatTag;
        break;
    case MCI_WAVE_STATUS_CHANNELS:
        value = s.channels;
        break;
    case MCI_WAVE_STATUS_SAMPLESPERSEC:
        value = s.samplesPerSec;
        break;
    case MCI_WAVE_STATUS_AVGBYTESPERSEC:
        value = s.avgBytesPerSec;
        break;
    case MCI_WAVE_STATUS_BLOCKALIGN:
        value = s.blockAlign;
        break;
    case MCI_WAVE_STATUS_BITSPERSAMPLE:
        value = s.bitsPerSample;
        break;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    p->dwReturn = value;
    return 0;
}

}  // namespace

std::unique_ptr<MciDevice> OpenWaveAudioDevice(const MciOpenRequest& request, MCIERROR& error) {
    // A DOS path, as programs give it; a name starting with "/" that exists as a native
    // file is taken as it is (as sndPlaySound does), for scripts and users.
    std::string native;
    struct stat st;
    if (request.element[0] == '/' && stat(request.element.c_str(), &st) == 0) {
        native = request.element;
    } else if (!kernel::DosToNative(request.element, native)) {
        error = MCIERR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::unique_ptr<WaveFile> file;
    error = WaveFile::Open(native, file);
    if (error) return nullptr;
    return std::make_unique<WaveAudioDevice>(request.id, std::move(file));
}

}  // namespace zq::mm
