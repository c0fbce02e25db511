// Time of a song: ticks to microseconds through the tempo map (quarter-note division) or
// the frame rate (SMPTE division), and back.
#include <algorithm>

#include "mmsystem/midi_smf.h"

namespace zq::mm {
namespace {

using u128 = unsigned __int128;

constexpr uint64_t kMaxUs = uint64_t(1) << 62;  // beyond any song that may be played

uint64_t Saturate(u128 v) { return v > kMaxUs ? kMaxUs : static_cast<uint64_t>(v); }

// Ticks per second of an SMPTE division as the fraction num / den.
void SmpteRate(const MidiSong& s, uint64_t& num, uint64_t& den) {
    den = 1;
    switch (s.divisionType) {
    case MidiDivisionType::Smpte24: num = 24; break;
    case MidiDivisionType::Smpte25: num = 25; break;
    case MidiDivisionType::Smpte30Drop: num = 30000, den = 1001; break;
    default: num = 30; break;
    }
    num *= s.ticksPerFrame;
}

// The tempo segment a tick lies in.
const MidiTempoChange& SegmentOfTick(const MidiSong& s, uint64_t tick) {
    auto it = std::upper_bound(s.tempo.begin(), s.tempo.end(), tick,
                               [](uint64_t t, const MidiTempoChange& c) { return t < c.tick; });
    return *(it - 1);
}

const MidiTempoChange& SegmentOfUs(const MidiSong& s, uint64_t us) {
    auto it = std::upper_bound(s.tempo.begin(), s.tempo.end(), us,
                               [](uint64_t t, const MidiTempoChange& c) { return t < c.timeUs; });
    return *(it - 1);
}

}  // namespace

uint64_t MidiSong::TickToUs(uint64_t tick) const {
    if (divisionType != MidiDivisionType::Ppqn) {
        uint64_t num = 0, den = 0;
        SmpteRate(*this, num, den);
        return Saturate(u128(tick) * 1000000u * den / num);
    }
    if (tempo.empty() || ticksPerQuarter == 0) return 0;
    const MidiTempoChange& seg = SegmentOfTick(*this, tick);
    return Saturate(u128(seg.timeUs) + u128(tick - seg.tick) * seg.usPerQuarter / ticksPerQuarter);
}

uint64_t MidiSong::UsToTick(uint64_t us) const {
    if (divisionType != MidiDivisionType::Ppqn) {
        uint64_t num = 0, den = 0;
        SmpteRate(*this, num, den);
        return Saturate(u128(us) * num / (u128(1000000u) * den));
    }
    if (tempo.empty()) return 0;
    const MidiTempoChange& seg = SegmentOfUs(*this, us);
    return Saturate(u128(seg.tick) + u128(us - seg.timeUs) * ticksPerQuarter / seg.usPerQuarter);
}

uint32_t MidiSong::TempoAtUs(uint64_t us) const {
    if (tempo.empty()) return 500000;
    return SegmentOfUs(*this, us).usPerQuarter;
}

size_t MidiSong::FirstEventAtOrAfter(uint64_t us) const {
    auto it = std::lower_bound(events.begin(), events.end(), us,
                               [](const MidiEvent& e, uint64_t t) { return e.timeUs < t; });
    return static_cast<size_t>(it - events.begin());
}

}  // namespace zq::mm
