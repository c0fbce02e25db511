// DOS attributes of native files.
#pragma once

#include <string_view>
#include <sys/stat.h>

#include <windows.h>

namespace zq::kernel {

// A directory is _A_SUBDIR; a file without the owner's write permission is _A_RDONLY; a
// name starting with "." (but "." and "..") is _A_HIDDEN; regular files carry _A_ARCH.
// Linux keeps no system flag, so _A_SYSTEM is never reported.
BYTE DosAttributesOf(const struct stat& st, std::string_view name);

// DOS's read-only attribute: the owner may not write. Held to whoever runs us (root too).
inline bool IsDosReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

}  // namespace zq::kernel
