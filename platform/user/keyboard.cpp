// Key and button state, the key messages of injected keys, the characters TranslateMessage
// makes of them, and GetKeyState, GetAsyncKeyState, Get/SetKeyboardState.
#include <array>
#include <bitset>
#include <cstring>
#include <deque>

#include "user/input_internal.h"
#include "user/internal.h"
#include "user/queue.h"

namespace zq::user {
namespace {

constexpr BYTE kDown = 0x80, kToggled = 0x01;

struct KeyState {
    std::array<BYTE, 256> state{};   // kDown and kToggled per virtual key
    std::array<uint8_t, 256> held{};  // physical keys holding each virtual key down
    std::bitset<0x300> physical;     // physical keys that are down
};

KeyState& Table(KeyTable which) {
    static KeyState async, queue;
    return which == KeyTable::Async ? async : queue;
}

// Keys pressed since GetAsyncKeyState last asked about them (its low bit).
std::array<bool, 256>& PressedSinceAsked() {
    static std::array<bool, 256> pressed{};
    return pressed;
}

// The character an injected key-down carries, until the queue hands that message out.
struct KeyCharacter {
    MSG key;
    BYTE character;
};
constexpr size_t kMaxPendingCharacters = 64;  // keys the program never takes do not pile up
std::deque<KeyCharacter>& PendingCharacters() {
    static std::deque<KeyCharacter> pending;
    return pending;
}
// The key-down message last handed out, with its injected character (0: none).
KeyCharacter& CurrentKey() {
    static KeyCharacter current{};
    return current;
}

bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

// The same key event, whichever window and message kind it was given when taken.
bool SameKeyEvent(const MSG& a, const MSG& b) {
    return a.wParam == b.wParam && a.lParam == b.lParam && a.time == b.time;
}

bool IsKeyMessage(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }
bool IsKeyDownMessage(UINT m) { return m == WM_KEYDOWN || m == WM_SYSKEYDOWN; }

// The button and direction of a mouse button message; false for other messages.
bool ButtonOfMessage(UINT m, UINT& vk, bool& down) {
    for (const ButtonMessages& b : kButtonMessages)
        for (UINT base : {b.client, b.nonClient})
            if (m >= base && m <= base + 2) {
                vk = b.vk;
                down = m != base + 1;  // down, up, double click
                return true;
            }
    return false;
}

// A control character of Ctrl with a key, the US layout's; 0 for none.
BYTE ControlCharacter(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(vk - 'A' + 1);
    switch (vk) {
        case 0xDB: return 0x1B;  // [
        case 0xDC: return 0x1C;  // backslash
        case 0xDD: return 0x1D;  // ]
        case VK_RETURN: return '\n';
        case VK_BACK: return 0x7F;
        case VK_SPACE: return ' ';
        default: return 0;
    }
}

// What the key makes in the US layout with the modifier state of the message being
// processed.
BYTE LayoutCharacter(UINT vk) {
    const bool shift = KeyIsDown(KeyTable::Queue, VK_SHIFT), ctrl = KeyIsDown(KeyTable::Queue, VK_CONTROL);
    const bool alt = KeyIsDown(KeyTable::Queue, VK_MENU);
    if (ctrl) return alt ? 0 : ControlCharacter(vk);
    if (vk >= 'A' && vk <= 'Z') {
        const bool caps = (Table(KeyTable::Queue).state[VK_CAPITAL] & kToggled) != 0;
        return static_cast<BYTE>(shift != caps ? vk : vk - 'A' + 'a');
    }
    const KeyCharacters chars = CharactersOf(vk);
    return static_cast<BYTE>(shift ? chars.shifted : chars.plain);
}

}  // namespace

bool PressKey(KeyTable table, UINT virtualKey, unsigned physical, bool down) {
    KeyState& s = Table(table);
    const BYTE vk = static_cast<BYTE>(virtualKey);
    if (physical >= s.physical.size()) return false;
    const bool wasDown = s.physical.test(physical);
    if (down == wasDown) return wasDown;  // an auto-repeat, or a release of a key that is up
    s.physical.set(physical, down);
    if (down) {
        if (s.held[vk]++ == 0) {
            s.state[vk] ^= kToggled;
            if (table == KeyTable::Async) PressedSinceAsked()[vk] = true;
        }
        s.state[vk] |= kDown;
    } else if (s.held[vk] > 0 && --s.held[vk] == 0) {
        s.state[vk] &= static_cast<BYTE>(~kDown);
    }
    return wasDown;
}

bool KeyIsDown(KeyTable table, UINT virtualKey) { return (Table(table).state[virtualKey & 0xFF] & kDown) != 0; }

WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (KeyIsDown(KeyTable::Async, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (KeyIsDown(KeyTable::Async, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (KeyIsDown(KeyTable::Async, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (KeyIsDown(KeyTable::Async, VK_SHIFT)) flags |= MK_SHIFT;
    if (KeyIsDown(KeyTable::Async, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

void RouteKey(UINT virtualKey, bool down, KeyCode code, BYTE character) {
    const unsigned physical = PhysicalKey(code);
    // Alt counts as held for a key pressed with it down and for a key released before it.
    const bool altBefore = KeyIsDown(KeyTable::Async, VK_MENU);
    const bool wasDown = PressKey(KeyTable::Async, virtualKey, physical, down);
    const bool alt = down ? KeyIsDown(KeyTable::Async, VK_MENU) : altBefore;

    // The window is chosen when the program takes the message (ResolveKeyTarget), as the
    // focus then is: a key typed ahead of a Tab goes to the control the Tab moves to.
    const bool system = alt || virtualKey == VK_F10 || virtualKey == VK_MENU;
    DWORD lParam = 1u | (DWORD{code.scan} << 16);
    if (code.extended) lParam |= 1u << 24;
    if (system && alt) lParam |= 1u << 29;
    if (!down || wasDown) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    const MSG msg{HWND(), message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam), QueueTime(),
                  CursorPosition()};
    if (down && character) {
        auto& pending = PendingCharacters();
        if (pending.size() >= kMaxPendingCharacters) pending.pop_front();
        pending.push_back({msg, character});
    }
    PostInput(msg);
}

bool ResolveKeyTarget(MSG& msg) {
    if (msg.hwnd || !IsKeyMessage(msg.message)) return true;
    msg.hwnd = GetFocus();
    if (msg.hwnd) return true;
    // With no focus window the active window hears the keys, as system keys.
    msg.hwnd = GetActiveWindow();
    if (msg.message == WM_KEYDOWN) msg.message = WM_SYSKEYDOWN;
    if (msg.message == WM_KEYUP) msg.message = WM_SYSKEYUP;
    return msg.hwnd != HWND();
}

void NoteInputRetrieved(const MSG& msg) {
    UINT vk = 0;
    bool down = false;
    if (ButtonOfMessage(msg.message, vk, down)) {
        PressKey(KeyTable::Queue, vk, PhysicalButton(vk), down);
        return;
    }
    if (!IsKeyMessage(msg.message)) return;
    const DWORD lParam = static_cast<DWORD>(msg.lParam);
    const KeyCode code{static_cast<uint8_t>(lParam >> 16), (lParam & (1u << 24)) != 0};
    PressKey(KeyTable::Queue, msg.wParam & 0xFF, PhysicalKey(code), (lParam & (1u << 31)) == 0);
    if (!IsKeyDownMessage(msg.message)) return;
    KeyCharacter current{msg, 0};
    auto& pending = PendingCharacters();
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (SameKeyEvent(it->key, msg)) {
            current.character = it->character;
            pending.erase(it);
            break;
        }
    CurrentKey() = current;
}

bool CharacterForKey(const MSG& keyDown, BYTE& character, bool& system) {
    if (!IsKeyDownMessage(keyDown.message)) return false;
    // TranslateMessage makes WM_SYSCHAR of every system key, Alt held or not.
    system = keyDown.message == WM_SYSKEYDOWN;
    const KeyCharacter& current = CurrentKey();
    if (current.character && SameMessage(current.key, keyDown)) {
        character = current.character;
        return true;
    }
    const BYTE made = LayoutCharacter(keyDown.wParam & 0xFF);
    if (!made) return false;
    character = made;
    return true;
}

}  // namespace zq::user

using namespace zq::user;

namespace {

// The 16-bit value of a state byte: the high bit when down, the low bit when toggled.
int StateValue(bool down, bool low) { return static_cast<short>((down ? 0x8000 : 0) | (low ? 1 : 0)); }

}  // namespace

int GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    const BYTE s = Table(KeyTable::Queue).state[virtualKey];
    return StateValue(s & kDown, s & kToggled);
}

int GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    // The low bit: pressed since the last call asked about this key.
    bool& pressed = PressedSinceAsked()[virtualKey];
    const int value = StateValue(KeyIsDown(KeyTable::Async, virtualKey), pressed);
    pressed = false;
    return value;
}

void GetKeyboardState(BYTE FAR* state) {
    if (state) std::memcpy(state, Table(KeyTable::Queue).state.data(), 256);
}

void SetKeyboardState(BYTE FAR* state) {
    if (!state) return;
    auto& queue = Table(KeyTable::Queue).state;
    for (int vk = 0; vk < 256; ++vk) queue[vk] = state[vk] & (kDown | kToggled);
}
