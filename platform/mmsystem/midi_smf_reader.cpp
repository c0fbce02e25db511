// The Standard MIDI File reader: chunks, tracks and their events, merged in time order.
// The limits and the treatment of damaged files are described in midi_smf.h.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include "mmsystem/midi_smf.h"

namespace zq::mm {
namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

struct Cursor {
    const uint8_t* p;
    const uint8_t* end;
    size_t Left() const { return static_cast<size_t>(end - p); }
};

// A variable-length number: at most four bytes (28 bits).
bool ReadVlq(Cursor& c, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (c.p >= c.end) return false;
        const uint8_t b = *c.p++;
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

struct TempoEvent {
    uint64_t tick;
    uint32_t usPerQuarter;
};

struct Collected {
    std::vector<MidiEvent> events;
    std::vector<uint8_t> sysex;
    std::vector<TempoEvent> tempo;
    uint64_t endTick = 0;
};

// Reads one track's events up to its end or its first malformed event. false when the
// song has more events than the limit.
bool ReadTrack(Cursor c, Collected& out) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (c.p < c.end) {
        uint32_t delta = 0;
        if (!ReadVlq(c, delta) || c.p >= c.end) break;
        tick += delta;
        uint8_t status = *c.p;
        if (status & 0x80) {
            ++c.p;
        } else if (running) {
            status = running;
        } else {
            break;  // running status with no status before it
        }
        if (status < 0xF0) {
            running = status;
            const size_t size = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change, channel pressure
            if (c.Left() < size || (c.p[0] & 0x80) || (size == 2 && (c.p[1] & 0x80))) break;
            uint32_t message = status | uint32_t(c.p[0]) << 8;
            if (size == 2) message |= uint32_t(c.p[1]) << 16;
            c.p += size;
            if (out.events.size() >= kMaxSmfEvents) return false;
            MidiEvent e;
            e.tick = tick;
            e.message = message;
            out.events.push_back(e);
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!ReadVlq(c, length) || length > c.Left()) break;
            // A complete message (F0 ... F7) is kept; escapes (F7) and messages sent in
            // parts are not played.
            if (status == 0xF0 && length > 0 && c.p[length - 1] == 0xF7) {
                if (out.events.size() >= kMaxSmfEvents) return false;
                MidiEvent e;
                e.tick = tick;
                e.sysexOffset = static_cast<uint32_t>(out.sysex.size());
                e.sysexLength = length + 1;
                out.sysex.push_back(0xF0);
                out.sysex.insert(out.sysex.end(), c.p, c.p + length);
                out.events.push_back(e);
            }
            c.p += length;
        } else if (status == 0xFF) {
            if (c.p >= c.end) break;
            const uint8_t type = *c.p++;
            uint32_t length = 0;
            if (!ReadVlq(c, length) || length > c.Left()) break;
            if (type == 0x2F) {  // end of track
                out.endTick = std::max(out.endTick, tick);
                return true;
            }
            if (type == 0x51 && length >= 3) {
                const uint32_t us = uint32_t(c.p[0]) << 16 | uint32_t(c.p[1]) << 8 | c.p[2];
                if (us != 0) out.tempo.push_back({tick, us});
            }
            c.p += length;
        } else {
            break;  // real-time and common messages do not belong in a file
        }
        out.endTick = std::max(out.endTick, tick);
    }
    return true;
}

// The SMF inside a RIFF 'RMID' file: its 'data' chunk (cut to the file).
bool UnwrapRmid(const uint8_t*& data, size_t& size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "RMID", 4) != 0) return false;
    size_t at = 12;
    const size_t riffEnd = std::min<size_t>(size, 8 + size_t(Le32(data + 4)));
    while (at + 8 <= riffEnd) {
        const size_t length = Le32(data + at + 4);
        if (std::memcmp(data + at, "data", 4) == 0) {
            data += at + 8;
            size = std::min(length, riffEnd - at - 8);
            return true;
        }
        if (length > riffEnd - at - 8) break;
        at += 8 + length + (length & 1);
    }
    return false;
}

MCIERROR ReadDivision(uint16_t division, MidiSong& song) {
    if (!(division & 0x8000)) {
        if (division == 0) return MCIERR_INVALID_FILE;
        song.divisionType = MidiDivisionType::Ppqn;
        song.ticksPerQuarter = division;
        return 0;
    }
    const int fps = -static_cast<int>(static_cast<int8_t>(division >> 8));
    song.ticksPerFrame = division & 0xFF;
    if (song.ticksPerFrame == 0) return MCIERR_INVALID_FILE;
    switch (fps) {
    case 24: song.divisionType = MidiDivisionType::Smpte24; return 0;
    case 25: song.divisionType = MidiDivisionType::Smpte25; return 0;
    case 29: song.divisionType = MidiDivisionType::Smpte30Drop; return 0;
    case 30: song.divisionType = MidiDivisionType::Smpte30; return 0;
    default: return MCIERR_INVALID_FILE;
    }
}

void BuildTempoMap(std::vector<TempoEvent>& changes, MidiSong& song) {
    song.tempo.assign(1, MidiTempoChange{});
    if (song.divisionType != MidiDivisionType::Ppqn) return;
    std::stable_sort(changes.begin(), changes.end(), [](const TempoEvent& a, const TempoEvent& b) { return a.tick < b.tick; });
    for (const TempoEvent& c : changes) {
        if (c.tick == song.tempo.back().tick) {
            song.tempo.back().usPerQuarter = c.usPerQuarter;  // the last at one tick holds
            continue;
        }
        MidiTempoChange t;
        t.tick = c.tick;
        t.timeUs = song.TickToUs(c.tick);
        t.usPerQuarter = c.usPerQuarter;
        song.tempo.push_back(t);
    }
}

MCIERROR Parse(const uint8_t* data, size_t size, MidiSong& song) {
    if (size > kMaxSmfBytes) return MCIERR_INVALID_FILE;
    UnwrapRmid(data, size);
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return MCIERR_INVALID_FILE;
    const size_t headerLength = Be32(data + 4);
    if (headerLength < 6 || headerLength > size - 8) return MCIERR_INVALID_FILE;
    song.format = Be16(data + 8);
    const unsigned declaredTracks = Be16(data + 10);
    if (song.format > 1) return MCIERR_INVALID_FILE;
    if (MCIERROR err = ReadDivision(Be16(data + 12), song)) return err;

    Collected all;
    size_t at = 8 + headerLength;
    song.tracks = 0;
    while (song.tracks < declaredTracks && size - at >= 8) {
        const size_t length = std::min<size_t>(Be32(data + at + 4), size - at - 8);
        if (std::memcmp(data + at, "MTrk", 4) == 0) {
            if (!ReadTrack(Cursor{data + at + 8, data + at + 8 + length}, all)) return MCIERR_INVALID_FILE;
            ++song.tracks;
        }
        at += 8 + length;  // other chunk types are skipped
    }
    if (song.tracks == 0) return MCIERR_INVALID_FILE;

    // Tracks were read one after another, so a stable sort by tick keeps track order, and
    // file order within a track, among events at one tick.
    std::stable_sort(all.events.begin(), all.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    BuildTempoMap(all.tempo, song);
    song.lengthTicks = all.endTick;
    song.lengthUs = song.TickToUs(all.endTick);
    if (song.lengthUs / 1000 > 0xFFFFFFFFu) return MCIERR_INVALID_FILE;
    for (MidiEvent& e : all.events) e.timeUs = song.TickToUs(e.tick);
    song.events = std::move(all.events);
    song.sysex = std::move(all.sysex);
    return 0;
}

}  // namespace

MCIERROR ParseSmf(const uint8_t* data, size_t size, MidiSong& song) {
    song = MidiSong{};
    try {
        MCIERROR err = Parse(data, size, song);
        if (err) song = MidiSong{};
        return err;
    } catch (const std::bad_alloc&) {
        song = MidiSong{};
        return MCIERR_OUT_OF_MEMORY;
    }
}

MCIERROR LoadSmf(const std::string& nativePath, MidiSong& song) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return MCIERR_FILE_NOT_FOUND;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return MCIERR_FILE_READ;
    if (static_cast<uint64_t>(size) > kMaxSmfBytes) return MCIERR_INVALID_FILE;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return MCIERR_FILE_READ;
    return ParseSmf(bytes.data(), bytes.size(), song);
}

}  // namespace zq::mm
