// The common window behaviours: Full Size resizing with its enabling and focus rules,
// keeping a window on the screen, the colour dialog and the objects made from the colours.
#include <commdlg.h>

#include "frame/frame.h"
#include "frame/settings_text.h"
#include "widgets/zqwidg.h"

namespace zq::frame {
namespace {

constexpr int kFullWidth = 632, kSmallWidth = 352;
constexpr int kRepaintFrom = 348;      // the part of the face that Full Size uncovers
constexpr int kBottomStripFrom = 312;  // and the bottom edge's last stretch
constexpr int kBottomStripRows = 6;

// Exactly the children whose rectangle begins inside the window's are enabled; a focus
// that was disabled moves to the first enabled tab stop.
void EnableVisibleChildren(HWND main) {
    RECT window;
    GetWindowRect(main, &window);
    const HWND focus = GetFocus();
    bool focusLost = false;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        const bool inside = r.left <= window.right && r.top <= window.bottom;
        EnableWindow(child, inside);
        if (!inside && child == focus) focusLost = true;
    }
    if (!focusLost) return;
    if (const HWND next = FirstEnabledTabStop(main)) SetFocus(next);
}

HPEN InsideFramePen(COLORREF c) { return CreatePen(PS_INSIDEFRAME, 2, c); }

}  // namespace

SIZE FullSizeWindowSize(FullSizeRule rule, bool docked, bool full) {
    const int width = full ? kFullWidth : kSmallWidth;
    if (docked || rule == FullSizeRule::None) return SIZE{width, 100};
    const int bars = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
    if (rule == FullSizeRule::Player) return SIZE{width, bars + 102};
    return SIZE{width + 2 * GetSystemMetrics(SM_CXDLGFRAME) - 2, 2 * GetSystemMetrics(SM_CYDLGFRAME) + bars + 100};
}

void ResizeForFullSize(HWND main) {
    const SIZE size = FullSizeWindowSize(g_frame.table->fullSize, IsDocked(), g_frame.fullSize);
    SetWindowPos(main, HWND(), 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(main, &client);
    RECT uncovered{kRepaintFrom, 0, client.right, client.bottom};
    InvalidateRect(main, &uncovered, TRUE);
    RECT strip{kBottomStripFrom, client.bottom - kBottomStripRows, client.right, client.bottom};
    InvalidateRect(main, &strip, FALSE);
    EnableVisibleChildren(main);
    if (!IsDocked()) KeepWindowOnScreen(main);
}

// The widgets library keeps the rack's window on the screen by the same rule.
void KeepWindowOnScreen(HWND main) { WidgWindowResized(main); }

void MakeColorObjects() {
    const ColorObjectRules& rules = g_frame.table->colorObjects;
    if (rules.pens) {
        g_frame.litPen = InsideFramePen(g_frame.displayColor);
        g_frame.dimPen = InsideFramePen(g_frame.dimColor);
    }
    if (rules.brushes) {
        g_frame.litBrush = CreateSolidBrush(g_frame.displayColor);
        g_frame.dimBrush = CreateSolidBrush(g_frame.dimColor);
    }
    if (rules.fontHeight)
        g_frame.font = CreateFont(rules.fontHeight, 0, 0, 0, rules.fontWeight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

void DeleteColorObjects() {
    if (g_frame.litPen) DeleteObject(g_frame.litPen);
    if (g_frame.dimPen) DeleteObject(g_frame.dimPen);
    if (g_frame.litBrush) DeleteObject(g_frame.litBrush);
    if (g_frame.dimBrush) DeleteObject(g_frame.dimBrush);
    if (g_frame.font) DeleteObject(g_frame.font);
    g_frame.litPen = g_frame.dimPen = HPEN();
    g_frame.litBrush = g_frame.dimBrush = HBRUSH();
    g_frame.font = HFONT();
}

void ChooseDisplayColor(HWND main) {
    // Sixteen white custom colours, not kept from one call to the next.
    COLORREF custom[16];
    for (COLORREF& c : custom) c = 0xFFFFFFFF;
    CHOOSECOLOR cc{};
    cc.lStructSize = CHOOSECOLOR_SIZE16;
    cc.hwndOwner = main;
    cc.hInstance = g_frame.instance;
    cc.rgbResult = g_frame.displayColor;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&cc)) return;
    g_frame.displayColor = cc.rgbResult & 0x00FFFFFF;
    g_frame.dimColor = DimColor(g_frame.displayColor);
    DeleteColorObjects();
    MakeColorObjects();
    if (g_frame.hooks.colorChanged) g_frame.hooks.colorChanged();
    InvalidateRect(main, nullptr, TRUE);
}

}  // namespace zq::frame
