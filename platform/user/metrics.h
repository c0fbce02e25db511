// The platform's fixed system metrics and the non-client sizes a window style implies.
//
// The values are those of Windows 3.1 on a VGA-class screen. They are constants rather
// than settings so that window-rectangle arithmetic (AdjustWindowRect against the client
// area a window really gets) is exact on every machine.
#pragma once

#include "windows.h"

namespace zq::user::metrics {

inline constexpr int kCxBorder = 1;
inline constexpr int kCyBorder = 1;
inline constexpr int kCxDlgFrame = 4;
inline constexpr int kCyDlgFrame = 4;
inline constexpr int kCxFrame = 4;
inline constexpr int kCyFrame = 4;
inline constexpr int kCyCaption = 20;  // the caption bar with the border lines above and below it
inline constexpr int kCyMenu = 18;     // one line of menu bar, its lower border line included
inline constexpr int kCxVScroll = 17;
inline constexpr int kCyHScroll = 17;
inline constexpr int kCyVScroll = 17;  // the arrow boxes
inline constexpr int kCxHScroll = 17;
inline constexpr int kCyVThumb = 17;
inline constexpr int kCxHThumb = 17;
inline constexpr int kCxIcon = 32;
inline constexpr int kCyIcon = 32;
inline constexpr int kCxCursor = 32;
inline constexpr int kCyCursor = 32;
inline constexpr int kCxSize = 18;  // the caption's boxes (system menu, minimize, maximize)
inline constexpr int kCySize = 18;
inline constexpr int kCxMin = 100;
inline constexpr int kCyMin = 26;
inline constexpr int kCxMinTrack = 100;
inline constexpr int kCyMinTrack = 26;
inline constexpr int kCxDoubleClk = 4;
inline constexpr int kCyDoubleClk = 4;
inline constexpr int kCxIconSpacing = 64;
inline constexpr int kCyIconSpacing = 64;

// The width of the frame on each side for a style: a sizing frame, else a dialog frame
// (WS_DLGFRAME without WS_BORDER — WS_CAPTION has both and means the thin border — or
// WS_EX_DLGMODALFRAME), else a thin border, else none.
inline bool HasThickFrame(DWORD style) { return (style & WS_THICKFRAME) != 0; }
inline bool HasDialogFrame(DWORD style, DWORD exStyle) {
    return !HasThickFrame(style) && ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME);
}
inline SIZE FrameSize(DWORD style, DWORD exStyle) {
    if (HasThickFrame(style)) return {kCxFrame, kCyFrame};
    if (HasDialogFrame(style, exStyle)) return {kCxDlgFrame, kCyDlgFrame};
    if (style & WS_BORDER) return {kCxBorder, kCyBorder};
    return {0, 0};
}
inline bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The caption's rows below the top frame. The frame's innermost line is the caption's top
// border, so the caption adds one line less than SM_CYCAPTION; its own last row is the
// line that separates it from what follows.
inline int CaptionRows(DWORD style) { return HasCaption(style) ? kCyCaption - kCyBorder : 0; }

}  // namespace zq::user::metrics
