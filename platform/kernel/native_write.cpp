// Writing a whole buffer to a native file descriptor (native_write.h).
#include "kernel/native_write.h"

#include <unistd.h>

#include <cerrno>

namespace zq::kernel {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace zq::kernel
