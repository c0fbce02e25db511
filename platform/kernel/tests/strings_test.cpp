// The lstr functions, the Latin-1 sort order, case conversion, character classes and the
// ANSI <-> OEM (code page 437) conversion.
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows.h"

namespace {

TEST(Lstr, LengthCopyAndConcatenate) {
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen("abc"), 3);

    char buffer[16] = "start";
    EXPECT_EQ(lstrcpy(buffer, "copied"), buffer);
    EXPECT_STREQ(buffer, "copied");
    EXPECT_EQ(lstrcat(buffer, "+more"), buffer);
    EXPECT_STREQ(buffer, "copied+more");
    // NULL gives NULL and leaves the buffer alone.
    EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr);
    EXPECT_EQ(lstrcat(buffer, nullptr), nullptr);
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
    EXPECT_STREQ(buffer, "copied+more");
    // Overlapping copies, as when a program shifts a string down in its own buffer.
    char shift[16] = "xxabcdef";
    lstrcpy(shift, shift + 2);
    EXPECT_STREQ(shift, "abcdef");
}

TEST(Lstr, CopyNEdgeCases) {
    struct Case {
        const char* src;
        int max;
        const char* want;  // nullptr: nothing written
    };
    const Case cases[] = {
        {"abcdef", 4, "abc"},     // max - 1 characters and the terminator
        {"abc", 4, "abc"},        // exactly fits
        {"ab", 10, "ab"},         // shorter than max: stops at the terminator
        {"abc", 1, ""},           // room for the terminator only
        {"abc", 0, nullptr},
        {"abc", -3, nullptr},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        char buffer[12];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(lstrcpyn(buffer, c.src, c.max), buffer) << c.src << " " << c.max;
        if (c.want == nullptr) {
            EXPECT_EQ(buffer[0], '#') << c.max;
            continue;
        }
        EXPECT_STREQ(buffer, c.want) << c.src << " " << c.max;
        // Nothing after the terminator is touched.
        size_t end = std::strlen(c.want) + 1;
        EXPECT_EQ(buffer[end], '#') << c.src << " " << c.max;
    }
    char buffer[4] = "xyz";
    EXPECT_EQ(lstrcpyn(buffer, nullptr, 4), nullptr);
    EXPECT_EQ(lstrcpyn(nullptr, "a", 4), nullptr);
}

// Each entry sorts strictly before the next one for lstrcmp.
const char* const kSorted[] = {
    "",
    " ",
    "!",
    "-",
    "~",
    "\xD7",        // ×: a symbol, so before the digits
    "0",
    "1",
    "\xB9",        // ¹ next to 1
    "10",
    "2",
    "9",
    "a",
    "A",
    "\xE1",        // á: accented after plain, lower before upper
    "\xC1",        // Á
    "\xE0",        // à
    "\xE4",        // ä
    "\xC4",        // Ä
    "ab",          // a longer word comes after every form of "a"
    "Ab",
    "AB",
    ("\xE1" "b"),  // áb after ab, before ac
    "ac",
    "ae",
    "\xE6",        // æ sorts as "ae"
    "\xC6",        // Æ
    "af",
    "b",
    "c",
    "\xE7",        // ç
    "d",
    "e",
    "\xE9",        // é
    "f",
    "n",
    "\xF1",        // ñ
    "o",
    "\xF6",        // ö
    "\xF8",        // ø
    "resume",
    "Resume",
    "r\xE9sum\xE9",  // résumé
    "R\xE9sum\xE9",
    "rez",
    "ss",
    "\xDF",        // ß sorts as "ss"
    "st",
    "t",
    "th",
    "\xFE",        // þ sorts as "th"
    "\xDE",        // Þ
    "ti",
    "y",
    "\xFD",        // ý
    "\xFF",        // ÿ
    "z",
    "Z",
};

TEST(Lstrcmp, CollationOrder) {
    const size_t n = std::size(kSorted);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(lstrcmp(kSorted[i], kSorted[i]), 0) << i;
        for (size_t j = i + 1; j < n; ++j) {
            EXPECT_LT(lstrcmp(kSorted[i], kSorted[j]), 0) << i << " < " << j;
            EXPECT_GT(lstrcmp(kSorted[j], kSorted[i]), 0) << j << " > " << i;
        }
    }
    // A sort by lstrcmp gives the table back from any start.
    std::vector<std::string> list(std::begin(kSorted), std::end(kSorted));
    std::reverse(list.begin(), list.end());
    std::sort(list.begin(), list.end(),
              [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(list, std::vector<std::string>(std::begin(kSorted), std::end(kSorted)));
}

TEST(Lstrcmp, CaseInsensitiveForm) {
    struct Case {
        const char* a;
        const char* b;
        int want;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"r\xE9sum\xE9", "R\xC9SUM\xC9", 0},  // résumé, RÉSUMÉ
        {"\xE6", "\xC6", 0},                  // æ, Æ
        {"resume", "r\xE9sum\xE9", -1},       // accents still count
        {"abc", "ABD", -1},
        {"ABD", "abc", 1},
        {"Zebra", "apple", 1},
        {"item10", "item9", -1},               // digits compare as characters
        {"", "a", -1},
        {nullptr, "", 0},                      // NULL is the empty string
        {nullptr, "a", -1},
    };
    for (const Case& c : cases) {
        int r = lstrcmpi(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.want) << (c.a ? c.a : "NULL") << " vs " << c.b;
    }
    EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmp(nullptr, "a"), 0);
}

TEST(AnsiCase, StringsBuffersAndCharacters) {
    char text[] = "Gr\xFC\xDF" "e, \xC9t\xE9 \xD7\xF7 \xFF!";  // Grüße, Été ×÷ ÿ!
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "GR\xDC\xDF" "E, \xC9T\xC9 \xD7\xF7 \xFF!");  // ß, ÿ, × and ÷ stay
    EXPECT_EQ(AnsiLower(text), text);
    EXPECT_STREQ(text, "gr\xFC\xDF" "e, \xE9t\xE9 \xD7\xF7 \xFF!");

    // The buffer forms convert exactly `length` bytes, terminators included.
    char buffer[] = {'a', '\0', 'b', 'c'};
    EXPECT_EQ(AnsiUpperBuff(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 4), std::string("A\0Bc", 4));
    EXPECT_EQ(AnsiLowerBuff(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), std::string("a\0bc", 4));
    EXPECT_EQ(AnsiUpperBuff(nullptr, 4), 0u);

    // A pointer with a zero high part carries one character.
    struct CharCase {
        unsigned char in, upper, lower;
    };
    const CharCase chars[] = {
        {'a', 'A', 'a'}, {'Z', 'Z', 'z'}, {'5', '5', '5'}, {0xE9, 0xC9, 0xE9},
        {0xC9, 0xC9, 0xE9}, {0xDF, 0xDF, 0xDF}, {0xF7, 0xF7, 0xF7}, {0xD7, 0xD7, 0xD7},
    };
    for (const CharCase& c : chars) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{c.in}))), c.upper)
            << int(c.in);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{c.in}))), c.lower)
            << int(c.in);
    }
}

TEST(AnsiCase, CharacterClasses) {
    struct Case {
        unsigned char c;
        bool alpha, upper, lower;
    };
    const Case cases[] = {
        {'a', true, false, true},    {'Q', true, true, false},   {'7', false, false, false},
        {' ', false, false, false},  {0xC0, true, true, false},  {0xDE, true, true, false},
        {0xE0, true, false, true},   {0xDF, true, false, true},  {0xFF, true, false, true},
        {0xD7, false, false, false}, {0xF7, false, false, false}, {0xB5, false, false, false},
        {0xAA, false, false, false},
    };
    for (const Case& c : cases) {
        char ch = static_cast<char>(c.c);
        EXPECT_EQ(bool(IsCharAlpha(ch)), c.alpha) << int(c.c);
        EXPECT_EQ(bool(IsCharUpper(ch)), c.upper) << int(c.c);
        EXPECT_EQ(bool(IsCharLower(ch)), c.lower) << int(c.c);
        EXPECT_EQ(bool(IsCharAlphaNumeric(ch)), c.alpha || (c.c >= '0' && c.c <= '9')) << int(c.c);
    }
    EXPECT_TRUE(IsCharAlphaNumeric('0'));
    EXPECT_FALSE(IsCharAlphaNumeric('\xB2'));  // ² is no digit
}

TEST(AnsiCase, NextAndPrevStayInsideTheString) {
    const char text[] = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2);  // not past the terminator
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text);    // not before the start
    EXPECT_EQ(AnsiNext(nullptr), nullptr);
}

// One byte converted between two character sets by the C library.
int IconvByte(const char* to, const char* from, unsigned char c) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -2;
    char in[1] = {static_cast<char>(c)};
    char out[8];
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || outLeft != sizeof out - 1) return -1;
    return static_cast<unsigned char>(out[0]);
}

std::string ToOem(const std::string& ansi) {
    std::string out(ansi.size(), '\0');
    AnsiToOem(ansi.c_str(), out.data());
    return out;
}

std::string ToAnsi(const std::string& oem) {
    std::string out(oem.size(), '\0');
    OemToAnsi(oem.c_str(), out.data());
    return out;
}

TEST(AnsiOem, AgreesWithTheCodePageCharts) {
    if (IconvByte("IBM437", "ISO-8859-1", 'A') != 'A') GTEST_SKIP() << "no IBM437 converter";
    // Every Latin-1 character that code page 437 also has goes to that character, and back.
    int partners = 0;
    for (int c = 0xA0; c <= 0xFF; ++c) {
        int oem = IconvByte("IBM437", "ISO-8859-1", static_cast<unsigned char>(c));
        std::string ansi(1, static_cast<char>(c));
        std::string converted = ToOem(ansi);
        if (oem >= 0x80) {
            ++partners;
            EXPECT_EQ(static_cast<unsigned char>(converted[0]), oem) << std::hex << c;
            EXPECT_EQ(ToAnsi(converted), ansi) << std::hex << c;
        } else if (c != 0xA7 && c != 0xB6) {  // § and ¶: OEM glyphs below 0x20, see below
            // Without a partner: a look-alike or '_' from plain ASCII.
            auto got = static_cast<unsigned char>(converted[0]);
            EXPECT_TRUE(got >= 0x20 && got < 0x7F) << std::hex << c << " gave " << int(got);
        }
    }
    EXPECT_GT(partners, 50);
    // The same from the OEM side, for the upper half of the code page.
    for (int c = 0x80; c <= 0xFF; ++c) {
        int ansi = IconvByte("ISO-8859-1", "IBM437", static_cast<unsigned char>(c));
        if (ansi < 0) continue;
        EXPECT_EQ(static_cast<unsigned char>(ToAnsi(std::string(1, char(c)))[0]), ansi) << std::hex << c;
    }
}

TEST(AnsiOem, LookAlikesAndSpecialPlaces) {
    struct Case {
        const char* oem;
        const char* ansi;
    };
    const Case oemToAnsi[] = {
        {"\xDA\xC4\xBF", "+-+"},        // box corners and lines
        {"\xB3\xBA\xCD", "||="},
        {"\xB0\xDB", "__"},             // shades and blocks have no look-alike
        {"\x14\x15", "\xB6\xA7"},       // ¶ and § live among the OEM control glyphs
        {"\x9F", "\x83"},               // ƒ is in the ANSI set's 0x80 row
        {"ABC 123\t\r\n", "ABC 123\t\r\n"},
    };
    for (const Case& c : oemToAnsi) EXPECT_EQ(ToAnsi(c.oem), c.ansi) << c.ansi;
    const Case ansiToOem[] = {
        {"AEIOU", "\xC0\xC8\xCC\xD2\xD9"},  // accented capitals 437 lacks: the plain letter
        {"\"\"'-", "\x93\x94\x92\x96"},     // typographic quotes and dashes
        {"\x15\x14", "\xA7\xB6"},           // § ¶
        {"_", "\x80"},                      // € has nothing close
    };
    for (const Case& c : ansiToOem) EXPECT_EQ(ToOem(c.ansi), c.oem) << c.oem;

    // In place, as programs call it on their own buffer.
    char text[] = "caf\xE9";
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "caf\x82");
    OemToAnsi(text, text);
    EXPECT_STREQ(text, "caf\xE9");
    AnsiToOem(nullptr, text);  // no fault
}

}  // namespace
