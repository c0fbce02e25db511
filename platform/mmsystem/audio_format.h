// The PCM formats the audio devices play and record, and their checks and arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/mmsystem_types.h"

namespace zq::mm {

struct PcmFormat {
    unsigned rate = 0;      // frames per second
    unsigned channels = 0;  // 1 or 2
    unsigned bits = 0;      // 8 (unsigned samples) or 16 (signed, little-endian)

    unsigned frameBytes() const { return channels * (bits / 8); }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

inline constexpr unsigned kMinRate = 8000;
inline constexpr unsigned kMaxRate = 48000;

// The devices' format for a program's WAVEFORMAT: PCM, 8 or 16 bits, 1 or 2 channels,
// kMinRate to kMaxRate, with the block alignment and byte rate that follow from those.
// A PCM format is passed as a PCMWAVEFORMAT (or WAVEFORMATEX): its wBitsPerSample is read.
// false for anything else.
bool PcmFormatOf(const WAVEFORMAT* format, PcmFormat& out);

// Frames and time: floors, so that a position never runs ahead of what was played.
inline uint64_t FramesToMs(uint64_t frames, unsigned rate) { return rate ? frames * 1000 / rate : 0; }

// The value of silence for a sample of the format (0x80 for 8-bit data, 0 for 16-bit).
inline uint8_t SilenceByte(const PcmFormat& f) { return f.bits == 8 ? 0x80 : 0x00; }

}  // namespace zq::mm
