// Where a slider's parts lie in its client area, and the mapping between a knob's place
// and a position 0..255: pure arithmetic, shared by painting and input.
//
// The knob moves along the slider's axis between the ends of the client area less one
// pixel; positions spread evenly over that travel, 255 at the top of a vertical slider
// and at the right of a horizontal one.
#pragma once

#include <windows.h>

namespace zq::widg {

enum class Axis { Vertical, Horizontal };

inline constexpr int kMaxPosition = 255;
inline constexpr int kPageStep = 32;

struct SliderGeometry {
    Axis axis = Axis::Vertical;
    int width = 0, height = 0;  // the client area
    int knobLength = 0;         // the knob's size along the axis
    int knobBreadth = 0;        // and across it
    int trackStart = 0;         // the knob's leading edge (top or left) at one end
    int travel = 0;             // how far that edge moves from end to end
};

SliderGeometry ComputeSliderGeometry(Axis axis, int width, int height);

// The knob's leading edge (top or left) at a position.
int KnobEdge(const SliderGeometry& g, int position);
// The knob at a position, in client coordinates.
RECT KnobRect(const SliderGeometry& g, int position);
// The position whose knob's leading edge lies nearest to `edge` (along the axis); the
// ends beyond the travel give 0 or 255.
int PositionFromKnobEdge(const SliderGeometry& g, int edge);
// The slot the knob runs in, across the middle of the slider.
RECT GrooveRect(const SliderGeometry& g);
// Along-axis centre of the knob at a position (where a scale mark for it goes).
int KnobCentre(const SliderGeometry& g, int position);
// The coordinate along the axis of a client point.
int AlongAxis(const SliderGeometry& g, POINT p);
// The step of an arrow key: enough that each press moves the knob at least one pixel.
int LineStep(const SliderGeometry& g);
// Positions outside 0..255 come back inside.
int ClampPosition(int position);

}  // namespace zq::widg
