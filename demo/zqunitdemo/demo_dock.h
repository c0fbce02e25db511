// The docking demo's protocol: its host (zqhostdemo) and its unit (zqunitdemo) are two
// programs that meet only through windows and window messages.
//
// The unit started alone is a top-level window of its own. A host that starts finds a
// running unit with FindWindow and sends it DEMO_DOCK_MESSAGE with the host window in
// the word parameter; the unit makes itself a child of that window (SetParent) and
// answers 1, and the host places and shows it under its strip. A host that finds no unit
// starts one (WinExec); the unit then finds the host and creates itself as its child, and
// tells the host with DEMO_UNIT_READY. The host's Unit menu holds the unit's commands:
// it passes them on, and the unit sets their check marks in WM_INITMENU.
#pragma once

#include <windows.h>

#include "demo_dock_ids.h"

// The registered docking message, the same number in both programs; its word parameter
// is a window (the host's), translated for the receiver.
inline UINT DemoDockMessage() {
    static const UINT message = [] {
        const UINT m = RegisterWindowMessage(DEMO_DOCK_MESSAGE_NAME);
        ZqRegisterMessageParams(m, ZQMP_HWND, ZQMP_VALUE);
        return m;
    }();
    return message;
}

// Both programs' WM_CTLCOLOR: labels and buttons on the grey face, as in a dialog.
inline LRESULT DemoFaceColors(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) != CTLCOLOR_STATIC && HIWORD(lParam) != CTLCOLOR_BTN)
        return DefWindowProc(hwnd, WM_CTLCOLOR, wParam, lParam);
    static const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    SetTextColor(HDC(wParam), GetSysColor(COLOR_BTNTEXT));
    SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
    return static_cast<LRESULT>(static_cast<WORD>(face));
}
