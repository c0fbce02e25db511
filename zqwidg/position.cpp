// WidgSavePosition and WidgRestorePosition. The stored form is "left,top" of the
// window's normal (not minimized) rectangle, as signed decimal numbers.
#include <cstdlib>

#include "widgets/zqwidg.h"
#include "zqwidg/internal.h"

namespace {

// Two signed numbers separated by a comma and blanks; anything else is no position.
bool ParsePosition(const char* text, int& x, int& y) {
    char* end = nullptr;
    const long a = std::strtol(text, &end, 10);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != ',') return false;
    const char* second = end + 1;
    const long b = std::strtol(second, &end, 10);
    if (end == second) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    // Far outside any screen is not a place a window was saved at.
    if (a < -32768 || a > 32767 || b < -32768 || b > 32767) return false;
    x = static_cast<int>(a);
    y = static_cast<int>(b);
    return true;
}

}  // namespace

BOOL WidgSavePosition(HWND hwnd, LPCSTR section, LPCSTR key, LPCSTR file) {
    if (!IsWindow(hwnd) || !section || !key || !file) return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hwnd, &placement)) return FALSE;
    char text[32];
    wsprintfn(text, sizeof text, "%d,%d", placement.rcNormalPosition.left, placement.rcNormalPosition.top);
    return WritePrivateProfileString(section, key, text, file);
}

BOOL WidgRestorePosition(HWND hwnd, LPCSTR section, LPCSTR key, LPCSTR file, int showCommand) {
    if (!IsWindow(hwnd)) return FALSE;
    char text[64] = "";
    if (section && key && file) GetPrivateProfileString(section, key, "", text, sizeof text, file);
    int x = 0, y = 0;
    const bool stored = ParsePosition(text, x, y);
    if (stored) {
        SetWindowPos(hwnd, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        zq::widg::KeepOnScreen(hwnd);
    }
    ShowWindow(hwnd, showCommand);
    return stored ? TRUE : FALSE;
}
