// The null sound device: always there, it plays and records at real-time pace. What it
// plays can go to a WAV file (in the order played, without what a reset dropped); what it
// records comes from a WAV file converted to the asked format, then silence.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "mmsystem/audio_devices.h"

namespace zq::mm {

// `outputFile` "" discards what is played; a file that cannot be created is an error.
std::unique_ptr<OutputStream> OpenNullOutput(const std::string& outputFile, const PcmFormat& format, MMRESULT& error);
// `inputFile` "" (or a file that cannot be read) records silence.
std::unique_ptr<InputStream> OpenNullInput(const std::string& inputFile, const PcmFormat& format, MMRESULT& error);

// Frames of `rate` in a stretch of wall-clock time, rounded down.
inline uint64_t FramesIn(std::chrono::steady_clock::duration d, unsigned rate) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return ns <= 0 ? 0 : static_cast<uint64_t>(ns) * rate / 1000000000u;
}

}  // namespace zq::mm
