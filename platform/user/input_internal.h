// What the input files (inject, mouse, keyboard, keynames, focus, activate, cursor) share,
// and what the display backend reads of cursors and icons.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi/surface.h"
#include "user/inject.h"
#include "user/window.h"

namespace zq::user {

// True when `w` is `root` or lies inside it.
inline bool InTree(const Window* root, const Window* w) {
    for (; w; w = w->parent)
        if (w == root) return true;
    return false;
}

// ---- keynames.cpp: the PC keyboard (scan code set 1, US layout)
struct KeyCode {
    uint8_t scan = 0;
    bool extended = false;
};
// The scan code a key sends; {0, false} for a virtual key no key of the keyboard sends.
KeyCode DefaultKeyCode(UINT virtualKey);
// The characters a key types alone and with Shift; 0 where it types none. Letters give
// their lower and upper case.
struct KeyCharacters {
    char plain = 0;
    char shifted = 0;
};
KeyCharacters CharactersOf(UINT virtualKey);

// ---- keyboard.cpp: key and button state
// Windows keeps two tables: the state as the input arrived (GetAsyncKeyState) and the
// state as of the input message being processed (GetKeyState), which the queue moves on
// as it hands messages out.
enum class KeyTable { Async, Queue };
// Physical keys are told apart by scan code and extended flag; the mouse buttons by
// their virtual key.
inline unsigned PhysicalKey(KeyCode code) { return code.scan | (code.extended ? 0x100u : 0u); }
inline unsigned PhysicalButton(UINT virtualKey) { return 0x200u + virtualKey; }
// A physical key went down or up, holding its virtual key down (Shift, Ctrl and Alt are
// down while either of their keys is). Returns whether that physical key was down before.
bool PressKey(KeyTable table, UINT virtualKey, unsigned physical, bool down);
bool KeyIsDown(KeyTable table, UINT virtualKey);
// The MK_* flags of the buttons and Shift/Ctrl as the input arrives.
WPARAM MouseKeyFlags();
// Queues the key message for a key that was injected.
void RouteKey(UINT virtualKey, bool down, KeyCode code, BYTE character);

// The messages of each mouse button, in MouseButton order: the down messages in the client
// and the non-client area; up follows at +1, the double click at +2.
struct ButtonMessages {
    UINT vk;
    UINT client;
    UINT nonClient;
};
inline constexpr ButtonMessages kButtonMessages[] = {{VK_LBUTTON, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN},
                                                     {VK_RBUTTON, WM_RBUTTONDOWN, WM_NCRBUTTONDOWN},
                                                     {VK_MBUTTON, WM_MBUTTONDOWN, WM_NCMBUTTONDOWN}};
inline const ButtonMessages& MessagesOf(MouseButton b) { return kButtonMessages[static_cast<int>(b)]; }

// ---- mouse.cpp
// Routes a move or a button change at a screen point to the window that gets it.
void RouteMouseMove(POINT screen);
void RouteMouseButton(MouseButton button, bool down, POINT screen);

// ---- cursor.cpp
// Where the mouse is (GetCursorPos).
void MoveCursorTo(POINT screen);
POINT CursorPosition();

// A cursor or icon: a colour image XORed onto the screen where the mask (white for set
// bits) leaves the pixels, black where it clears them.
struct IconImage {
    bool cursor = false;
    POINT hotspot{0, 0};
    uint16_t stockId = 0;  // IDC_* / IDI_* value of a stock picture, 0 for a loaded one
    std::shared_ptr<gdi::Surface> image;  // colour
    std::shared_ptr<gdi::Surface> mask;   // monochrome, the same size
};
// The image behind a cursor or icon handle, nullptr for an invalid one.
const IconImage* FindIcon(HICON icon);

// ---- icon_resource.cpp
// Reads a cursor or icon resource: its directory (RT_GROUP_CURSOR, RT_GROUP_ICON) and the
// image that suits a 32 x 32 picture best. False when there is none or it is malformed.
bool LoadIconResource(HINSTANCE instance, LPCSTR name, bool cursor, IconImage& out);
// One image of a directory: a DIB with its AND mask, or PNG data; a cursor's comes after
// its hotspot. Scaled to 32 x 32 when it has another size.
bool DecodeIconImage(const uint8_t* data, size_t size, bool cursor, IconImage& out);

// ---- stock_icons.cpp
// The platform's own picture of a stock cursor (IDC_*) or icon (IDI_*); false for an id
// that names none.
bool StockIconImage(uint16_t id, bool cursor, IconImage& out);

}  // namespace zq::user
