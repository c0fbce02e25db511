// Looking up sections and keys in the normalised script. Every lookup scans from the
// start; names are compared character by character after AnsiLower.
#include "setup_script.h"
#include "setup_state.h"

namespace {

char Fold(char c) {
    return static_cast<char>(LOWORD(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(
        static_cast<uintptr_t>(static_cast<BYTE>(c)))))));
}

LPCSTR NextLine(LPCSTR p) {
    while (*p && *p != '\n') ++p;
    return *p ? p + 1 : p;
}

// The first line after the header of the first section with this name, NULL when there
// is none. A header matches when its text after "[" is the name and a "]" follows it.
LPCSTR FindSection(LPCSTR name) {
    LPCSTR line = g_setup.script.text;
    if (!line || !name) return nullptr;
    for (; *line; line = NextLine(line)) {
        if (*line != '[') continue;
        LPCSTR p = line + 1, n = name;
        while (*n && *p && *p != '\n' && *p != ']' && Fold(*p) == Fold(*n)) ++p, ++n;
        if (*n == '\0' && *p == ']') return NextLine(line);
    }
    return nullptr;
}

bool EndOfSection(LPCSTR line) { return *line == '\0' || *line == '['; }

// The length of a line's key: the text before its first "=", or the whole line.
UINT KeyLength(LPCSTR line) {
    UINT n = 0;
    while (line[n] && line[n] != '\n' && line[n] != '=') ++n;
    return n;
}

}  // namespace

UINT GetSectionKeys(LPCSTR section, LPSTR buffer, UINT size) {
    if (!buffer || size == 0) return 0;
    LPCSTR line = FindSection(section);
    if (!line) return 0;
    UINT used = 0;
    for (; !EndOfSection(line); line = NextLine(line)) {
        const UINT n = KeyLength(line);
        // A key, its NUL and the list's NUL must fit; a key never goes in cut short.
        if (n + 2 > size - used) {
            buffer[used] = '\0';
            if (used + 1 < size) buffer[used + 1] = '\0';
            return size;
        }
        for (UINT i = 0; i < n; ++i) buffer[used + i] = line[i];
        buffer[used + n] = '\0';
        used += n + 1;
    }
    buffer[used] = '\0';
    return used;
}

UINT GetScriptValue(LPCSTR section, LPCSTR key, LPSTR buffer, UINT max) {
    if (!key || !buffer) return 0;
    LPCSTR line = FindSection(section);
    if (!line) return 0;
    for (; !EndOfSection(line); line = NextLine(line)) {
        const UINT n = KeyLength(line);
        if (line[n] != '=') continue;
        UINT i = 0;
        while (i < n && key[i] && Fold(key[i]) == Fold(line[i])) ++i;
        if (i != n || key[i] != '\0') continue;
        LPCSTR value = line + n + 1;
        UINT copied = 0;
        while (copied < max && value[copied] && value[copied] != '\n') {
            buffer[copied] = value[copied];
            ++copied;
        }
        buffer[copied] = '\0';
        return copied;
    }
    return 0;
}

BOOL IsTrueValue(LPCSTR text) {
    if (!text) return FALSE;
    for (LPCSTR word : {"yes", "1", "true"}) {
        LPCSTR a = text, b = word;
        while (*a && *b && Fold(*a) == Fold(*b)) ++a, ++b;
        if (*a == '\0' && *b == '\0') return TRUE;
    }
    return FALSE;
}
