// Bounded reads from an open file for the executable readers of the version functions.
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/ver_internal.h"

namespace zq::kernel {

FileBytes::FileBytes(int fd) : fd_(fd) {
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
}

bool FileBytes::Read(uint64_t offset, size_t length, std::string& out) const {
    // The check that matters: offset and length come from the file itself.
    if (offset > size_ || length > size_ - offset) return false;
    out.assign(length, '\0');
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FileBytes::U16(uint64_t offset, uint16_t& value) const {
    std::string b;
    if (!Read(offset, 2, b)) return false;
    value = static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
    return true;
}

bool FileBytes::U32(uint64_t offset, uint32_t& value) const {
    std::string b;
    if (!Read(offset, 4, b)) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return true;
}

}  // namespace zq::kernel
