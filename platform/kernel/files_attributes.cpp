// DOS attributes of native files.
#include "kernel/files_attributes.h"

namespace zq::kernel {

BYTE DosAttributesOf(const struct stat& st, std::string_view name) {
    BYTE attrib = 0;
    if (S_ISDIR(st.st_mode)) attrib |= _A_SUBDIR;
    else if (S_ISREG(st.st_mode)) attrib |= _A_ARCH;
    if (!S_ISDIR(st.st_mode) && IsDosReadOnly(st)) attrib |= _A_RDONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") attrib |= _A_HIDDEN;
    return attrib;
}

}  // namespace zq::kernel
