// System-wide hot keys for the suite's controls library: a key pressed with its modifiers
// anywhere on the display, whichever program has the keyboard, reaches a window of ours.
#pragma once

#include <windows.h>

namespace zq::x11 {

// Modifiers of a hot key (the values Win32 gives MOD_ALT, MOD_CONTROL and MOD_SHIFT).
inline constexpr UINT kHotKeyAlt = 0x0001;
inline constexpr UINT kHotKeyControl = 0x0002;
inline constexpr UINT kHotKeyShift = 0x0004;

// Grabs `virtualKey` with `modifiers` on the display's root window, whatever the state of
// Caps Lock and Num Lock; each press (auto-repeats included) posts `message` to `target`
// with wParam `id` and lParam 0. Registering the same key again for the same window
// replaces its message and id. False when there is no X display, when the key is not on
// the keyboard, when another window of this program holds the key, or when another
// program has grabbed it.
bool RegisterSystemHotKey(HWND target, UINT message, UINT virtualKey, UINT modifiers, WPARAM id);
// False when the window held no such key.
bool UnregisterSystemHotKey(HWND target, UINT virtualKey, UINT modifiers);
// Every hot key of a window (harmless when it has none).
void UnregisterSystemHotKeys(HWND target);

}  // namespace zq::x11
