// The one bounded string copy used wherever a fixed-size field or buffer is filled.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace zq {

// Copies as much of src as fits in dst (dstSize bytes, terminator included) and always
// terminates dst when dstSize > 0. Returns the number of characters copied.
inline size_t CopyString(char* dst, size_t dstSize, std::string_view src) {
    if (dst == nullptr || dstSize == 0) return 0;
    size_t n = src.size() < dstSize - 1 ? src.size() : dstSize - 1;
    if (n != 0) std::memmove(dst, src.data(), n);
    dst[n] = '\0';
    return n;
}

inline size_t CopyString(char* dst, size_t dstSize, const char* src) {
    return CopyString(dst, dstSize, std::string_view(src ? src : ""));
}

template <size_t N>
inline size_t CopyString(char (&dst)[N], std::string_view src) {
    return CopyString(dst, N, src);
}

}  // namespace zq
