// Case rules of the Windows ANSI character set (Latin-1): A-Z and the accented capitals
// 0xC0-0xDE (but 0xD7, the multiplication sign) have lower-case partners 0x20 above.
#pragma once

#include <string_view>

namespace zq::kernel {

constexpr unsigned char AnsiToLowerChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

constexpr unsigned char AnsiToUpperChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

constexpr bool AnsiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AnsiToLowerChar(static_cast<unsigned char>(a[i])) !=
            AnsiToLowerChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace zq::kernel
