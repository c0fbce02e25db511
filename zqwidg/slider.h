// The sliders "zq_slider_v" and "zq_slider_h": their state in the window's extra bytes
// and the parts of their window procedure (slider_proc.cpp, slider_input.cpp,
// slider_paint.cpp).
#pragma once

#include <windows.h>

#include "zqwidg/slider_geometry.h"

namespace zq::widg {

// Offsets of the extra window words.
inline constexpr int kSliderPosition = 0;    // 0..255
inline constexpr int kSliderScale = 2;       // scale marks, 0..SLM_MAXSCALE
inline constexpr int kSliderMode = 4;        // SliderMode
inline constexpr int kSliderGrab = 6;        // a drag: pointer less knob edge, along the axis
inline constexpr int kSliderDragStart = 8;   // a drag: the position it began at
inline constexpr int kSliderPageTarget = 10; // paging: the pointer along the axis
inline constexpr int kSliderExtraBytes = 12;

enum SliderMode : WORD { kIdle = 0, kDragging = 1, kPagingUp = 2, kPagingDown = 3 };

inline constexpr UINT kPageTimer = 1;
inline constexpr UINT kPageDelay = 400;   // ms before paging repeats
inline constexpr UINT kPageRepeat = 80;   // ms between repeated pages

Axis AxisOf(HWND slider);
SliderGeometry GeometryOf(HWND slider);
int PositionOf(HWND slider);
// Sets the position (clamped) and repaints what changed; true when it changed.
bool SetPosition(HWND slider, int position);
// Tells the parent: WM_COMMAND (ID, MAKELONG(slider, SLN_CHANGED)).
void NotifyParent(HWND slider);

void PaintSlider(HWND slider);

// Input; each returns the window procedure's result.
LRESULT SliderButtonDown(HWND slider, POINT p);
LRESULT SliderMouseMove(HWND slider, POINT p);
LRESULT SliderButtonUp(HWND slider);
LRESULT SliderPageTimer(HWND slider);
LRESULT SliderKeyDown(HWND slider, UINT key);
void CancelSliderMode(HWND slider);

}  // namespace zq::widg
