// The Latin-1 collation behind lstrcmp and lstrcmpi: three levels of weights per character.
#include "kernel/ansi_collate.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zq::kernel {
namespace {

// Second-level weights: how a letter differs from its plain base letter.
enum Accent : uint8_t {
    kPlain, kAcute, kGrave, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kStroke,
    kLigature, kOrdinal, kSuperscript
};

struct Element {
    uint16_t primary = 0;   // symbols 1.., digits 0x100.., letters 0x200..
    uint8_t secondary = 0;  // Accent
    uint8_t tertiary = 0;   // 0 lower case or caseless, 1 upper case
};

struct CharWeights {
    uint8_t count = 1;  // 2 for a character that sorts as two letters
    Element element[2];
};

constexpr uint16_t kDigitBase = 0x100;
constexpr uint16_t kLetterBase = 0x200;

// The accented letters of Latin-1, 0xC0-0xFF: base letter (upper case for 0xC0-0xDF, a
// second letter for those that sort as two) and accent. '\0' marks the two symbols.
struct Accented {
    char base[3];
    Accent accent;
};
constexpr Accented kAccented[32] = {
    {"A", kGrave}, {"A", kAcute}, {"A", kCircumflex}, {"A", kTilde},      // C0-C3
    {"A", kDiaeresis}, {"A", kRing}, {"AE", kLigature}, {"C", kCedilla},  // C4-C7
    {"E", kGrave}, {"E", kAcute}, {"E", kCircumflex}, {"E", kDiaeresis},  // C8-CB
    {"I", kGrave}, {"I", kAcute}, {"I", kCircumflex}, {"I", kDiaeresis},  // CC-CF
    {"D", kStroke}, {"N", kTilde}, {"O", kGrave}, {"O", kAcute},          // D0-D3 (Ð)
    {"O", kCircumflex}, {"O", kTilde}, {"O", kDiaeresis}, {"", kPlain},   // D4-D7 (×)
    {"O", kStroke}, {"U", kGrave}, {"U", kAcute}, {"U", kCircumflex},     // D8-DB
    {"U", kDiaeresis}, {"Y", kAcute}, {"TH", kLigature}, {"SS", kLigature},  // DC-DF (Þ ß)
};

Element Letter(char upper, Accent accent, bool isUpper) {
    return {static_cast<uint16_t>(kLetterBase + (upper - 'A')), accent,
            static_cast<uint8_t>(isUpper ? 1 : 0)};
}

CharWeights FromLetters(const char* base, Accent accent, bool isUpper) {
    CharWeights w;
    w.count = static_cast<uint8_t>(std::strlen(base));
    for (int i = 0; i < w.count; ++i) w.element[i] = Letter(base[i], accent, isUpper);
    return w;
}

std::array<CharWeights, 256> BuildTable() {
    std::array<CharWeights, 256> table{};
    std::array<bool, 256> assigned{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        const char base[2] = {static_cast<char>(c), '\0'};
        table[c] = FromLetters(base, kPlain, true);
        table[c + 32] = FromLetters(base, kPlain, false);
        assigned[c] = assigned[c + 32] = true;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[c].element[0] = {static_cast<uint16_t>(kDigitBase + (c - '0')), kPlain, 0};
        assigned[c] = true;
    }
    const struct { unsigned char code; uint8_t digit; } superscripts[] = {
        {0xB9, 1}, {0xB2, 2}, {0xB3, 3}};
    for (auto s : superscripts) {
        table[s.code].element[0] = {static_cast<uint16_t>(kDigitBase + s.digit), kSuperscript, 0};
        assigned[s.code] = true;
    }
    table[0xAA] = FromLetters("A", kOrdinal, false);  // ª
    table[0xBA] = FromLetters("O", kOrdinal, false);  // º
    assigned[0xAA] = assigned[0xBA] = true;
    for (int i = 0; i < 32; ++i) {
        const Accented& a = kAccented[i];
        if (a.base[0] == '\0') continue;
        table[0xC0 + i] = FromLetters(a.base, a.accent, i != 0x1F);  // ß has no capital
        if (i != 0x1F) {
            table[0xE0 + i] = FromLetters(a.base, a.accent, false);
            assigned[0xE0 + i] = true;
        }
        assigned[0xC0 + i] = true;
    }
    table[0xFF] = FromLetters("Y", kDiaeresis, false);  // ÿ
    assigned[0xFF] = true;
    // Everything else is a symbol, ranked in code order ahead of digits and letters.
    uint16_t rank = 1;
    for (int c = 1; c < 256; ++c)
        if (!assigned[c]) table[c].element[0] = {rank++, kPlain, 0};
    return table;
}

const std::array<CharWeights, 256>& Table() {
    static const std::array<CharWeights, 256> table = BuildTable();
    return table;
}

// The collation elements of a string in order, the two of an expanded character included.
class Elements {
public:
    explicit Elements(const char* s) : p_(reinterpret_cast<const unsigned char*>(s)) {}
    bool Next(Element& e) {
        if (*p_ == 0) return false;
        const CharWeights& w = Table()[*p_];
        e = w.element[part_++];
        if (part_ == w.count) {
            part_ = 0;
            ++p_;
        }
        return true;
    }

private:
    const unsigned char* p_;
    int part_ = 0;
};

template <class Key>
int CompareLevel(const char* a, const char* b, Key key) {
    Elements ea(a), eb(b);
    for (;;) {
        Element x, y;
        bool hasX = ea.Next(x), hasY = eb.Next(y);
        if (!hasX || !hasY) return hasX == hasY ? 0 : (hasX ? 1 : -1);
        int kx = key(x), ky = key(y);
        if (kx != ky) return kx < ky ? -1 : 1;
    }
}

}  // namespace

int CompareAnsi(const char* a, const char* b, CaseRule rule) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    if (int r = CompareLevel(a, b, [](const Element& e) { return int(e.primary); })) return r;
    if (int r = CompareLevel(a, b, [](const Element& e) { return int(e.secondary); })) return r;
    if (rule == CaseRule::Ignore) return 0;
    if (int r = CompareLevel(a, b, [](const Element& e) { return int(e.tertiary); })) return r;
    int r = std::strcmp(a, b);  // strcmp compares as unsigned char
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace zq::kernel
