// GetFileTitle: the name without its directory, the size a short buffer needs, and names
// that are none.
#include <gtest/gtest.h>

#include <cstring>

#include "commdlg.h"

namespace {

TEST(GetFileTitle, GivesTheNameAloneOrTheRoomItNeedsOrRefusesWhatIsNoName) {
    struct Case {
        const char* file;
        WORD size;
        short result;
        const char* title;  // what the buffer holds afterwards
    };
    const Case cases[] = {
        {"c:\\sounds\\gong.wav", 20, 0, "gong.wav"},
        {"gong.wav", 20, 0, "gong.wav"},
        {"c:gong.wav", 20, 0, "gong.wav"},
        {"c:/sounds/Morning Birds.wav", 20, 0, "Morning Birds.wav"},
        {"c:\\sounds\\gong.wav", 9, 0, "gong.wav"},
        {"c:\\sounds\\gong.wav", 8, 9, "untouched"},
        {"c:\\sounds\\", 20, -1, "untouched"},
        {"c:\\sounds\\*.wav", 20, -1, "untouched"},
        {"c:\\sounds\\a|b", 20, -1, "untouched"},
        {"", 20, -1, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        char title[32] = "untouched";
        EXPECT_EQ(GetFileTitle(c.file, title, c.size), c.result);
        EXPECT_STREQ(title, c.title);
    }
    EXPECT_EQ(GetFileTitle(nullptr, nullptr, 0), -1);
    EXPECT_EQ(GetFileTitle("gong.wav", nullptr, 0), 9);
}

}  // namespace
