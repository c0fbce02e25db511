// The sliders' arithmetic: where the knob stands for each position, and back, at the sizes
// the programs make them.
#include <gtest/gtest.h>

#include "zqwidg/slider_geometry.h"

namespace zq::widg {
namespace {

struct Size {
    Axis axis;
    int width, height;
};
// The mixer's faders, tone sliders and balance sliders, and a tall fader.
const Size kSizes[] = {
    {Axis::Vertical, 62, 56}, {Axis::Vertical, 47, 46}, {Axis::Vertical, 47, 200},
    {Axis::Horizontal, 61, 18}, {Axis::Horizontal, 46, 18}, {Axis::Horizontal, 47, 16},
};

TEST(SliderGeometry, TheEndsAreAtTheEdgesAndTheKnobStaysInside) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        const SliderGeometry g = ComputeSliderGeometry(s.axis, s.width, s.height);
        const RECT top = KnobRect(g, s.axis == Axis::Vertical ? 255 : 0);
        const RECT bottom = KnobRect(g, s.axis == Axis::Vertical ? 0 : 255);
        if (s.axis == Axis::Vertical) {
            EXPECT_EQ(top.top, 1);
            EXPECT_EQ(bottom.bottom, s.height - 1);
            EXPECT_GE(top.left, 0);
            EXPECT_LE(top.right, s.width);
        } else {
            EXPECT_EQ(top.left, 1);
            EXPECT_EQ(bottom.right, s.width - 1);
            EXPECT_GE(top.top, 0);
            EXPECT_LE(top.bottom, s.height);
        }
        // The balance centre lies in the middle.
        const RECT centre = KnobRect(g, 128);
        const int middle = s.axis == Axis::Vertical ? (centre.top + centre.bottom) / 2 : (centre.left + centre.right) / 2;
        EXPECT_NEAR(middle, (s.axis == Axis::Vertical ? s.height : s.width) / 2, 1);
    }
}

TEST(SliderGeometry, EveryKnobPlaceGivesBackAPositionThatDrawsThere) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        const SliderGeometry g = ComputeSliderGeometry(s.axis, s.width, s.height);
        for (int p = 0; p <= 255; ++p) {
            const int edge = KnobEdge(g, p);
            // Taken where it is drawn, the knob stays where it is.
            EXPECT_EQ(KnobEdge(g, PositionFromKnobEdge(g, edge)), edge) << p;
        }
        // Dragged past the ends, it stops at them.
        EXPECT_EQ(PositionFromKnobEdge(g, -100), s.axis == Axis::Vertical ? 255 : 0);
        EXPECT_EQ(PositionFromKnobEdge(g, 1000), s.axis == Axis::Vertical ? 0 : 255);
    }
}

TEST(SliderGeometry, AnArrowStepAlwaysMovesTheKnob) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        const SliderGeometry g = ComputeSliderGeometry(s.axis, s.width, s.height);
        const int step = LineStep(g);
        EXPECT_LE(step, 8) << "a step is still a small one";
        for (int p = 0; p + step <= 255; ++p) EXPECT_NE(KnobEdge(g, p), KnobEdge(g, p + step)) << p;
    }
}

TEST(SliderGeometry, TinySlidersDoNotBreakTheArithmetic) {
    for (int extent : {0, 1, 2, 5, 12}) {
        const SliderGeometry g = ComputeSliderGeometry(Axis::Vertical, 10, extent);
        EXPECT_GE(g.travel, 0);
        EXPECT_GE(LineStep(g), 1);
        const int p = PositionFromKnobEdge(g, 3);
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 255);
    }
}

}  // namespace
}  // namespace zq::widg
