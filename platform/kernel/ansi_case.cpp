// AnsiUpper/AnsiLower and their buffer forms, AnsiNext/AnsiPrev and the IsChar* tests,
// with the Latin-1 rules of kernel/ansi_case.h.
#include "kernel/ansi_case.h"

#include <cstdint>

#include "windows.h"

namespace zq::kernel {
namespace {

using CharMap = unsigned char (*)(unsigned char);

// A pointer whose high part is 0 carries one character in its low byte, and the result
// carries the converted character the same way.
LPSTR ConvertStringOrChar(LPSTR s, CharMap map) {
    auto bits = reinterpret_cast<uintptr_t>(s);
    if ((bits >> 16) == 0)
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(map(static_cast<unsigned char>(bits))));
    for (char* p = s; *p != '\0'; ++p) *p = static_cast<char>(map(static_cast<unsigned char>(*p)));
    return s;
}

UINT ConvertBuffer(LPSTR s, UINT length, CharMap map) {
    if (s == nullptr) return 0;
    for (UINT i = 0; i < length; ++i) s[i] = static_cast<char>(map(static_cast<unsigned char>(s[i])));
    return length;
}

unsigned char Upper(unsigned char c) { return AnsiToUpperChar(c); }
unsigned char Lower(unsigned char c) { return AnsiToLowerChar(c); }

}  // namespace
}  // namespace zq::kernel

LPSTR AnsiUpper(LPSTR s) { return zq::kernel::ConvertStringOrChar(s, zq::kernel::Upper); }
LPSTR AnsiLower(LPSTR s) { return zq::kernel::ConvertStringOrChar(s, zq::kernel::Lower); }

// Windows reads a length of 0 as 64 KiB; here 0 converts nothing, which no caller can
// mistake for a buffer overrun.
UINT AnsiUpperBuff(LPSTR s, UINT length) { return zq::kernel::ConvertBuffer(s, length, zq::kernel::Upper); }
UINT AnsiLowerBuff(LPSTR s, UINT length) { return zq::kernel::ConvertBuffer(s, length, zq::kernel::Lower); }

// The character set has one byte per character: next and previous are one byte away,
// never past the terminator nor before the start.
LPSTR AnsiNext(LPCSTR s) {
    if (s == nullptr) return nullptr;
    return const_cast<LPSTR>(*s == '\0' ? s : s + 1);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
    if (s == nullptr) return nullptr;
    return const_cast<LPSTR>(start == nullptr ? s : (s <= start ? start : s - 1));
}

BOOL IsCharUpper(char c) {
    auto u = static_cast<unsigned char>(c);
    return zq::kernel::AnsiToLowerChar(u) != u;
}

// ß (0xDF) and ÿ (0xFF) are lower-case letters without a capital in the character set.
BOOL IsCharLower(char c) {
    auto u = static_cast<unsigned char>(c);
    return zq::kernel::AnsiToUpperChar(u) != u || u == 0xDF || u == 0xFF;
}

BOOL IsCharAlpha(char c) { return IsCharUpper(c) || IsCharLower(c); }

BOOL IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }
