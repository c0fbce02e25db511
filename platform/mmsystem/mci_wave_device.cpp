// The waveaudio device: its time formats and status items; play, seek, stop, pause and
// resume on its player are the playback devices' (mci_playback_device.h).
//
// Positions are kept in sample frames. A time in milliseconds or bytes becomes the first
// frame at or after it, and a frame the time it lies in, so a time read back converts to
// the frame it came from, and the length converts to a frame within the file.
#include <atomic>

#include "mmsystem/mci_playback_device.h"
#include "mmsystem/mci_wave_device.h"
#include "mmsystem/mci_wave_file.h"
#include "mmsystem/mci_wave_player.h"

namespace zq::mm {
namespace {

using u128 = unsigned __int128;

class WaveAudioDevice final : public MciPlaybackDevice<WaveAudioDevice> {
public:
    WaveAudioDevice(MCIDEVICEID id, std::unique_ptr<WaveFile> file)
        : id_(id), file_(std::move(file)), player_(*file_, id) {}

    // What the playback commands (mci_playback_device.h) ask of the device.
    WavePlayer& player() { return player_; }
    MCIDEVICEID id() const { return id_; }
    uint64_t End() const { return file_->Frames(); }
    // A time of the current format that lies within the file: its frame.
    bool InRange(DWORD time, uint64_t& frame) const {
        if (time > FromFrames(file_->Frames())) return false;
        frame = std::min(ToFrames(time), file_->Frames());
        return true;
    }
    DWORD TimeOf(uint64_t frame) const { return FromFrames(frame); }
    DWORD TimeFormat() const { return timeFormat_; }
    MCIERROR Set(DWORD flags, DWORD_PTR parms);
    MCIERROR StatusItem(DWORD item, DWORD& value);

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

    const MCIDEVICEID id_;
    std::unique_ptr<WaveFile> file_;
    WavePlayer player_;
    std::atomic<DWORD> timeFormat_{MCI_FORMAT_MILLISECONDS};
};

MCIERROR WaveAudioDevice::Set(DWORD flags, DWORD_PTR parms) {
    const auto* p = reinterpret_cast<const MCI_SET_PARMS*>(parms);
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

MCIERROR WaveAudioDevice::StatusItem(DWORD item, DWORD& value) {
    const StoredWaveFormat& s = file_->Stored();
    switch (item) {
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
    return 0;
}

}  // namespace

std::unique_ptr<MciDevice> OpenWaveAudioDevice(const MciOpenRequest& request, MCIERROR& error) {
    std::string native;
    if (!MciElementPath(request.element, native)) {
        error = MCIERR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::unique_ptr<WaveFile> file;
    error = WaveFile::Open(native, file);
    if (error) return nullptr;
    return std::make_unique<WaveAudioDevice>(request.id, std::move(file));
}

}  // namespace zq::mm
