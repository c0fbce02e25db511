// Slider geometry (slider_geometry.h).
#include "zqwidg/slider_geometry.h"

#include <algorithm>

namespace zq::widg {
namespace {

constexpr int kKnobLength = 10;   // along the axis, when there is room
constexpr int kKnobBreadthV = 24;  // a fader's knob, across
constexpr int kKnobBreadthH = 16;  // a balance knob, across
constexpr int kGrooveBreadth = 4;

int Extent(const SliderGeometry& g) { return g.axis == Axis::Vertical ? g.height : g.width; }
int Across(const SliderGeometry& g) { return g.axis == Axis::Vertical ? g.width : g.height; }

}  // namespace

int ClampPosition(int position) { return std::clamp(position, 0, kMaxPosition); }

SliderGeometry ComputeSliderGeometry(Axis axis, int width, int height) {
    SliderGeometry g;
    g.axis = axis;
    g.width = std::max(width, 0);
    g.height = std::max(height, 0);
    const int extent = Extent(g), across = Across(g);
    g.knobLength = extent >= 3 * kKnobLength ? kKnobLength : std::max(extent / 3, 2);
    const int breadth = axis == Axis::Vertical ? kKnobBreadthV : kKnobBreadthH;
    g.knobBreadth = std::clamp(across - 2, 2, breadth);
    g.trackStart = 1;
    g.travel = std::max(extent - 2 - g.knobLength, 0);
    return g;
}

int KnobEdge(const SliderGeometry& g, int position) {
    const int p = ClampPosition(position);
    const int fromStart = g.axis == Axis::Vertical ? kMaxPosition - p : p;
    return g.trackStart + (fromStart * g.travel + kMaxPosition / 2) / kMaxPosition;
}

RECT KnobRect(const SliderGeometry& g, int position) {
    const int edge = KnobEdge(g, position);
    const int across = Across(g);
    const int side = (across - g.knobBreadth) / 2;
    RECT r;
    if (g.axis == Axis::Vertical) SetRect(&r, side, edge, side + g.knobBreadth, edge + g.knobLength);
    else SetRect(&r, edge, side, edge + g.knobLength, side + g.knobBreadth);
    return r;
}

int PositionFromKnobEdge(const SliderGeometry& g, int edge) {
    if (g.travel <= 0) return g.axis == Axis::Vertical ? kMaxPosition : 0;
    const int offset = std::clamp(edge - g.trackStart, 0, g.travel);
    const int fromStart = (offset * kMaxPosition + g.travel / 2) / g.travel;
    return g.axis == Axis::Vertical ? kMaxPosition - fromStart : fromStart;
}

RECT GrooveRect(const SliderGeometry& g) {
    const int across = Across(g);
    const int side = (across - kGrooveBreadth) / 2;
    const int first = g.trackStart + g.knobLength / 2 - 2;
    const int last = g.trackStart + g.travel + (g.knobLength + 1) / 2 + 2;
    RECT r;
    if (g.axis == Axis::Vertical) SetRect(&r, side, first, side + kGrooveBreadth, last);
    else SetRect(&r, first, side, last, side + kGrooveBreadth);
    return r;
}

int KnobCentre(const SliderGeometry& g, int position) { return KnobEdge(g, position) + g.knobLength / 2; }

int AlongAxis(const SliderGeometry& g, POINT p) { return g.axis == Axis::Vertical ? p.y : p.x; }

int LineStep(const SliderGeometry& g) {
    if (g.travel <= 0) return 1;
    return std::max(1, (kMaxPosition + g.travel - 1) / g.travel);
}

}  // namespace zq::widg
