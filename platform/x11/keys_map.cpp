// The table from keysyms to virtual keys, and what a key event means to the window system.
#include "x11/keys_map.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "kernel/ansi_codepage.h"

namespace zq::x11 {
namespace {

// Virtual keys of the punctuation keys (US positions).
constexpr UINT kVkSemicolon = 0xBA, kVkEquals = 0xBB, kVkComma = 0xBC, kVkMinus = 0xBD, kVkPeriod = 0xBE,
               kVkSlash = 0xBF, kVkGrave = 0xC0, kVkLeftBracket = 0xDB, kVkBackslash = 0xDC,
               kVkRightBracket = 0xDD, kVkQuote = 0xDE, kVkOemExtra = 0xDF;

struct KeysymEntry {
    KeySym sym;
    UINT vk;
    UINT scan;  // 0: the key's usual code, or its position on the keyboard
    bool extended;
};

// Letters and digits are computed; the rest is listed. The first entry of a virtual key is
// the key a hot key grabs.
constexpr KeysymEntry kKeysyms[] = {
    {XK_BackSpace, VK_BACK, 0x0E, false},
    {XK_Tab, VK_TAB, 0x0F, false},
    {XK_ISO_Left_Tab, VK_TAB, 0x0F, false},
    {XK_Return, VK_RETURN, 0x1C, false},
    {XK_KP_Enter, VK_RETURN, 0x1C, true},
    {XK_Escape, VK_ESCAPE, 0x01, false},
    {XK_space, VK_SPACE, 0x39, false},
    {XK_Shift_L, VK_SHIFT, 0x2A, false},
    {XK_Shift_R, VK_SHIFT, 0x36, false},
    {XK_Control_L, VK_CONTROL, 0x1D, false},
    {XK_Control_R, VK_CONTROL, 0x1D, true},
    {XK_Alt_L, VK_MENU, 0x38, false},
    {XK_Meta_L, VK_MENU, 0x38, false},
    {XK_Alt_R, VK_MENU, 0x38, true},
    {XK_Meta_R, VK_MENU, 0x38, true},
    {XK_Caps_Lock, VK_CAPITAL, 0x3A, false},
    {XK_Num_Lock, VK_NUMLOCK, 0x45, false},
    {XK_Scroll_Lock, VK_SCROLL, 0x46, false},
    {XK_Pause, VK_PAUSE, 0x45, true},
    {XK_Break, VK_PAUSE, 0x45, true},
    {XK_Print, VK_SNAPSHOT, 0x37, true},
    {XK_Sys_Req, VK_SNAPSHOT, 0x37, true},
    // The grey keys send extended codes; the keypad's own (Num Lock off) do not.
    {XK_Home, VK_HOME, 0x47, true},
    {XK_Up, VK_UP, 0x48, true},
    {XK_Prior, VK_PRIOR, 0x49, true},
    {XK_Left, VK_LEFT, 0x4B, true},
    {XK_Right, VK_RIGHT, 0x4D, true},
    {XK_End, VK_END, 0x4F, true},
    {XK_Down, VK_DOWN, 0x50, true},
    {XK_Next, VK_NEXT, 0x51, true},
    {XK_Insert, VK_INSERT, 0x52, true},
    {XK_Delete, VK_DELETE, 0x53, true},
    {XK_KP_Home, VK_HOME, 0x47, false},
    {XK_KP_Up, VK_UP, 0x48, false},
    {XK_KP_Prior, VK_PRIOR, 0x49, false},
    {XK_KP_Left, VK_LEFT, 0x4B, false},
    {XK_KP_Begin, VK_CLEAR, 0x4C, false},
    {XK_KP_Right, VK_RIGHT, 0x4D, false},
    {XK_KP_End, VK_END, 0x4F, false},
    {XK_KP_Down, VK_DOWN, 0x50, false},
    {XK_KP_Next, VK_NEXT, 0x51, false},
    {XK_KP_Insert, VK_INSERT, 0x52, false},
    {XK_KP_Delete, VK_DELETE, 0x53, false},
    {XK_KP_0, VK_NUMPAD0, 0x52, false},
    {XK_KP_1, VK_NUMPAD1, 0x4F, false},
    {XK_KP_2, VK_NUMPAD2, 0x50, false},
    {XK_KP_3, VK_NUMPAD3, 0x51, false},
    {XK_KP_4, VK_NUMPAD4, 0x4B, false},
    {XK_KP_5, VK_NUMPAD5, 0x4C, false},
    {XK_KP_6, VK_NUMPAD6, 0x4D, false},
    {XK_KP_7, VK_NUMPAD7, 0x47, false},
    {XK_KP_8, VK_NUMPAD8, 0x48, false},
    {XK_KP_9, VK_NUMPAD9, 0x49, false},
    {XK_KP_Decimal, VK_DECIMAL, 0x53, false},
    {XK_KP_Multiply, VK_MULTIPLY, 0x37, false},
    {XK_KP_Add, VK_ADD, 0x4E, false},
    {XK_KP_Subtract, VK_SUBTRACT, 0x4A, false},
    {XK_KP_Divide, VK_DIVIDE, 0x35, true},
    {XK_F1, VK_F1, 0, false},
    {XK_F2, VK_F2, 0, false},
    {XK_F3, VK_F3, 0, false},
    {XK_F4, VK_F4, 0, false},
    {XK_F5, VK_F5, 0, false},
    {XK_F6, VK_F6, 0, false},
    {XK_F7, VK_F7, 0, false},
    {XK_F8, VK_F8, 0, false},
    {XK_F9, VK_F9, 0, false},
    {XK_F10, VK_F10, 0, false},
    {XK_F11, VK_F11, 0, false},
    {XK_F12, VK_F12, 0, false},
    {XK_F13, VK_F13, 0, false},
    {XK_F14, VK_F14, 0, false},
    {XK_F15, VK_F15, 0, false},
    {XK_F16, VK_F16, 0, false},
    {XK_minus, kVkMinus, 0, false},
    {XK_equal, kVkEquals, 0, false},
    {XK_bracketleft, kVkLeftBracket, 0, false},
    {XK_bracketright, kVkRightBracket, 0, false},
    {XK_semicolon, kVkSemicolon, 0, false},
    {XK_apostrophe, kVkQuote, 0, false},
    {XK_grave, kVkGrave, 0, false},
    {XK_backslash, kVkBackslash, 0, false},
    {XK_comma, kVkComma, 0, false},
    {XK_period, kVkPeriod, 0, false},
    {XK_slash, kVkSlash, 0, false},
};

const KeysymEntry* FindKeysym(KeySym sym) {
    for (const KeysymEntry& k : kKeysyms)
        if (k.sym == sym) return &k;
    return nullptr;
}

bool IsKeypadKeysym(KeySym sym) { return sym >= XK_KP_Space && sym <= XK_KP_9; }

// The virtual key of the letter, digit or listed key a keysym names; 0 for none.
UINT VirtualKeyOf(KeySym sym, const KeysymEntry*& entry) {
    entry = nullptr;
    if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>('0' + (sym - XK_0));
    entry = FindKeysym(sym);
    return entry ? entry->vk : 0;
}

// X servers number the keys of the main block as the PC's scan codes plus 8 (both the
// evdev and the older keycode sets); the others differ and are taken from the table.
UINT MainBlockScanCode(unsigned keycode) {
    const unsigned scan = keycode - 8;
    return keycode >= 9 && (scan <= 0x53 || (scan >= 0x56 && scan <= 0x58)) ? scan : 0;
}

}  // namespace

BYTE AnsiOfKeysym(KeySym sym) {
    char32_t u = 0;
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) u = static_cast<char32_t>(sym);
    else if (sym >= 0x01000000 && sym <= 0x0110FFFF) u = static_cast<char32_t>(sym - 0x01000000);
    else if (sym == XK_EuroSign) u = 0x20AC;
    unsigned char c = 0;
    return u && kernel::UnicodeToAnsi(u, c) ? c : 0;
}

bool TranslateKey(XKeyEvent& e, KeyTranslation& out) {
    out = {};
    char text[8] = {};
    KeySym typed = NoSymbol;
    const int length = XLookupString(&e, text, sizeof text - 1, &typed, nullptr);
    // The key's own symbol, without Shift: 'A' whatever the case typed. The keypad keys
    // are the exception: Num Lock decides whether they are digits or cursor keys.
    KeySym base = XkbKeycodeToKeysym(e.display, static_cast<KeyCode>(e.keycode), 0, 0);
    if (IsKeypadKeysym(typed) || IsKeypadKeysym(base)) base = typed;
    const KeysymEntry* entry = nullptr;
    out.vk = VirtualKeyOf(base, entry);
    const UINT position = MainBlockScanCode(e.keycode);
    // A key of another layout (an umlaut, say): the virtual key of its position.
    if (!out.vk && position) out.vk = MapVirtualKey(position, 1);
    if (entry && entry->scan) {
        out.scan = entry->scan;
        out.extended = entry->extended;
    } else {
        out.scan = position;
    }
    // With Ctrl the window system makes the control characters by its own rule.
    if (e.type == KeyPress && !(e.state & ControlMask)) {
        if (length == 1) {
            const auto c = static_cast<unsigned char>(text[0]);
            // XLookupString gives Latin-1; its C1 controls have no place in the code page,
            // and of the C0 ones Windows types only these (Delete types nothing).
            const bool control = c < 0x20 && c != '\b' && c != '\t' && c != '\r' && c != 0x1B;
            if (!control && c != 0x7F && (c < 0x80 || c >= 0xA0)) out.character = c;
        } else if (length == 0) {
            out.character = AnsiOfKeysym(typed);
        }
    }
    // A key that only types a character (off the PC keyboard, or lent a keycode by a
    // tool) comes as the OEM key 0xDF, so that its character is not lost.
    if (!out.vk && AnsiOfKeysym(typed ? typed : base)) out.vk = kVkOemExtra;
    if (!out.vk) return false;
    return true;
}

KeySym KeysymForVirtualKey(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
    for (const KeysymEntry& k : kKeysyms)
        if (k.vk == vk) return k.sym;
    return NoSymbol;
}

}  // namespace zq::x11
