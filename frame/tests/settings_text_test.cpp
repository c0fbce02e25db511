// The text forms of the common settings: colours and positions as the applets read them,
// and the "%d" and "%u" forms they write.
#include <gtest/gtest.h>

#include "frame/settings_text.h"

namespace zq::frame {
namespace {

TEST(SettingsText, DisplayColorReadsTheFirstThreeNumbers) {
    struct Case {
        const char* text;
        bool missingIsDefault;
        COLORREF colour;
    };
    const Case cases[] = {
        {"0 128 255", false, RGB(0, 128, 255)},
        {"0,128,255", false, RGB(0, 128, 255)},
        {" 0 ,  128,,255 ", false, RGB(0, 128, 255)},
        {"300,0,0", false, RGB(44, 0, 0)},
        {"-1,256,511", false, RGB(255, 0, 255)},
        {"1,2,3,4", false, RGB(1, 2, 3)},
        {"10", false, RGB(10, 0, 0)},
        {"10", true, RGB(10, 255, 255)},
        {"", false, RGB(0, 0, 0)},
        {"", true, RGB(0, 255, 255)},
        {"red,7,x", false, RGB(0, 7, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDisplayColor(c.text, c.missingIsDefault), c.colour) << '"' << c.text << '"';
    EXPECT_EQ(ParseDisplayColor(nullptr, true), kDefaultDisplayColor);
}

TEST(SettingsText, TheDimColourIsAQuarter) {
    EXPECT_EQ(DimColor(RGB(255, 255, 255)), RGB(64, 64, 64));
    EXPECT_EQ(DimColor(RGB(0, 255, 255)), RGB(0, 64, 64));
    EXPECT_EQ(DimColor(RGB(3, 2, 1)), RGB(1, 0, 0));
}

TEST(SettingsText, PositionsAreSixteenBitSignedNumbers) {
    struct Case {
        const char* text;
        int x, y;
    };
    const Case cases[] = {
        {"-50, 20", -50, 20}, {"65486, 20", -50, 20}, {"65486 20", -50, 20}, {"0,0", 0, 0},
        {"", 0, 0},           {"17", 17, 0},          {"32767,32768", 32767, -32768},
    };
    for (const Case& c : cases) {
        const POINT p = ParsePosition(c.text);
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
    }
}

TEST(SettingsText, UnsignedFormsWriteSixteenBits) {
    struct Case {
        const char* form;
        int a, b, c;
        const char* text;
    };
    const Case cases[] = {
        {"%d, %d", -50, 20, 0, "-50, 20"},
        {"%u, %u", -50, 20, 0, "65486, 20"},
        {"%u %u", -1, 3, 0, "65535 3"},
        {"%d %d %d", 0, 128, 255, "0 128 255"},
        {"%u %u %u", 0, 128, 255, "0 128 255"},
        {"%u", 1, 0, 0, "1"},
    };
    for (const Case& c : cases) {
        char text[48];
        FormatNumbers(text, sizeof text, c.form, c.a, c.b, c.c);
        EXPECT_STREQ(text, c.text) << c.form;
    }
    // What a "%u" writes, the reading gives back.
    char text[48];
    FormatNumbers(text, sizeof text, "%u, %u", -50, -3);
    EXPECT_EQ(ParsePosition(text).x, -50);
    EXPECT_EQ(ParsePosition(text).y, -3);
}

}  // namespace
}  // namespace zq::frame
