// The "sequencer" MCI device: plays a Standard MIDI File (or an RMID file) through the
// MIDI Mapper, an ALSA sequencer port or no port, with the time formats milliseconds
// (the default) and song pointer (sixteenth notes, for files timed in beats).
//
// Times in milliseconds are the song's microseconds divided by 1000, rounded down, and a
// time asked for is its first microsecond, so the length reads back as the song's end.
#include "mmsystem/mci_seq_device.h"

#include <atomic>

#include "mmsystem/mci_playback_device.h"
#include "mmsystem/midi_sequencer.h"

namespace zq::mm {
namespace {

class SequencerDevice final : public MciPlaybackDevice<SequencerDevice> {
public:
    SequencerDevice(MCIDEVICEID id, std::shared_ptr<const MidiSong> song)
        : id_(id), song_(song), sequencer_(std::move(song), id) {}

    // What the playback commands (mci_playback_device.h) ask of the device; positions are
    // the song's microseconds.
    MidiSequencer& player() { return sequencer_; }
    MCIDEVICEID id() const { return id_; }
    uint64_t End() const { return song_->lengthUs; }
    // A time of the current format within the song: its microsecond.
    bool InRange(DWORD time, uint64_t& us) const {
        if (time > FromUs(song_->lengthUs)) return false;
        us = std::min(ToUs(time), song_->lengthUs);
        return true;
    }
    DWORD TimeOf(uint64_t us) const { return FromUs(us); }
    DWORD TimeFormat() const { return timeFormat_; }
    MCIERROR Set(DWORD flags, DWORD_PTR parms);
    MCIERROR StatusItem(DWORD item, DWORD& value);

private:
    bool SongPointer() const { return timeFormat_ == MCI_SEQ_FORMAT_SONGPTR; }
    DWORD FromUs(uint64_t us) const {
        const uint64_t t = SongPointer() ? song_->UsToTick(us) * 4 / song_->ticksPerQuarter : us / 1000;
        return t > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(t);
    }
    uint64_t ToUs(DWORD time) const {
        if (!SongPointer()) return uint64_t(time) * 1000;
        return song_->TickToUs((uint64_t(time) * song_->ticksPerQuarter + 3) / 4);
    }
    DWORD DivisionType() const {
        switch (song_->divisionType) {
        case MidiDivisionType::Smpte24: return MCI_SEQ_DIV_SMPTE_24;
        case MidiDivisionType::Smpte25: return MCI_SEQ_DIV_SMPTE_25;
        case MidiDivisionType::Smpte30Drop: return MCI_SEQ_DIV_SMPTE_30DROP;
        case MidiDivisionType::Smpte30: return MCI_SEQ_DIV_SMPTE_30;
        default: return MCI_SEQ_DIV_PPQN;
        }
    }
    // Beats per minute where the song stands; frames per second for SMPTE timing.
    DWORD Tempo(uint64_t us) const {
        switch (song_->divisionType) {
        case MidiDivisionType::Ppqn: return (60000000u + song_->TempoAtUs(us) / 2) / song_->TempoAtUs(us);
        case MidiDivisionType::Smpte24: return 24;
        case MidiDivisionType::Smpte25: return 25;
        case MidiDivisionType::Smpte30Drop: return 29;
        default: return 30;
        }
    }

    const MCIDEVICEID id_;
    const std::shared_ptr<const MidiSong> song_;
    MidiSequencer sequencer_;
    std::atomic<DWORD> timeFormat_{MCI_FORMAT_MILLISECONDS};
};

MCIERROR SequencerDevice::Set(DWORD flags, DWORD_PTR parms) {
    const auto* p = reinterpret_cast<const MCI_SEQ_SET_PARMS*>(parms);
    const DWORD unsupported = MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED | MCI_SET_AUDIO | MCI_SET_VIDEO | MCI_SET_ON |
                              MCI_SET_OFF | MCI_SEQ_SET_TEMPO | MCI_SEQ_SET_SLAVE | MCI_SEQ_SET_MASTER |
                              MCI_SEQ_SET_OFFSET;
    if (flags & unsupported) return MCIERR_UNSUPPORTED_FUNCTION;
    if (!(flags & (MCI_SET_TIME_FORMAT | MCI_SEQ_SET_PORT))) return MCIERR_MISSING_PARAMETER;
    if (flags & MCI_SET_TIME_FORMAT) {
        const DWORD format = p->dwTimeFormat;
        if (format == MCI_SEQ_FORMAT_SONGPTR && song_->divisionType != MidiDivisionType::Ppqn)
            return MCIERR_SEQ_DIV_INCOMPATIBLE;
        if (format != MCI_FORMAT_MILLISECONDS && format != MCI_SEQ_FORMAT_SONGPTR) return MCIERR_BAD_TIME_FORMAT;
    }
    if (flags & MCI_SEQ_SET_PORT)
        if (MCIERROR err = sequencer_.SetPort(p->dwPort)) return err;
    if (flags & MCI_SET_TIME_FORMAT) timeFormat_ = p->dwTimeFormat;
    return 0;
}

MCIERROR SequencerDevice::StatusItem(DWORD item, DWORD& value) {
    switch (item) {
    case MCI_SEQ_STATUS_PORT:
        value = sequencer_.Port();
        break;
    case MCI_SEQ_STATUS_TEMPO:
        value = Tempo(sequencer_.Position());
        break;
    case MCI_SEQ_STATUS_DIVTYPE:
        value = DivisionType();
        break;
    case MCI_SEQ_STATUS_SLAVE:
        value = MCI_SEQ_FILE;
        break;
    case MCI_SEQ_STATUS_MASTER:
        value = MCI_SEQ_NONE;
        break;
    case MCI_SEQ_STATUS_OFFSET:
        value = 0;
        break;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    return 0;
}

}  // namespace

std::unique_ptr<MciDevice> OpenSequencerDevice(const MciOpenRequest& request, MCIERROR& error) {
    std::string native;
    if (!MciElementPath(request.element, native)) {
        error = MCIERR_FILE_NOT_FOUND;
        return nullptr;
    }
    auto song = std::make_shared<MidiSong>();
    error = LoadSmf(native, *song);
    if (error) return nullptr;
    return std::make_unique<SequencerDevice>(request.id, std::move(song));
}

}  // namespace zq::mm
