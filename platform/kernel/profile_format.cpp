// Bounded copies of profile values and name lists, and the leading-digit number rule.
#include "kernel/profile_format.h"

#include <cstring>

#include "zq/bounded.h"

namespace zq::kernel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Text is handed to C callers, which stop at a NUL; a NUL read from a file ends it here.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

int CopyProfileValue(std::string_view text, LPSTR out, int outSize) {
    if (out == nullptr || outSize <= 0) return 0;
    return static_cast<int>(CopyString(out, static_cast<size_t>(outSize), UpToNul(text)));
}

int CopyProfileNameList(const std::vector<std::string>& names, LPSTR out, int outSize) {
    if (out == nullptr || outSize <= 0) return 0;
    if (outSize == 1) {  // no room for a list at all; leave an empty string
        out[0] = '\0';
        return 0;
    }
    const size_t room = static_cast<size_t>(outSize) - 1;  // the final NUL is kept apart
    size_t used = 0;
    for (const std::string& full : names) {
        std::string_view name = UpToNul(full);
        if (name.empty()) continue;
        if (used + name.size() + 1 > room) {
            // Cut this name so that it and the two closing NULs fill the buffer.
            // A previous name may have filled the room exactly; then nothing of this one fits.
            size_t fit = room - 1 > used ? room - 1 - used : 0;
            std::memcpy(out + used, name.data(), fit);
            out[outSize - 2] = '\0';
            out[outSize - 1] = '\0';
            return outSize - 2;
        }
        std::memcpy(out + used, name.data(), name.size());
        used += name.size();
        out[used++] = '\0';
    }
    out[used] = '\0';
    if (used == 0 && outSize >= 2) out[1] = '\0';  // an empty list reads as "\0\0"
    return static_cast<int>(used);
}

UINT ParseProfileInt(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    bool negative = i < value.size() && value[i] == '-';
    if (negative) ++i;
    UINT n = 0;  // unsigned, so that long digit runs wrap instead of overflowing
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10u + static_cast<UINT>(value[i] - '0');
    return negative ? 0u - n : n;
}

std::string_view ProfileDefault(LPCSTR defaultValue) {
    std::string_view s = defaultValue ? defaultValue : "";
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view ProfileName(LPCSTR name) {
    std::string_view s = name ? name : "";
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace zq::kernel
