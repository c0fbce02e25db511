// WidgSetHotKeys and WidgClearHotKeys: Ctrl+Alt+key anywhere on the display, through the
// X11 backend's grabs on the root window (nothing is had without a display).
#include "widgets/zqwidg.h"
#include "x11/hotkey.h"

int WidgSetHotKeys(HWND hwnd, UINT message, int count, const UINT FAR* keys) {
    if (!IsWindow(hwnd)) return 0;
    zq::x11::UnregisterSystemHotKeys(hwnd);
    if (!keys || count <= 0) return 0;
    int had = 0;
    for (int i = 0; i < count; ++i) {
        const UINT key = keys[i];
        if (key == 0 || key > 0xFF) continue;
        // The key's code travels as the word parameter, so the program knows which it was.
        if (zq::x11::RegisterSystemHotKey(hwnd, message, key, zq::x11::kHotKeyControl | zq::x11::kHotKeyAlt,
                                          static_cast<WPARAM>(key)))
            ++had;
    }
    return had;
}

void WidgClearHotKeys(HWND hwnd) { zq::x11::UnregisterSystemHotKeys(hwnd); }
