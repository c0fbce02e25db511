// The Windows ANSI code page (1252) and Unicode, both ways: Latin-1 with typographic
// characters in 0x80-0x9F. The five bytes that code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value, so every byte survives a
// round trip.
#pragma once

namespace zq::kernel {

// Unicode of the bytes 0x80-0x9F; the other bytes are their own code points.
inline constexpr char16_t kAnsi80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char32_t AnsiToUnicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kAnsi80To9F[c - 0x80] : c;
}

// false when the character has no place in the code page.
constexpr bool UnicodeToAnsi(char32_t u, unsigned char& out) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = static_cast<unsigned char>(u);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i)
        if (kAnsi80To9F[i] == u) {
            out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    return false;
}

}  // namespace zq::kernel
