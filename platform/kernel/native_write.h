// Writing a whole buffer to a native file descriptor.
#pragma once

#include <string_view>

namespace zq::kernel {

// Writes all of `data`, going on after interrupted and partial writes; false when the
// system refuses the rest (a full disk, an I/O error).
bool WriteAll(int fd, std::string_view data);

}  // namespace zq::kernel
