// The RIFF chunk walk behind ReadRiffWaveInfo. Written by hand because libsndfile keeps
// these fields to itself, and the platform's mmio reader would be a heavier way to read
// two small chunks.
#include "mmsystem/mci_wave_riff.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace zq::mm {
namespace {

constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChunks = 256;  // a walk through a file of tiny junk chunks ends here

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool ReadAt(int fd, off_t offset, void* buffer, size_t size) {
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

void ReadFormat(const unsigned char* f, uint32_t size, RiffWaveInfo& info) {
    info.formatTag = U16(f);
    info.channels = U16(f + 2);
    info.samplesPerSec = U32(f + 4);
    info.avgBytesPerSec = U32(f + 8);
    info.blockAlign = U16(f + 12);
    info.bitsPerSample = size >= 16 ? U16(f + 14) : 0;
    // WAVEFORMATEXTENSIBLE: cbSize 22, then samples, channel mask and the sub-format GUID,
    // whose first two bytes are the plain format tag.
    if (info.formatTag == kFormatExtensible && size >= 40 && U16(f + 16) >= 22) info.formatTag = U16(f + 24);
}

}  // namespace

RiffWaveInfo ReadRiffWaveInfo(int fd) {
    RiffWaveInfo info;
    struct stat st;
    if (fstat(fd, &st) != 0) return info;
    const off_t fileSize = st.st_size;
    unsigned char header[12];
    if (fileSize < 12 || !ReadAt(fd, 0, header, sizeof header)) return info;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return info;

    bool haveFormat = false;
    off_t at = 12;
    for (int n = 0; n < kMaxChunks && at + 8 <= fileSize; ++n) {
        unsigned char chunk[8];
        if (!ReadAt(fd, at, chunk, sizeof chunk)) break;
        const uint32_t size = U32(chunk + 4);
        const off_t body = at + 8;
        // The one check that matters: a chunk never reaches past the end of the file.
        const off_t available = fileSize - body;
        if (std::memcmp(chunk, "data", 4) == 0) break;
        if (static_cast<off_t>(size) > available) break;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 14) {
            unsigned char f[40] = {};
            const uint32_t take = size < sizeof f ? size : sizeof f;
            if (!ReadAt(fd, body, f, take)) break;
            ReadFormat(f, take, info);
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            unsigned char f[4];
            if (!ReadAt(fd, body, f, sizeof f)) break;
            info.hasFact = true;
            info.factSamples = U32(f);
        }
        at = body + size + (size & 1);
    }
    info.isWave = haveFormat;
    return info;
}

}  // namespace zq::mm
