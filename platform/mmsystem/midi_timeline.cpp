// A play of a song on a port's clock.
#include "mmsystem/midi_timeline.h"

#include <algorithm>

#include "mmsystem/midi_chase.h"

namespace zq::mm {

void SongTimeline::Bind(uint64_t startUs, uint64_t endUs) {
    std::vector<size_t> chase;
    ChaseEvents(*song_, song_->FirstEventAtOrAfter(startUs), chase);
    std::lock_guard lock(mutex_);
    bound_ = true;
    startUs_ = startUs;
    endUs_ = std::max(startUs, endUs);
    next_ = song_->FirstEventAtOrAfter(startUs);
    endIndex_ = endUs >= song_->lengthUs ? song_->events.size() : song_->FirstEventAtOrAfter(endUs);
    endIndex_ = std::max(endIndex_, next_);
    origin_.reset();
    defaults_.clear();
    AppendChannelDefaults(defaults_);
    chase_ = std::move(chase);
}

void SongTimeline::Unbind() {
    std::lock_guard lock(mutex_);
    bound_ = false;
}

uint64_t SongTimeline::PositionUs(uint64_t heardUs) {
    std::lock_guard lock(mutex_);
    if (!origin_ || heardUs <= *origin_) return startUs_;
    return std::min(endUs_, startUs_ + (heardUs - *origin_));
}

bool SongTimeline::EndHeard(uint64_t heardUs, uint64_t& remainingUs) {
    std::lock_guard lock(mutex_);
    if (!origin_) {
        remainingUs = 5000;
        return false;
    }
    const uint64_t end = *origin_ + (endUs_ - startUs_);
    if (heardUs >= end && next_ >= endIndex_) return true;
    remainingUs = heardUs < end ? end - heardUs : 1000;
    return false;
}

void SongTimeline::Emit(const MidiEvent& e, uint64_t atUs, MidiEventSink& sink) const {
    if (e.IsSysex())
        sink.Long(atUs, song_->sysex.data() + e.sysexOffset, e.sysexLength);
    else
        sink.Short(atUs, e.message);
}

void SongTimeline::Pull(uint64_t fromUs, uint64_t untilUs, MidiEventSink& sink) {
    std::lock_guard lock(mutex_);
    if (!bound_) return;
    if (!origin_) {
        origin_ = fromUs;
        for (uint32_t m : defaults_) sink.Short(fromUs, m);
        for (size_t i : chase_) Emit(song_->events[i], fromUs, sink);
    }
    for (; next_ < endIndex_; ++next_) {
        const MidiEvent& e = song_->events[next_];
        const uint64_t at = *origin_ + (e.timeUs - startUs_);
        if (at >= untilUs) break;
        Emit(e, at, sink);
    }
}

uint64_t SongTimeline::NextDueUs() {
    std::lock_guard lock(mutex_);
    if (!bound_) return UINT64_MAX;
    if (!origin_) return 0;
    if (next_ >= endIndex_) return UINT64_MAX;
    return *origin_ + (song_->events[next_].timeUs - startUs_);
}

}  // namespace zq::mm
