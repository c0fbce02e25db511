// The sliders' mouse and keyboard: dragging the knob, paging on the track with
// auto-repeat while the button is held, and the keys.
//
// A drag keeps the point where the knob was taken under the pointer, so the knob never
// jumps when it is grabbed off centre. A press on the track beside the knob moves it one
// page toward the pointer, then again every kPageRepeat ms after kPageDelay, until the
// knob reaches the pointer (as a Windows 3.1 scroll bar pages).
#include "widgets/zqwidg.h"
#include "zqwidg/slider.h"

namespace zq::widg {
namespace {

SliderMode ModeOf(HWND slider) { return static_cast<SliderMode>(GetWindowWord(slider, kSliderMode)); }
void SetMode(HWND slider, SliderMode mode) { SetWindowWord(slider, kSliderMode, mode); }

bool TracksDrag(HWND slider) { return (GetWindowLong(slider, GWL_STYLE) & SLS_TRACKNOTIFY) != 0; }

// A user's change: the new position, and the parent told when it moved.
void MoveBy(HWND slider, int delta) {
    if (SetPosition(slider, PositionOf(slider) + delta)) NotifyParent(slider);
}

// Whether the knob has reached the pointer the paging heads for.
bool PagingDone(HWND slider, SliderMode mode) {
    const SliderGeometry g = GeometryOf(slider);
    const int target = static_cast<short>(GetWindowWord(slider, kSliderPageTarget));
    const RECT knob = KnobRect(g, PositionOf(slider));
    const int first = g.axis == Axis::Vertical ? knob.top : knob.left;
    const int last = (g.axis == Axis::Vertical ? knob.bottom : knob.right) - 1;
    // Up means toward the top of a fader but toward the right of a balance slider.
    const bool towardStart = (mode == kPagingUp) == (g.axis == Axis::Vertical);
    return towardStart ? first <= target : last >= target;
}

// One page toward the pointer; false when the knob is there already.
bool PageOnce(HWND slider, SliderMode mode) {
    if (PagingDone(slider, mode)) return false;
    const SliderGeometry g = GeometryOf(slider);
    const int before = PositionOf(slider);
    int after = before + (mode == kPagingUp ? kPageStep : -kPageStep);
    // The last page stops with the knob under the pointer, not beyond it.
    const int target = static_cast<short>(GetWindowWord(slider, kSliderPageTarget));
    const int atPointer = PositionFromKnobEdge(g, target - g.knobLength / 2);
    if (mode == kPagingUp && after > atPointer) after = atPointer > before ? atPointer : before;
    if (mode == kPagingDown && after < atPointer) after = atPointer < before ? atPointer : before;
    MoveBy(slider, after - before);
    return PositionOf(slider) != before;
}

void EndPaging(HWND slider) {
    KillTimer(slider, kPageTimer);
    SetMode(slider, kIdle);
}

}  // namespace

LRESULT SliderButtonDown(HWND slider, POINT p) {
    if (GetFocus() != slider) SetFocus(slider);
    const SliderGeometry g = GeometryOf(slider);
    const RECT knob = KnobRect(g, PositionOf(slider));
    const int along = AlongAxis(g, p);
    SetCapture(slider);
    if (PtInRect(&knob, p)) {
        const int edge = g.axis == Axis::Vertical ? knob.top : knob.left;
        SetWindowWord(slider, kSliderGrab, static_cast<WORD>(along - edge));
        SetWindowWord(slider, kSliderDragStart, static_cast<WORD>(PositionOf(slider)));
        SetMode(slider, kDragging);
        return 0;
    }
    const int edge = g.axis == Axis::Vertical ? knob.top : knob.left;
    const bool beforeKnob = along < edge;  // above a fader's knob, left of a balance knob
    const SliderMode mode = (beforeKnob == (g.axis == Axis::Vertical)) ? kPagingUp : kPagingDown;
    SetWindowWord(slider, kSliderPageTarget, static_cast<WORD>(along));
    SetMode(slider, mode);
    PageOnce(slider, mode);
    SetTimer(slider, kPageTimer, kPageDelay, nullptr);
    return 0;
}

LRESULT SliderMouseMove(HWND slider, POINT p) {
    const SliderMode mode = ModeOf(slider);
    if (mode == kPagingUp || mode == kPagingDown) {
        // Paging follows the pointer along the track, as long as the button is held.
        SetWindowWord(slider, kSliderPageTarget, static_cast<WORD>(AlongAxis(GeometryOf(slider), p)));
        return 0;
    }
    if (mode != kDragging) return 0;
    const SliderGeometry g = GeometryOf(slider);
    const int grab = static_cast<short>(GetWindowWord(slider, kSliderGrab));
    const int edge = AlongAxis(g, p) - grab;
    // Positions share pixels: while the knob stays on its pixel, the position stays too.
    if (edge == KnobEdge(g, PositionOf(slider))) return 0;
    if (SetPosition(slider, PositionFromKnobEdge(g, edge))) {
        UpdateWindow(slider);  // the knob follows the pointer at once
        if (TracksDrag(slider)) NotifyParent(slider);
    }
    return 0;
}

LRESULT SliderButtonUp(HWND slider) {
    const SliderMode mode = ModeOf(slider);
    if (mode == kDragging && !TracksDrag(slider) &&
        PositionOf(slider) != GetWindowWord(slider, kSliderDragStart))
        NotifyParent(slider);
    CancelSliderMode(slider);
    return 0;
}

LRESULT SliderPageTimer(HWND slider) {
    const SliderMode mode = ModeOf(slider);
    if (mode != kPagingUp && mode != kPagingDown) {
        KillTimer(slider, kPageTimer);
        return 0;
    }
    // With the knob under the pointer this pages no more, but the pointer may move on.
    PageOnce(slider, mode);
    SetTimer(slider, kPageTimer, kPageRepeat, nullptr);
    return 0;
}

void CancelSliderMode(HWND slider) {
    const SliderMode mode = ModeOf(slider);
    if (mode == kPagingUp || mode == kPagingDown) EndPaging(slider);
    SetMode(slider, kIdle);
    if (GetCapture() == slider) ReleaseCapture();
}

LRESULT SliderKeyDown(HWND slider, UINT key) {
    const SliderGeometry g = GeometryOf(slider);
    const int line = LineStep(g);
    const bool vertical = g.axis == Axis::Vertical;
    switch (key) {
    case VK_UP:
    case VK_RIGHT: MoveBy(slider, line); break;
    case VK_DOWN:
    case VK_LEFT: MoveBy(slider, -line); break;
    case VK_PRIOR: MoveBy(slider, kPageStep); break;
    case VK_NEXT: MoveBy(slider, -kPageStep); break;
    // Home is the top of a fader (255) and the left end of a horizontal slider (0).
    case VK_HOME: MoveBy(slider, (vertical ? kMaxPosition : 0) - PositionOf(slider)); break;
    case VK_END: MoveBy(slider, (vertical ? 0 : kMaxPosition) - PositionOf(slider)); break;
    default: break;
    }
    return 0;
}

}  // namespace zq::widg
