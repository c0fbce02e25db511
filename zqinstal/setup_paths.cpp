// Joining paths, creating directory chains, and the climbing test of [files] names.
#include "setup_paths.h"

#include <cstring>

#include "setup_state.h"
#include "zq/bounded.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A directory that exists already: it is found as one. (DOS programs tested this by
// making it the current directory of its drive, which moved the program's own.)
bool IsDirectory(LPCSTR path) {
    UINT attributes = 0;
    return DosGetFileAttributes(path, &attributes) == 0 && (attributes & _A_SUBDIR);
}

bool MakeOneDirectory(LPCSTR path) {
    return DosCreateDirectory(path) == 0 || IsDirectory(path);
}

// "c:" alone, or nothing at all: not a directory to create.
bool IsBareDrive(LPCSTR text, size_t length) { return length == 0 || (length == 2 && text[1] == ':'); }

}  // namespace

UINT JoinPath(LPSTR out, UINT outSize, LPCSTR dir, LPCSTR name) {
    if (!out || outSize == 0) return 0;
    out[0] = '\0';
    if (!dir || !*dir || !name || !*name) return 0;
    const size_t dirLength = std::strlen(dir);
    const bool separator = dir[dirLength - 1] != '\\';
    const size_t total = dirLength + (separator ? 1 : 0) + std::strlen(name);
    if (total + 1 > outSize) return 0;
    std::memcpy(out, dir, dirLength);
    if (separator) out[dirLength] = '\\';
    std::strcpy(out + dirLength + (separator ? 1 : 0), name);
    return static_cast<UINT>(total);
}

BOOL MakeDirectoryChain(LPCSTR path) {
    if (!path || !*path) return FALSE;
    char part[SETUP_PATH_SIZE];
    const size_t length = std::strlen(path);
    if (length >= sizeof part) return FALSE;
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && !IsSeparator(path[i])) continue;
        if (IsBareDrive(path, i)) continue;
        zq::CopyString(part, std::string_view(path, i));
        if (!MakeOneDirectory(part)) return FALSE;
    }
    return TRUE;
}

BOOL NameClimbsOut(LPCSTR name) {
    if (!name) return FALSE;
    int depth = 0;
    for (LPCSTR p = name; *p;) {
        while (IsSeparator(*p)) ++p;
        LPCSTR start = p;
        while (*p && !IsSeparator(*p)) ++p;
        const size_t n = static_cast<size_t>(p - start);
        if (n == 0 || (n == 1 && start[0] == '.')) continue;
        if (n == 2 && start[0] == '.' && start[1] == '.') {
            if (--depth < 0) return TRUE;
        } else {
            ++depth;
        }
    }
    return FALSE;
}
