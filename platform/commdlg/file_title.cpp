// GetFileTitle: the name of a file without its drive and directories.
#include <string_view>

#include "commdlg.h"
#include "zq/bounded.h"

short GetFileTitle(LPCSTR file, LPSTR title, WORD size) {
    if (!file) return -1;
    const std::string_view path(file);
    // Wildcards and what DOS forbids in names make no file's name.
    if (path.find_first_of("*?<>|\"") != std::string_view::npos) return -1;
    const size_t cut = path.find_last_of("\\/:");
    const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    if (name.empty()) return -1;
    const size_t needed = name.size() + 1;
    if (!title || size < needed) return static_cast<short>(needed > 0x7FFF ? 0x7FFF : needed);
    zq::CopyString(title, size, name);
    return 0;
}
