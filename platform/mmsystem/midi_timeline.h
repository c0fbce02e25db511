// One play of a song as a port plays it: from a start time to an end time of the song,
// tied to the port's clock at the first event the port asks for. Before the song's
// events it hands over the channel defaults and the chased state of the start (see
// midi_chase.h). Thread-safe: the port's thread pulls while the sequencer binds, unbinds
// and reads the position.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "mmsystem/midi_port.h"
#include "mmsystem/midi_smf.h"

namespace zq::mm {

class SongTimeline final : public MidiTimeline {
public:
    explicit SongTimeline(std::shared_ptr<const MidiSong> song) : song_(std::move(song)) {}

    // Plays [startUs, endUs] of the song (events at endUs only when it is the song's end).
    void Bind(uint64_t startUs, uint64_t endUs);
    // Nothing more is handed over.
    void Unbind();

    // The song's time heard at the port's `heardUs`, within [start, end].
    uint64_t PositionUs(uint64_t heardUs);
    // Whether the end has been heard; else how long until it should be (a short wait
    // before the port has started).
    bool EndHeard(uint64_t heardUs, uint64_t& remainingUs);

    void Pull(uint64_t fromUs, uint64_t untilUs, MidiEventSink& sink) override;
    uint64_t NextDueUs() override;

private:
    void Emit(const MidiEvent& e, uint64_t atUs, MidiEventSink& sink) const;

    const std::shared_ptr<const MidiSong> song_;
    std::mutex mutex_;
    bool bound_ = false;
    uint64_t startUs_ = 0, endUs_ = 0;
    size_t next_ = 0, endIndex_ = 0;
    std::optional<uint64_t> origin_;  // the port's time of startUs
    std::vector<uint32_t> defaults_;
    std::vector<size_t> chase_;
};

}  // namespace zq::mm
