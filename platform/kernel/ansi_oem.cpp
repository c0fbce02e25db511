// AnsiToOem and OemToAnsi: Windows ANSI (Latin-1, with the cp1252 additions in 0x80-0x9F)
// and the OEM character set of code page 437.
//
// Characters found in both sets map to each other, so text of those survives a round trip.
// The others map to a look-alike (box drawing to + - | =, accented capitals missing from
// 437 to their plain letter, typographic quotes to ASCII quotes) or, without one, to '_'.
// Both functions may convert in place (the same buffer for input and output).
#include <cstdint>

#include "windows.h"

namespace zq::kernel {
namespace {

// ANSI 0x80-0xFF to OEM.
constexpr uint8_t kAnsiToOemHigh[128] = {
    // 0x80: € . ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ . Ž .
    '_', '_', ',', 0x9F, '"', '.', '+', '+', '^', '%', 'S', '<', 'O', '_', 'Z', '_',
    // 0x90: . ‘ ’ “ ” • – — ˜ ™ š › œ . ž Ÿ
    '_', '\'', '\'', '"', '"', 0xF9, '-', '-', '~', 'T', 's', '>', 'o', '_', 'z', 'Y',
    // 0xA0: nbsp ¡ ¢ £ ¤ ¥ ¦ § ¨ © ª « ¬ shy ® ¯
    0xFF, 0xAD, 0x9B, 0x9C, '_', 0x9D, '|', 0x15, '"', 'c', 0xA6, 0xAE, 0xAA, '-', 'R', '-',
    // 0xB0: ° ± ² ³ ´ µ ¶ · ¸ ¹ º » ¼ ½ ¾ ¿
    0xF8, 0xF1, 0xFD, '3', '\'', 0xE6, 0x14, 0xFA, ',', '1', 0xA7, 0xAF, 0xAC, 0xAB, '_', 0xA8,
    // 0xC0: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    'A', 'A', 'A', 'A', 0x8E, 0x8F, 0x92, 0x80, 'E', 0x90, 'E', 'E', 'I', 'I', 'I', 'I',
    // 0xD0: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    'D', 0xA5, 'O', 'O', 'O', 'O', 0x99, 'x', 'O', 'U', 'U', 'U', 0x9A, 'Y', '_', 0xE1,
    // 0xE0: à á â ã ä å æ ç è é ê ë ì í î ï
    0x85, 0xA0, 0x83, 'a', 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    // 0xF0: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    'd', 0xA4, 0x95, 0xA2, 0x93, 'o', 0x94, 0xF6, 'o', 0x97, 0xA3, 0x96, 0x81, 'y', '_', 0x98,
};

// OEM 0x80-0xFF to ANSI.
constexpr uint8_t kOemToAnsiHigh[128] = {
    // 0x80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    // 0x90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P', 0x83,
    // 0xA0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAC, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    '_', '_', '_', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '_', '_', '_', '_', '_',
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    'a', 0xDF, '_', 'p', 'S', 's', 0xB5, 't', '_', '_', '_', 'd', '_', 0xF8, 'e', 'n',
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
    '=', 0xB1, '>', '<', '_', '_', 0xF7, '~', 0xB0, 0xB7, 0xB7, 'v', 'n', 0xB2, '_', 0xA0,
};

// Below 0x80 both sets are ASCII, except that the OEM glyphs ¶ and § sit at 0x14 and 0x15.
uint8_t AnsiToOemChar(uint8_t c) {
    if (c >= 0x80) return kAnsiToOemHigh[c - 0x80];
    return c;
}

uint8_t OemToAnsiChar(uint8_t c) {
    if (c >= 0x80) return kOemToAnsiHigh[c - 0x80];
    if (c == 0x14) return 0xB6;
    if (c == 0x15) return 0xA7;
    return c;
}

void Convert(const char* in, char* out, uint8_t (*map)(uint8_t)) {
    if (in == nullptr || out == nullptr) return;
    for (;; ++in, ++out) {
        auto c = static_cast<uint8_t>(*in);
        *out = static_cast<char>(map(c));
        if (c == 0) return;
    }
}

}  // namespace
}  // namespace zq::kernel

void AnsiToOem(LPCSTR ansi, LPSTR oem) { zq::kernel::Convert(ansi, oem, zq::kernel::AnsiToOemChar); }
void OemToAnsi(LPCSTR oem, LPSTR ansi) { zq::kernel::Convert(oem, ansi, zq::kernel::OemToAnsiChar); }
