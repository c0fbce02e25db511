// Text forms of the common settings (settings_text.h).
#include "frame/settings_text.h"

#include <cstdlib>
#include <cstring>

namespace zq::frame {
namespace {

constexpr int kMaxNumbers = 3;

// The numbers of a text split at commas and blanks (runs of them count as one), each
// read as its leading digits (a word without any gives 0). Returns how many there were.
int SplitNumbers(const char* text, long (&numbers)[kMaxNumbers]) {
    int count = 0;
    const char* p = text ? text : "";
    while (count < kMaxNumbers) {
        while (*p == ',' || *p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        numbers[count++] = std::strtol(p, nullptr, 10);
        while (*p && *p != ',' && *p != ' ' && *p != '\t') ++p;
    }
    return count;
}

}  // namespace

COLORREF ParseDisplayColor(const char* text, bool missingIsDefault) {
    long n[kMaxNumbers] = {0, 0, 0};
    const int count = SplitNumbers(text, n);
    const BYTE fallback[kMaxNumbers] = {GetRValue(kDefaultDisplayColor), GetGValue(kDefaultDisplayColor),
                                        GetBValue(kDefaultDisplayColor)};
    BYTE c[kMaxNumbers];
    for (int i = 0; i < kMaxNumbers; ++i)
        c[i] = i < count ? static_cast<BYTE>(static_cast<unsigned long>(n[i]) & 0xFF)
                         : (missingIsDefault ? fallback[i] : 0);
    return RGB(c[0], c[1], c[2]);
}

COLORREF DimColor(COLORREF colour) {
    return RGB((GetRValue(colour) + 1) / 4, (GetGValue(colour) + 1) / 4, (GetBValue(colour) + 1) / 4);
}

POINT ParsePosition(const char* text) {
    long n[kMaxNumbers] = {0, 0, 0};
    SplitNumbers(text, n);
    return POINT{static_cast<short>(static_cast<unsigned long>(n[0]) & 0xFFFF),
                 static_cast<short>(static_cast<unsigned long>(n[1]) & 0xFFFF)};
}

void FormatNumbers(char* out, int outSize, const char* form, int a, int b, int c) {
    // A 16-bit program's int: "%u" shows the low 16 bits.
    const bool asUnsigned = std::strstr(form, "%u") != nullptr;
    auto v = [asUnsigned](int value) { return asUnsigned ? static_cast<int>(static_cast<WORD>(value)) : value; };
    wsprintfn(out, outSize, form, v(a), v(b), v(c));
}

}  // namespace zq::frame
