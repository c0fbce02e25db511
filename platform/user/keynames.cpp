// The PC keyboard: scan codes (set 1) of the virtual keys, the names Windows gives the keys,
// the characters of the US layout, and MapVirtualKey and GetKeyNameText over them.
#include <string_view>

#include "user/input_internal.h"
#include "zq/bounded.h"

namespace zq::user {
namespace {

// Virtual keys of the punctuation keys (no names of their own in the 3.1 headers).
constexpr uint8_t kVkSemicolon = 0xBA, kVkEquals = 0xBB, kVkComma = 0xBC, kVkMinus = 0xBD, kVkPeriod = 0xBE,
                  kVkSlash = 0xBF, kVkGrave = 0xC0, kVkLeftBracket = 0xDB, kVkBackslash = 0xDC,
                  kVkRightBracket = 0xDD, kVkQuote = 0xDE;

struct KeyEntry {
    uint8_t vk;
    uint8_t scan;
    bool extended;
    const char* name;
    char plain = 0;
    char shifted = 0;
};

// Lookups take the first match, so the order matters: a virtual key's own scan code comes
// first (the grey cursor keys before the keypad keys that send the same codes), and the
// keypad's scan codes map back to the cursor keys, as the keyboard sends them with Num Lock
// off.
constexpr KeyEntry kKeys[] = {
    {VK_ESCAPE, 0x01, false, "Esc", 27, 27},
    {'1', 0x02, false, "1", '1', '!'},
    {'2', 0x03, false, "2", '2', '@'},
    {'3', 0x04, false, "3", '3', '#'},
    {'4', 0x05, false, "4", '4', '$'},
    {'5', 0x06, false, "5", '5', '%'},
    {'6', 0x07, false, "6", '6', '^'},
    {'7', 0x08, false, "7", '7', '&'},
    {'8', 0x09, false, "8", '8', '*'},
    {'9', 0x0A, false, "9", '9', '('},
    {'0', 0x0B, false, "0", '0', ')'},
    {kVkMinus, 0x0C, false, "-", '-', '_'},
    {kVkEquals, 0x0D, false, "=", '=', '+'},
    {VK_BACK, 0x0E, false, "Backspace", 8, 8},
    {VK_TAB, 0x0F, false, "Tab", '\t', '\t'},
    {'Q', 0x10, false, "Q", 'q', 'Q'},
    {'W', 0x11, false, "W", 'w', 'W'},
    {'E', 0x12, false, "E", 'e', 'E'},
    {'R', 0x13, false, "R", 'r', 'R'},
    {'T', 0x14, false, "T", 't', 'T'},
    {'Y', 0x15, false, "Y", 'y', 'Y'},
    {'U', 0x16, false, "U", 'u', 'U'},
    {'I', 0x17, false, "I", 'i', 'I'},
    {'O', 0x18, false, "O", 'o', 'O'},
    {'P', 0x19, false, "P", 'p', 'P'},
    {kVkLeftBracket, 0x1A, false, "[", '[', '{'},
    {kVkRightBracket, 0x1B, false, "]", ']', '}'},
    {VK_RETURN, 0x1C, false, "Enter", '\r', '\r'},
    {VK_CONTROL, 0x1D, false, "Ctrl"},
    {'A', 0x1E, false, "A", 'a', 'A'},
    {'S', 0x1F, false, "S", 's', 'S'},
    {'D', 0x20, false, "D", 'd', 'D'},
    {'F', 0x21, false, "F", 'f', 'F'},
    {'G', 0x22, false, "G", 'g', 'G'},
    {'H', 0x23, false, "H", 'h', 'H'},
    {'J', 0x24, false, "J", 'j', 'J'},
    {'K', 0x25, false, "K", 'k', 'K'},
    {'L', 0x26, false, "L", 'l', 'L'},
    {kVkSemicolon, 0x27, false, ";", ';', ':'},
    {kVkQuote, 0x28, false, "'", '\'', '"'},
    {kVkGrave, 0x29, false, "`", '`', '~'},
    {VK_SHIFT, 0x2A, false, "Shift"},
    {kVkBackslash, 0x2B, false, "\\", '\\', '|'},
    {'Z', 0x2C, false, "Z", 'z', 'Z'},
    {'X', 0x2D, false, "X", 'x', 'X'},
    {'C', 0x2E, false, "C", 'c', 'C'},
    {'V', 0x2F, false, "V", 'v', 'V'},
    {'B', 0x30, false, "B", 'b', 'B'},
    {'N', 0x31, false, "N", 'n', 'N'},
    {'M', 0x32, false, "M", 'm', 'M'},
    {kVkComma, 0x33, false, ",", ',', '<'},
    {kVkPeriod, 0x34, false, ".", '.', '>'},
    {kVkSlash, 0x35, false, "/", '/', '?'},
    {VK_SHIFT, 0x36, false, "Right Shift"},
    {VK_MULTIPLY, 0x37, false, "Num *", '*', '*'},
    {VK_MENU, 0x38, false, "Alt"},
    {VK_SPACE, 0x39, false, "Space", ' ', ' '},
    {VK_CAPITAL, 0x3A, false, "Caps Lock"},
    {VK_F1, 0x3B, false, "F1"},
    {VK_F2, 0x3C, false, "F2"},
    {VK_F3, 0x3D, false, "F3"},
    {VK_F4, 0x3E, false, "F4"},
    {VK_F5, 0x3F, false, "F5"},
    {VK_F6, 0x40, false, "F6"},
    {VK_F7, 0x41, false, "F7"},
    {VK_F8, 0x42, false, "F8"},
    {VK_F9, 0x43, false, "F9"},
    {VK_F10, 0x44, false, "F10"},
    {VK_NUMLOCK, 0x45, false, "Num Lock"},
    {VK_SCROLL, 0x46, false, "Scroll Lock"},
    {VK_SUBTRACT, 0x4A, false, "Num -", '-', '-'},
    {VK_ADD, 0x4E, false, "Num +", '+', '+'},
    {VK_F11, 0x57, false, "F11"},
    {VK_F12, 0x58, false, "F12"},
    // The keys of the enhanced keyboard that send an extended code.
    {VK_DIVIDE, 0x35, true, "Num /", '/', '/'},
    {VK_SNAPSHOT, 0x37, true, "Print Screen"},
    {VK_PAUSE, 0x45, true, "Pause"},
    {VK_HOME, 0x47, true, "Home"},
    {VK_UP, 0x48, true, "Up"},
    {VK_PRIOR, 0x49, true, "Page Up"},
    {VK_LEFT, 0x4B, true, "Left"},
    {VK_RIGHT, 0x4D, true, "Right"},
    {VK_END, 0x4F, true, "End"},
    {VK_DOWN, 0x50, true, "Down"},
    {VK_NEXT, 0x51, true, "Page Down"},
    {VK_INSERT, 0x52, true, "Insert"},
    {VK_DELETE, 0x53, true, "Delete"},
    {VK_RETURN, 0x1C, true, "Num Enter", '\r', '\r'},
    {VK_CONTROL, 0x1D, true, "Right Ctrl"},
    {VK_MENU, 0x38, true, "Right Alt"},
    // The keypad with Num Lock off, then on.
    {VK_HOME, 0x47, false, "Num 7"},
    {VK_UP, 0x48, false, "Num 8"},
    {VK_PRIOR, 0x49, false, "Num 9"},
    {VK_LEFT, 0x4B, false, "Num 4"},
    {VK_CLEAR, 0x4C, false, "Num 5"},
    {VK_RIGHT, 0x4D, false, "Num 6"},
    {VK_END, 0x4F, false, "Num 1"},
    {VK_DOWN, 0x50, false, "Num 2"},
    {VK_NEXT, 0x51, false, "Num 3"},
    {VK_INSERT, 0x52, false, "Num 0"},
    {VK_DELETE, 0x53, false, "Num Del"},
    {VK_NUMPAD7, 0x47, false, "Num 7", '7', '7'},
    {VK_NUMPAD8, 0x48, false, "Num 8", '8', '8'},
    {VK_NUMPAD9, 0x49, false, "Num 9", '9', '9'},
    {VK_NUMPAD4, 0x4B, false, "Num 4", '4', '4'},
    {VK_NUMPAD5, 0x4C, false, "Num 5", '5', '5'},
    {VK_NUMPAD6, 0x4D, false, "Num 6", '6', '6'},
    {VK_NUMPAD1, 0x4F, false, "Num 1", '1', '1'},
    {VK_NUMPAD2, 0x50, false, "Num 2", '2', '2'},
    {VK_NUMPAD3, 0x51, false, "Num 3", '3', '3'},
    {VK_NUMPAD0, 0x52, false, "Num 0", '0', '0'},
    {VK_DECIMAL, 0x53, false, "Num Del", '.', '.'},
};

const KeyEntry* ByVirtualKey(UINT vk) {
    for (const KeyEntry& k : kKeys)
        if (k.vk == vk) return &k;
    return nullptr;
}

const KeyEntry* ByScanCode(UINT scan, bool extended) {
    for (const KeyEntry& k : kKeys)
        if (k.scan == scan && k.extended == extended) return &k;
    return nullptr;
}

constexpr UINT kRightShiftScan = 0x36, kLeftShiftScan = 0x2A;
constexpr UINT kCtrlScan = 0x1D, kAltScan = 0x38;

}  // namespace

KeyCode DefaultKeyCode(UINT virtualKey) {
    const KeyEntry* k = ByVirtualKey(virtualKey);
    return k ? KeyCode{k->scan, k->extended} : KeyCode{};
}

KeyCharacters CharactersOf(UINT virtualKey) {
    const KeyEntry* k = ByVirtualKey(virtualKey);
    return k ? KeyCharacters{k->plain, k->shifted} : KeyCharacters{};
}

}  // namespace zq::user

using namespace zq::user;

UINT MapVirtualKey(UINT code, UINT mapType) {
    switch (mapType) {
        case 0: return DefaultKeyCode(code).scan;
        case 1: {
            const KeyEntry* k = ByScanCode(code, false);
            return k ? k->vk : 0;
        }
        case 2: {
            if (code >= 'A' && code <= 'Z') return code;  // letters map to their capitals
            return static_cast<BYTE>(CharactersOf(code).plain);
        }
        default: return 0;
    }
}

int GetKeyNameText(LONG lParam, LPSTR name, int size) {
    if (!name || size <= 0) return 0;
    UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
    bool extended = (lParam & (1L << 24)) != 0;
    // Bit 25 asks for one name for both keys of a pair (Shift, Ctrl, Alt).
    if (lParam & (1L << 25)) {
        if (scan == kRightShiftScan) scan = kLeftShiftScan;
        if (scan == kCtrlScan || scan == kAltScan) extended = false;
    }
    const KeyEntry* k = ByScanCode(scan, extended);
    return static_cast<int>(zq::CopyString(name, static_cast<size_t>(size), k ? k->name : ""));
}
