// The Windows rules for handing profile values back: bounded copies, double-NUL name
// lists cut to small buffers, and the leading-digit number rule.
#include "kernel/profile_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zq::kernel {
namespace {

TEST(ProfileFormat, NameListsInSmallBuffers) {
    const std::vector<std::string> names = {"ab", "cd"};
    struct Case {
        int size;
        int result;
        std::string written;  // the buffer's first `size` bytes; the guard byte after stays
    };
    const Case cases[] = {
        {8, 6, std::string("ab\0cd\0\0", 7) + "#"},  // more room than needed
        {7, 6, std::string("ab\0cd\0\0", 7)},        // exact fit
        {6, 4, std::string("ab\0c\0\0", 6)},         // the last name is cut
        {5, 3, std::string("ab\0\0\0", 5)},          // the cut falls just after a name
        {4, 2, std::string("ab\0\0", 4)},            // a name filled the room exactly
        {3, 1, std::string("a\0\0", 3)},
        {2, 0, std::string("\0\0", 2)},
        {1, 0, std::string("\0", 1)},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        char buf[9];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(CopyProfileNameList(names, buf, c.size), c.result) << "size " << c.size;
        EXPECT_EQ(std::string(buf, c.written.size()), c.written) << "size " << c.size;
        EXPECT_EQ(buf[c.written.size()], '#') << "wrote past the buffer, size " << c.size;
    }
}

TEST(ProfileFormat, NameListsSkipEmptyNamesAndStopAtNul) {
    char buf[16];
    // An empty name would end the list early; a name read with a NUL ends at it.
    EXPECT_EQ(CopyProfileNameList({"a", "", std::string("b\0junk", 6)}, buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 5), std::string("a\0b\0\0", 5));
    EXPECT_EQ(CopyProfileNameList({}, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
    EXPECT_EQ(CopyProfileNameList({"a"}, nullptr, 10), 0);
}

TEST(ProfileFormat, ValuesAreBoundedAndTerminated) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(CopyProfileValue("quoted value", buf, 6), 5);
    EXPECT_EQ(std::string(buf, 7), std::string("quote\0#", 7));
    EXPECT_EQ(CopyProfileValue(std::string("ab\0cd", 5), buf, 8), 2);
    EXPECT_STREQ(buf, "ab");
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(CopyProfileValue("x", buf, 0), 0);
    EXPECT_EQ(CopyProfileValue("x", buf, -1), 0);
    EXPECT_EQ(buf[0], '#');
}

TEST(ProfileFormat, LeadingDigitsMakeTheNumber) {
    struct Case {
        const char* value;
        UINT number;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"  -5", static_cast<UINT>(-5)},
        {"\t7", 7},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"+5", 0},  // only a minus is read
        {"0x10", 0},
        {"007", 7},
        {"4294967295", 4294967295u},
        {"4294967297", 1},  // wraps in 32 bits; the low word is what Win16 gives
        {"65537", 65537},
        {"-2147483648", 0x80000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseProfileInt(c.value), c.number) << c.value;
}

TEST(ProfileFormat, DefaultsAndNames) {
    EXPECT_EQ(ProfileDefault(nullptr), "");
    EXPECT_EQ(ProfileDefault("  keep lead  \t "), "  keep lead");
    EXPECT_EQ(ProfileName(" \tSound  "), "Sound");
    EXPECT_EQ(ProfileName(nullptr), "");
}

}  // namespace
}  // namespace zq::kernel
