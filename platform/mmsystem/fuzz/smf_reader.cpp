// Fuzz target: MIDI files come from anywhere. Whatever the bytes, the reader either
// refuses them or gives a song whose events are in time order within its length, whose
// system-exclusive messages lie inside their buffer and whose tempo map runs forward;
// chasing and playing it through a timeline stay inside its events, and all of it ends.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "mmsystem/midi_chase.h"
#include "mmsystem/midi_smf.h"
#include "mmsystem/midi_timeline.h"

namespace {

using namespace zq::mm;

void Check(bool ok) {
    if (!ok) std::abort();
}

class CountingSink final : public MidiEventSink {
public:
    void Short(uint64_t atUs, uint32_t message) override {
        Check(atUs >= last_ && (message & 0x80));
        last_ = atUs;
        ++count;
    }
    void Long(uint64_t atUs, const uint8_t* data, size_t length) override {
        Check(atUs >= last_ && length >= 2 && data[0] == 0xF0 && data[length - 1] == 0xF7);
        last_ = atUs;
        ++count;
    }
    size_t count = 0;

private:
    uint64_t last_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto song = std::make_shared<MidiSong>();
    if (ParseSmf(data, size, *song) != 0) {
        Check(song->events.empty());
        return 0;
    }
    Check(song->tracks > 0 && song->lengthUs / 1000 <= 0xFFFFFFFFu);
    Check(song->events.size() <= size);  // every event takes at least two bytes of the file
    for (size_t i = 0; i < song->events.size(); ++i) {
        const MidiEvent& e = song->events[i];
        Check(e.timeUs <= song->lengthUs && e.tick <= song->lengthTicks);
        if (i > 0) Check(song->events[i - 1].tick <= e.tick && song->events[i - 1].timeUs <= e.timeUs);
        if (e.IsSysex()) Check(uint64_t(e.sysexOffset) + e.sysexLength <= song->sysex.size());
    }
    for (size_t i = 1; i < song->tempo.size(); ++i)
        Check(song->tempo[i - 1].tick < song->tempo[i].tick && song->tempo[i - 1].timeUs <= song->tempo[i].timeUs);

    // Chase at the middle, then play the second half at once.
    const uint64_t middle = song->lengthUs / 2;
    std::vector<size_t> chase;
    const size_t at = song->FirstEventAtOrAfter(middle);
    ChaseEvents(*song, at, chase);
    for (size_t i = 0; i < chase.size(); ++i) Check(chase[i] < at && (i == 0 || chase[i - 1] < chase[i]));
    SongTimeline timeline(song);
    timeline.Bind(middle, song->lengthUs);
    CountingSink sink;
    timeline.Pull(0, UINT64_MAX, sink);
    Check(timeline.NextDueUs() == UINT64_MAX);
    Check(sink.count <= 16 * 18 + chase.size() + (song->events.size() - at));
    uint64_t remaining = 0;
    Check(timeline.EndHeard(song->lengthUs - middle, remaining));
    return 0;
}
