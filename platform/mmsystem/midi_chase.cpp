// Chasing: the channel state at a position, from the events before it.
#include "mmsystem/midi_chase.h"

#include <algorithm>
#include <bitset>

namespace zq::mm {
namespace {

uint32_t Control(uint32_t ch, uint32_t controller, uint32_t value) { return 0xB0u | ch | controller << 8 | value << 16; }

// Controllers whose effect depends on the ones before them: all of them are replayed.
bool ReplayedInFull(unsigned controller) {
    switch (controller) {
    case 0: case 32:            // bank select: read by the next program change
    case 6: case 38:            // data entry
    case 96: case 97:           // data increment, decrement
    case 98: case 99:           // non-registered parameter number
    case 100: case 101:         // registered parameter number
    case 121:                   // reset all controllers
        return true;
    default:
        return false;
    }
}

// Sound off, notes off and the mode messages change no state worth restoring.
bool Ignored(unsigned controller) { return controller == 120 || controller >= 123; }

}  // namespace

void AppendChannelDefaults(std::vector<uint32_t>& m) {
    for (uint32_t ch = 0; ch < 16; ++ch) {
        m.push_back(Control(ch, 121, 0));
        m.push_back(Control(ch, 7, 100));
        m.push_back(Control(ch, 10, 64));
        m.push_back(Control(ch, 11, 127));
        m.push_back(Control(ch, 1, 0));
        m.push_back(Control(ch, 64, 0));
        m.push_back(Control(ch, 91, 40));
        m.push_back(Control(ch, 93, 0));
        m.push_back(Control(ch, 0, 0));
        m.push_back(Control(ch, 32, 0));
        m.push_back(0xC0u | ch);
        m.push_back(0xE0u | ch | 0x40u << 16);
        m.push_back(Control(ch, 101, 0));
        m.push_back(Control(ch, 100, 0));
        m.push_back(Control(ch, 6, 2));
        m.push_back(Control(ch, 38, 0));
        m.push_back(Control(ch, 101, 127));
        m.push_back(Control(ch, 100, 127));
    }
}

void ChaseEvents(const MidiSong& song, size_t end, std::vector<size_t>& indices) {
    indices.clear();
    end = std::min(end, song.events.size());
    // From the end backwards: the first event of a kind met is the last one played.
    std::bitset<16 * 128> controllerSeen;
    std::bitset<16> programSeen, bendSeen, pressureSeen;
    for (size_t i = end; i-- > 0;) {
        const MidiEvent& e = song.events[i];
        if (e.IsSysex()) {
            indices.push_back(i);
            continue;
        }
        const unsigned ch = e.Channel();
        bool take = false;
        switch (e.Status() & 0xF0) {
        case 0xB0: {
            const unsigned c = e.Data1();
            if (Ignored(c)) break;
            if (ReplayedInFull(c)) {
                take = true;
            } else if (!controllerSeen[ch * 128 + c]) {
                controllerSeen.set(ch * 128 + c);
                take = true;
            }
            break;
        }
        case 0xC0:
            take = !programSeen[ch];
            programSeen.set(ch);
            break;
        case 0xD0:
            take = !pressureSeen[ch];
            pressureSeen.set(ch);
            break;
        case 0xE0:
            take = !bendSeen[ch];
            bendSeen.set(ch);
            break;
        default:
            break;
        }
        if (take) indices.push_back(i);
    }
    std::reverse(indices.begin(), indices.end());
}

}  // namespace zq::mm
