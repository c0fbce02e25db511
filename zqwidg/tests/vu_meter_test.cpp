// The level meter: how many segments a level lights, and what it paints.
#include "widg_fixture.h"
#include "zqwidg/vu_meter.h"

namespace zq::widg::test {
namespace {

TEST(VuMeter, LevelsLightSegmentsFromTheLeft) {
    struct Case {
        int level, segments, lit;
    };
    for (const Case& c : {Case{0, 14, 0}, Case{255, 14, 14}, Case{128, 14, 7}, Case{1, 14, 0}, Case{10, 14, 1},
                          Case{300, 14, 14}, Case{-3, 14, 0}, Case{200, 0, 0}})
        EXPECT_EQ(VuLitSegments(c.level, c.segments), c.lit) << c.level << " of " << c.segments;
    EXPECT_EQ(VuSegmentCount(59), 14);
    EXPECT_EQ(VuSegmentCount(2), 0);
    // Green, then yellow, then red toward the end, and darker when unlit.
    EXPECT_EQ(VuSegmentColour(0, 14, true), RGB(0, 255, 0));
    EXPECT_EQ(VuSegmentColour(13, 14, true), RGB(255, 0, 0));
    EXPECT_NE(VuSegmentColour(13, 14, false), RGB(255, 0, 0));
}

class VuMeterTest : public WidgTest {};

TEST_F(VuMeterTest, TheMeterPaintsItsLevel) {
    const HWND meter = Make(ZQWIDG_VU_H, 0, 76, 68, 61, 8, 3);
    ASSERT_TRUE(meter);
    const int n = VuSegmentCount(59);
    for (int level : {0, 128, 255, 999}) {
        SCOPED_TRACE(level);
        SendMessage(meter, VUM_SETLEVEL, static_cast<WPARAM>(level), 0);
        UpdateWindow(meter);
        const int lit = VuLitSegments(level, n);
        const HDC dc = GetDC(meter);
        // Segment i's middle column, in the meter's middle row.
        int shownLit = 0;
        for (int i = 0; i < n; ++i) {
            const int x = 1 + 1 + (59 - (n * kVuSegmentPitch + 1)) + i * kVuSegmentPitch + 1;
            if (GetPixel(dc, x, 4) == VuSegmentColour(i, n, true)) ++shownLit;
        }
        ReleaseDC(meter, dc);
        EXPECT_EQ(shownLit, lit);
    }
    Pump();
    EXPECT_TRUE(Notifications().empty()) << "a meter tells nothing";
}

}  // namespace
}  // namespace zq::widg::test
