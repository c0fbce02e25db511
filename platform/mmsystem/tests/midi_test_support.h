// Helpers of the MIDI tests: Standard MIDI Files built event by event, in the bytes the
// format prescribes, so that a test states its song (tempo changes, divisions, damage).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq::mm::midi_test {

using Bytes = std::vector<uint8_t>;

inline void PutBe32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
inline void PutBe16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void PutVlq(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    do {
        tmp[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n > 1) b.push_back(tmp[--n] | 0x80);
    b.push_back(tmp[0]);
}

// One track's bytes: each event with its delta time.
class Track {
public:
    Track& Raw(uint32_t delta, Bytes bytes) {
        PutVlq(data_, delta);
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Bytes with no delta time of their own (a damaged event).
    Track& Append(Bytes bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Track& NoteOn(uint32_t delta, int channel, int key, int velocity = 100) {
        return Raw(delta, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
    }
    Track& NoteOff(uint32_t delta, int channel, int key) {
        return Raw(delta, {uint8_t(0x80 | channel), uint8_t(key), 0});
    }
    Track& Control(uint32_t delta, int channel, int controller, int value) {
        return Raw(delta, {uint8_t(0xB0 | channel), uint8_t(controller), uint8_t(value)});
    }
    Track& Program(uint32_t delta, int channel, int program) {
        return Raw(delta, {uint8_t(0xC0 | channel), uint8_t(program)});
    }
    Track& PitchBend(uint32_t delta, int channel, int value) {
        return Raw(delta, {uint8_t(0xE0 | channel), uint8_t(value & 0x7F), uint8_t(value >> 7)});
    }
    Track& Tempo(uint32_t delta, uint32_t usPerQuarter) {
        return Raw(delta, {0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8),
                           uint8_t(usPerQuarter)});
    }
    Track& End(uint32_t delta = 0) { return Raw(delta, {0xFF, 0x2F, 0x00}); }
    const Bytes& bytes() const { return data_; }

private:
    Bytes data_;
};

// A file: header, then each track as an MTrk chunk. `lengthAdjust` adds to the chunk
// length written for the last track (a damaged length).
inline Bytes Smf(unsigned format, uint16_t division, const std::vector<Track>& tracks, int lengthAdjust = 0,
                 int declaredTracks = -1) {
    Bytes b{'M', 'T', 'h', 'd'};
    PutBe32(b, 6);
    PutBe16(b, static_cast<uint16_t>(format));
    PutBe16(b, static_cast<uint16_t>(declaredTracks >= 0 ? declaredTracks : static_cast<int>(tracks.size())));
    PutBe16(b, division);
    for (size_t i = 0; i < tracks.size(); ++i) {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        int length = static_cast<int>(tracks[i].bytes().size());
        if (i + 1 == tracks.size()) length += lengthAdjust;
        PutBe32(b, static_cast<uint32_t>(length));
        b.insert(b.end(), tracks[i].bytes().begin(), tracks[i].bytes().end());
    }
    return b;
}

// The same song wrapped as a RIFF 'RMID' file.
inline Bytes Rmid(const Bytes& smf) {
    auto le32 = [](Bytes& b, uint32_t v) {
        for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(v >> s));
    };
    Bytes b{'R', 'I', 'F', 'F'};
    const uint32_t pad = smf.size() & 1;
    le32(b, static_cast<uint32_t>(4 + 8 + smf.size() + pad));
    b.insert(b.end(), {'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'});
    le32(b, static_cast<uint32_t>(smf.size()));
    b.insert(b.end(), smf.begin(), smf.end());
    if (pad) b.push_back(0);
    return b;
}

inline uint16_t SmpteDivision(int fps, int ticksPerFrame) {
    return static_cast<uint16_t>((static_cast<uint8_t>(-fps) << 8) | ticksPerFrame);
}

}  // namespace zq::mm::midi_test
