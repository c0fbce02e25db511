// wsprintf: the Windows 3.1 conversions, 16-bit arguments, the 1024-character limit and
// the bounded forms.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "windows.h"

namespace {

template <class... Args>
std::string Fmt(const char* format, Args... args) {
    char buffer[256];
    int n = wsprintfn(buffer, sizeof buffer, format, args...);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

struct Case {
    std::string got;
    const char* want;
};

void ExpectAll(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Wsprintf, Conversions) {
    const Case cases[] = {
        {Fmt("%d|%i|%u", 42, -7, 7), "42|-7|7"},
        {Fmt("%x %X", 0xBEEF, 0xBEEF), "beef BEEF"},
        {Fmt("%c%c", 'O', 'K'), "OK"},
        {Fmt("%c", 0x1C1), "\xC1"},  // a character is the low byte
        {Fmt("%s and %s", "this", "that"), "this and that"},
        {Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
        {Fmt("100%%"), "100%"},
        {Fmt("%s=%d, %s=%lu", "a", 1, "b", DWORD{70000}), "a=1, b=70000"},
    };
    ExpectAll(cases, std::size(cases));
}

TEST(Wsprintf, PlainNumbersAreSixteenBits) {
    const Case cases[] = {
        {Fmt("%u", -50), "65486"},
        {Fmt("%d", 65486), "-50"},
        {Fmt("%d %d", 32767, -32768), "32767 -32768"},
        {Fmt("%d", 32768), "-32768"},
        {Fmt("%u", 65536), "0"},
        {Fmt("%x", 0x12345), "2345"},
        {Fmt("%X", -1), "FFFF"},
    };
    ExpectAll(cases, std::size(cases));
}

TEST(Wsprintf, LongNumbersAreThirtyTwoBits) {
    const Case cases[] = {
        {Fmt("%ld", LONG{INT32_MIN}), "-2147483648"},
        {Fmt("%ld", LONG{INT32_MAX}), "2147483647"},
        {Fmt("%li", LONG{-1}), "-1"},
        {Fmt("%lu", DWORD{0xFFFFFFFF}), "4294967295"},
        {Fmt("%lu", LONG{-50}), "4294967246"},
        {Fmt("%lx %lX", DWORD{0xDEADBEEF}, DWORD{0xDEADBEEF}), "deadbeef DEADBEEF"},
        {Fmt("%ld", 65486L), "65486"},
    };
    ExpectAll(cases, std::size(cases));
}

TEST(Wsprintf, FlagsWidthAndPrecision) {
    const Case cases[] = {
        {Fmt("[%5d]", 42), "[   42]"},
        {Fmt("[%-5d]", 42), "[42   ]"},
        {Fmt("[%05d]", 42), "[00042]"},
        {Fmt("[%05d]", -42), "[-0042]"},        // zeros go after the sign
        {Fmt("[%-05d]", 42), "[42   ]"},        // left wins over zero
        {Fmt("[%2d]", 12345), "[12345]"},       // width never cuts a number
        {Fmt("[%.3d]", 7), "[007]"},            // precision: least number of digits
        {Fmt("[%.3d]", -7), "[-007]"},
        {Fmt("[%6.3d]", 7), "[   007]"},
        {Fmt("[%06.3d]", 7), "[   007]"},       // a precision turns zero padding off
        {Fmt("[%#x] [%#X]", 255, 255), "[0xff] [0XFF]"},
        {Fmt("[%#06x]", 255), "[0x00ff]"},      // zeros go after the prefix
        {Fmt("[%#6x]", 255), "[  0xff]"},
        {Fmt("[%#x]", 0), "[0x0]"},
        {Fmt("[%#lx]", DWORD{0x10000}), "[0x10000]"},
        {Fmt("[%#d]", 5), "[5]"},               // # means nothing to decimals
        {Fmt("[%3c] [%-3c]", 'A', 'B'), "[  A] [B  ]"},
        {Fmt("[%5s] [%-5s]", "abc", "abc"), "[  abc] [abc  ]"},
        {Fmt("[%.2s] [%5.2s]", "abcdef", "abcdef"), "[ab] [   ab]"},
        {Fmt("[%.3s]", static_cast<const char*>(nullptr)), "[(nu]"},
        {Fmt("[%.0s]", "abc"), "[]"},
    };
    ExpectAll(cases, std::size(cases));
}

TEST(Wsprintf, UnknownConversionsAreWrittenAsTheyStand) {
    // No argument is taken, so the ones after still line up.
    const Case cases[] = {
        {Fmt("%q %d", 7), "%q 7"},
        {Fmt("%5.2f %d", 9), "%5.2f 9"},
        {Fmt("%+d %d", 3), "%+d 3"},
        {Fmt("%lq"), "%lq"},
        {Fmt("50%"), "50%"},
        {Fmt("end %-5"), "end %-5"},
    };
    ExpectAll(cases, std::size(cases));
}

TEST(Wsprintf, UnboundedFormStopsAtWindowsLimit) {
    std::string longText(2000, 'x');
    char buffer[2048];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%s", longText.c_str()), 1024);
    EXPECT_EQ(buffer[1023], 'x');
    EXPECT_EQ(buffer[1024], '\0');
    EXPECT_EQ(buffer[1025], '#');

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%99999d", 1), 1024);  // a huge width is cut the same way
    EXPECT_EQ(buffer[1024], '\0');
    EXPECT_EQ(buffer[1025], '#');
}

TEST(Wsprintf, BoundedFormsCutAndTerminate) {
    struct BoundCase {
        int outSize;
        const char* format;
        const char* want;  // nullptr: the buffer is left alone
    };
    const BoundCase cases[] = {
        {6, "%s", "abcde"},
        {9, "%s", "abcdefgh"},   // exact fit
        {1, "%s", ""},
        {0, "%s", nullptr},
        {-5, "%s", nullptr},
        {4, "%.0s%05d", "000"},  // cut inside the padding
        {10, "%s%d", "abcdefgh4"},  // cut inside the number
    };
    for (const BoundCase& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        int n = wsprintfn(buffer, c.outSize, c.format, "abcdefgh", 42);
        if (c.want == nullptr) {
            EXPECT_EQ(n, 0) << c.outSize;
            EXPECT_EQ(buffer[0], '#') << c.outSize;
            continue;
        }
        EXPECT_STREQ(buffer, c.want) << c.outSize << " " << c.format;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want)));
        EXPECT_EQ(buffer[c.outSize], '#') << "wrote past outSize " << c.outSize;
    }
    EXPECT_EQ(wsprintfn(nullptr, 10, "%d", 1), 0);
    char buffer[4] = "xyz";
    EXPECT_EQ(wsprintfn(buffer, sizeof buffer, nullptr), 0);
    EXPECT_STREQ(buffer, "");
}

// The va_list forms, as a program's own logging helper would call them.
int Forward(char* out, int outSize, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = outSize < 0 ? wvsprintf(out, format, args) : wvsprintfn(out, outSize, format, args);
    va_end(args);
    return n;
}

TEST(Wsprintf, VaListForms) {
    char buffer[32];
    EXPECT_EQ(Forward(buffer, -1, "%s %d %lx", "v", -1, DWORD{0xABCDEF}), 11);
    EXPECT_STREQ(buffer, "v -1 abcdef");
    EXPECT_EQ(Forward(buffer, 5, "%s %d", "v", 12345), 4);
    EXPECT_STREQ(buffer, "v 12");
}

}  // namespace
