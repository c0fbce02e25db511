// The shared file of the streams' peaks.
#include "mmsystem/mixer_peaks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace zq::mm {
namespace {

constexpr char kMagic[8] = {'Z', 'Q', 'P', 'E', 'A', 'K', 'S', '1'};
constexpr unsigned kSlots = 32;
constexpr unsigned kEntries = 64;  // blocks of 10 ms: more than any output holds ahead

struct FileHeader {
    char magic[8];
    uint32_t slots;
    uint32_t entries;
};
struct SlotHeader {
    int32_t pid;  // 0: free
    uint32_t source;
    uint64_t serial;  // tells this claim from an earlier one of the same process
};
struct Entry {
    int64_t dueNs;
    uint16_t left, right;
    uint32_t reserved;
};
static_assert(sizeof(FileHeader) == 16 && sizeof(SlotHeader) == 16 && sizeof(Entry) == 16);

constexpr size_t kSlotBytes = sizeof(SlotHeader) + kEntries * sizeof(Entry);
constexpr size_t kFileBytes = sizeof(FileHeader) + kSlots * kSlotBytes;

off_t SlotOffset(unsigned slot) { return static_cast<off_t>(sizeof(FileHeader) + slot * kSlotBytes); }

bool Alive(int32_t pid) {
    if (pid <= 0) return false;
    if (pid == getpid()) return true;
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool ValidHeader(const FileHeader& h) {
    return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.slots == kSlots && h.entries == kEntries;
}

void LockFile(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Closing a descriptor opened for writing is what the watching mixers see.
void Announce(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) close(fd);
}

bool WriteAt(int fd, const void* data, size_t size, off_t at) {
    return pwrite(fd, data, size, at) == static_cast<ssize_t>(size);
}

uint64_t NextSerial() {
    static std::atomic<uint64_t> serial{static_cast<uint64_t>(MonotonicNowNs())};
    return ++serial;
}

}  // namespace

int64_t MonotonicNowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::unique_ptr<PeakWriter> PeakWriter::Open(const std::string& path, MixerSource source) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    LockFile(fd);
    FileHeader header{};
    struct stat st{};
    bool valid = fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(kFileBytes) &&
                 pread(fd, &header, sizeof header, 0) == sizeof header && ValidHeader(header);
    if (!valid) {
        // A new file, or one that is not ours to read: start it afresh.
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.slots = kSlots;
        header.entries = kEntries;
        valid = ftruncate(fd, 0) == 0 && ftruncate(fd, static_cast<off_t>(kFileBytes)) == 0 &&
                WriteAt(fd, &header, sizeof header, 0);
    }
    unsigned slot = kSlots;
    for (unsigned i = 0; valid && i < kSlots; ++i) {
        SlotHeader s{};
        if (pread(fd, &s, sizeof s, SlotOffset(i)) != sizeof s) break;
        if (!Alive(s.pid)) {
            slot = i;
            break;
        }
    }
    const uint64_t serial = NextSerial();
    if (slot < kSlots) {
        // The blocks of an earlier owner must not show as this stream's.
        std::vector<uint8_t> fresh(kSlotBytes, 0);
        SlotHeader s{getpid(), static_cast<uint32_t>(source), serial};
        std::memcpy(fresh.data(), &s, sizeof s);
        if (!WriteAt(fd, fresh.data(), fresh.size(), SlotOffset(slot))) slot = kSlots;
    }
    flock(fd, LOCK_UN);
    if (slot == kSlots) {
        close(fd);
        return nullptr;
    }
    Announce(path);
    return std::unique_ptr<PeakWriter>(new PeakWriter(path, fd, slot, serial));
}

PeakWriter::PeakWriter(std::string path, int fd, unsigned slot, uint64_t serial)
    : path_(std::move(path)), fd_(fd), slot_(slot), serial_(serial) {}

PeakWriter::~PeakWriter() {
    LockFile(fd_);
    SlotHeader s{};
    if (pread(fd_, &s, sizeof s, SlotOffset(slot_)) == sizeof s && s.pid == getpid() && s.serial == serial_) {
        SlotHeader free{};
        WriteAt(fd_, &free, sizeof free, SlotOffset(slot_));
    }
    flock(fd_, LOCK_UN);
    close(fd_);
}

void PeakWriter::SetSource(MixerSource source) {
    SlotHeader s{getpid(), static_cast<uint32_t>(source), serial_};
    WriteAt(fd_, &s, sizeof s, SlotOffset(slot_));
    Announce(path_);
}

void PeakWriter::Note(int64_t dueNs, PeakLevels levels) {
    Entry e{dueNs, levels.left, levels.right, 0};
    const off_t at = SlotOffset(slot_) + static_cast<off_t>(sizeof(SlotHeader) + next_ * sizeof(Entry));
    WriteAt(fd_, &e, sizeof e, at);
    next_ = (next_ + 1) % kEntries;
}

PeakReading ReadPeaks(const std::string& path, int64_t nowNs) {
    PeakReading reading;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return reading;
    std::vector<uint8_t> data(kFileBytes);
    ssize_t n = pread(fd, data.data(), data.size(), 0);
    close(fd);
    FileHeader header{};
    if (n != static_cast<ssize_t>(kFileBytes)) return reading;
    std::memcpy(&header, data.data(), sizeof header);
    if (!ValidHeader(header)) return reading;

    uint32_t sums[2][2] = {};  // source, channel
    for (unsigned i = 0; i < kSlots; ++i) {
        const uint8_t* slot = data.data() + SlotOffset(i);
        SlotHeader s{};
        std::memcpy(&s, slot, sizeof s);
        if (!Alive(s.pid) || s.source > 1) continue;
        (s.source == 0 ? reading.waveOpen : reading.synthOpen) = true;
        uint32_t peak[2] = {};
        for (unsigned k = 0; k < kEntries; ++k) {
            Entry e{};
            std::memcpy(&e, slot + sizeof(SlotHeader) + k * sizeof(Entry), sizeof e);
            if (e.dueNs > nowNs || e.dueNs <= nowNs - kPeakWindowNs) continue;
            peak[0] = std::max<uint32_t>(peak[0], e.left);
            peak[1] = std::max<uint32_t>(peak[1], e.right);
        }
        sums[s.source][0] += std::min<uint32_t>(peak[0], 32767);
        sums[s.source][1] += std::min<uint32_t>(peak[1], 32767);
    }
    auto level = [](uint32_t v) { return static_cast<uint16_t>(std::min<uint32_t>(v, 32767)); };
    reading.wave = {level(sums[0][0]), level(sums[0][1])};
    reading.synth = {level(sums[1][0]), level(sums[1][1])};
    return reading;
}

}  // namespace zq::mm
