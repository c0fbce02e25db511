// The drawing shared by the standard controls: the Windows 3.1 push-button face and the
// three-dimensional borders of dialogs (raised and sunken, light grey faces), arrows, and
// cached brushes of the system colours.
#pragma once

#include "windows.h"

namespace zq::user {

// A solid brush of a system colour, made once and kept (never delete it).
HBRUSH SysColorBrush(int colorIndex);

// The brush a control fills itself with: its parent's answer to WM_CTLCOLOR (`ctlType` one
// of the CTLCOLOR_ kinds), which also sets the DC's colours; DefWindowProc's window colours
// when the parent gives none. The parent may destroy the control meanwhile: callers check.
HBRUSH ParentControlBrush(HWND control, HDC dc, int ctlType);

// One-pixel lines along the rectangle's edges (its right and bottom edges are the last
// pixels inside it): `topLeft` on the top and left, `bottomRight` on the bottom and right.
void DrawEdgeLines(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// A two-pixel sunken border inside `r` (edit fields, list boxes): grey and white outside,
// black and light grey inside. Returns what lies inside it.
RECT DrawSunkenBorder(HDC dc, const RECT& r);
// A two-pixel raised border inside `r`: white and black outside, light grey and grey inside.
RECT DrawRaisedBorder(HDC dc, const RECT& r);

// A push button's face in `r`: a black outline with cut corners (two pixels thick for the
// default button), the face in COLOR_BTNFACE with highlight and shadow, or pressed in.
// Returns the face's inside, where the caption goes (moved by a pixel when pressed).
RECT DrawPushButtonFace(HDC dc, const RECT& r, bool pressed, bool isDefault);

// A box with a complete black outline inside `r` (scroll bar arrows and thumbs, the combo
// box button): its face raised (white top and left, a shadow bottom and right, two pixels
// wide on boxes of 10 pixels or more) or pressed flat (a shadow line top and left).
// Returns the face inside the outline.
RECT DrawOutlinedBox(HDC dc, const RECT& r, bool pressed);

enum class ArrowDirection { Up, Down, Left, Right };
// A filled arrow centred in `r`, black, or grey with a white shadow when disabled.
void DrawArrow(HDC dc, const RECT& r, ArrowDirection direction, bool enabled);

}  // namespace zq::user
