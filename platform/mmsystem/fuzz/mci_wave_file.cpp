// Fuzz target: the waveaudio device opens whatever file a program names. Whatever the
// bytes, the open fails cleanly or gives a file whose reads and seeks stay within the
// length it reports, and the RIFF walk behind it ends.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mmsystem/mci_wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("mci-fuzz", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    std::unique_ptr<zq::mm::WaveFile> file;
    if (zq::mm::WaveFile::Open("/proc/self/fd/" + std::to_string(fd), file) == 0) {
        const uint64_t frames = file->Frames();
        if (file->Channels() < 1 || file->Channels() > 2 || file->Rate() == 0) std::abort();
        std::vector<int16_t> buffer(4096 * file->Channels());
        uint64_t total = 0;
        for (long n; (n = file->Read(buffer.data(), 4096)) > 0;) {
            if (n > 4096) std::abort();
            total += static_cast<uint64_t>(n);
            if (total > frames) std::abort();
        }
        for (uint64_t at : {frames / 2, uint64_t(0), frames, frames + 10}) {
            if (!file->Seek(at)) continue;
            long n = file->Read(buffer.data(), 64);
            if (n > 64 || (at >= frames && n > 0)) std::abort();
        }
    }
    close(fd);
    return 0;
}
