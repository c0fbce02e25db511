// What the scroll bar files share: which bar a call means, how a bar is laid out along its
// length, how it is drawn, and the one bar the mouse is tracking.
//
// A bar is laid out in its own rectangle, outline included: an arrow box at each end, as
// long as the bar is thick, and a square thumb between them, neighbours sharing their
// black outline. A window's standard bar reaches one pixel past its area onto each frame
// line beside it, so that the frame's line serves as the bar's outline there; it is drawn
// clipped to its area.
#pragma once

#include "user/window.h"

namespace zq::user::scroll {

using State = Window::ScrollBarState;

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct Layout {
    RECT bar{};  // the whole bar, outline included
    bool vertical = true;
    bool enabled = true;  // the window is enabled (a control greys a disabled one)
    int length = 0;     // along the bar
    int box = 0;        // an arrow box's length along the bar
    int trackStart = 0;  // the thumb's leading edge runs from here ...
    int travel = 0;      // ... over this many pixels
    int thumb = -1;      // the thumb's leading edge; -1 when there is none
    int thumbLength = 0;
};

// The state behind a window's bar: SB_HORZ or SB_VERT of any window, SB_CTL of a scroll
// bar control; nullptr for anything else.
State* StateOf(Window* w, int bar);
bool IsScrollBarControl(const Window* w);
// WM_VSCROLL / WM_HSCROLL with a code: to the window itself for a standard bar, with the
// control's handle in the high word of lParam to a control's parent.
void Notify(Window* w, int bar, int code, int position);
bool IsVertical(const Window* w, int bar);
// Whether the bar is there to be seen: a standard bar while its style bit is set.
bool IsShown(const Window* w, int bar);

// The bar's rectangle in the coordinates it is drawn in (window coordinates for a
// standard bar, client coordinates for a control), and a screen point in them.
RECT BarRect(const Window* w, int bar);
POINT ToBarCoordinates(const Window* w, int bar, POINT screen);

// The thumb is there when the bar is long enough, its range is not empty, and neither
// the window nor both arrows are disabled. `dragged` places it at a given leading edge.
Layout LayOut(const RECT& bar, bool vertical, const State& s, bool enabled, int dragged = -1);
Part PartAt(const Layout& l, POINT p);
// The position a thumb dragged to a leading edge stands for.
int PositionForThumb(const Layout& l, const State& s, int edge);
// Whether a part may be pressed: an arrow that is enabled, or a page area beside a thumb.
bool PartEnabled(const Layout& l, const State& s, Part part);

// What the tracking loop shows while it runs: the part held down (drawn pressed while the
// mouse is over it) and where the thumb is dragged.
struct Tracking {
    HWND hwnd;
    int bar = -1;
    Part part = Part::None;
    bool pressed = false;
    int thumbEdge = -1;
};
Tracking& CurrentTracking();
bool IsTracked(const Window* w, int bar);

// Draws a laid-out bar; `track` fills the track (a control's WM_CTLCOLOR brush), and a
// `focused` control marks its thumb while no press is held.
void PaintBar(HDC dc, const Layout& l, const State& s, HBRUSH track, const Tracking* tracking, bool focused);
// Draws a bar where it is now: a standard bar into the window DC, a control into its
// client area. Nothing is drawn while the window is not on the screen.
void RedrawBar(Window* w, int bar);
// The control's whole picture (WM_PAINT and immediate redraws).
void PaintControl(Window* w, HDC dc);

}  // namespace zq::user::scroll
