// The peaks of what the suite plays, shared between its programs, so that a peak meter
// in one program shows the level of what another one plays.
//
// One small file (beside the virtual mixer's state) holds a slot for each open wave output
// of any program: its owner's process id, its source (wave or MIDI synthesizer) and a ring
// of recent blocks, each with its peak per channel and the time (CLOCK_MONOTONIC) at which
// it is heard. Slots are claimed and given back under the file's lock; a slot whose process
// has ended is free. Claiming, giving back and changing a slot's source close a descriptor
// opened for writing, which inotify reports (IN_CLOSE_WRITE) to the mixers watching the
// folder: that is how they learn which lines carry a signal. The blocks are written in
// place without a lock (a meter that reads half a block is off for one reading at most).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mmsystem/mixer_sources.h"

namespace zq::mm {

struct PeakLevels {
    uint16_t left = 0, right = 0;  // 0..32767
};

// One stream's slot, written by its audio thread (Note) and its program (SetSource).
class PeakWriter {
public:
    // nullptr when the file cannot be used or every slot is taken.
    static std::unique_ptr<PeakWriter> Open(const std::string& path, MixerSource source);
    ~PeakWriter();
    PeakWriter(const PeakWriter&) = delete;
    PeakWriter& operator=(const PeakWriter&) = delete;

    void SetSource(MixerSource source);
    // A block heard from `dueNs` on.
    void Note(int64_t dueNs, PeakLevels levels);

private:
    PeakWriter(std::string path, int fd, unsigned slot, uint64_t serial);
    std::string path_;
    int fd_;
    unsigned slot_;
    uint64_t serial_;
    unsigned next_ = 0;
};

struct PeakReading {
    PeakLevels wave, synth;  // the sum of the streams of each source heard now
    bool waveOpen = false, synthOpen = false;  // whether any program has such a stream open
};

// What is heard at `nowNs` (blocks due within the last kPeakWindowNs).
PeakReading ReadPeaks(const std::string& path, int64_t nowNs);
inline constexpr int64_t kPeakWindowNs = 60'000'000;

int64_t MonotonicNowNs();

}  // namespace zq::mm
