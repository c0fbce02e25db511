// The compressed name of a file on the disks: its extension's third letter replaced by
// "Z" ("setup.exZ"), a "Z" appended to a shorter extension ("readme.txZ"), ".Z" to a name
// without one ("notes.Z").
#include <cstring>

#include "copy_engine.h"
#include "zq/bounded.h"

BOOL MakeCompressedName(LPCSTR path, LPSTR out, UINT outSize) {
    if (!path || !out || outSize == 0) return FALSE;
    out[0] = '\0';
    const size_t length = std::strlen(path);
    // A "." among the last five characters, and (NOTE:) only in the last component: a dot
    // of a directory's name is no extension of the file's.
    size_t dot = length;
    for (size_t i = length; i > 0 && length - (i - 1) <= 5; --i) {
        const char c = path[i - 1];
        if (c == '\\' || c == '/' || c == ':') break;
        if (c == '.') {
            dot = i - 1;
            break;
        }
    }
    size_t keep = length;
    const char* tail = "Z";
    if (dot == length) tail = ".Z";
    else if (length - dot - 1 == 3) keep = length - 1;  // three after the dot: the third goes
    if (keep + std::strlen(tail) + 1 > outSize) return FALSE;
    std::memcpy(out, path, keep);
    std::strcpy(out + keep, tail);
    return TRUE;
}

HFILE OpenWithCompressedName(LPCSTR path) {
    if (!path) return HFILE_ERROR;
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
    if (file != HFILE_ERROR) return file;
    char compressed[SETUP_PATH_SIZE];
    if (!MakeCompressedName(path, compressed, sizeof compressed)) return HFILE_ERROR;
    return _lopen(compressed, OF_READ | OF_SHARE_DENY_WRITE);
}
