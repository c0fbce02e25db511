// RegisterWindowMessage: one message number per name, without regard to case.
#include <string>
#include <string_view>
#include <unordered_map>

#include "kernel/ansi_case.h"
#include "user/foreign.h"
#include "windows.h"

namespace zq::user {
namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
constexpr size_t kLongestName = 255;  // the longest name an atom holds

// The one place a name becomes a number. Between processes the numbers must agree, so
// the cross-process transport replaces this table with one the display server keeps
// (g_registeredMessageNumber).
UINT MessageNumberFor(std::string_view name) {
    static std::unordered_map<std::string, UINT> numbers;
    std::string key(name);
    for (char& c : key) c = static_cast<char>(kernel::AnsiToLowerChar(static_cast<unsigned char>(c)));
    if (g_registeredMessageNumber) return g_registeredMessageNumber(key);
    if (auto it = numbers.find(key); it != numbers.end()) return it->second;
    UINT next = kFirstRegistered + static_cast<UINT>(numbers.size());
    if (next > kLastRegistered) return 0;
    numbers.emplace(std::move(key), next);
    return next;
}

}  // namespace
}  // namespace zq::user

UINT RegisterWindowMessage(LPCSTR name) {
    // A small integer in the pointer (an integer atom) names no string: refused, not read.
    if (IS_INTRESOURCE(name)) return 0;
    std::string_view text(name);
    if (text.empty() || text.size() > zq::user::kLongestName) return 0;
    return zq::user::MessageNumberFor(text);
}
