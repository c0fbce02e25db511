// Hot keys as passive key grabs on the root window: one grab for each state of the lock
// modifiers, since X matches the modifier state exactly.
#include <algorithm>
#include <vector>

#include "user/internal.h"
#include "x11/hotkey.h"
#include "x11/display_internal.h"
#include "x11/keys_map.h"

namespace zq::x11 {
namespace {

struct HotKey {
    HWND target;
    UINT message;
    UINT vk;
    UINT modifiers;
    WPARAM id;
    KeyCode keycode;
    unsigned mask;  // the X modifiers that must be held
};

std::vector<HotKey>& Keys() {
    static std::vector<HotKey> keys;
    return keys;
}

// The modifier bit that holds a key (Num Lock, Alt), from the server's modifier map.
unsigned ModifierBitOf(Display* d, KeySym sym, unsigned fallback) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    XModifierKeymap* map = XGetModifierMapping(d);
    unsigned bit = 0;
    if (map && code) {
        for (int m = 0; m < 8 && !bit; ++m)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[m * map->max_keypermod + k] == code) {
                    bit = 1u << m;
                    break;
                }
    }
    if (map) XFreeModifiermap(map);
    return bit ? bit : fallback;
}

struct Masks {
    unsigned alt, numLock;
};
Masks ModifierMasks(Display* d) {
    return {ModifierBitOf(d, XK_Alt_L, Mod1Mask), ModifierBitOf(d, XK_Num_Lock, Mod2Mask)};
}

unsigned MaskOf(UINT modifiers, const Masks& m) {
    unsigned mask = 0;
    if (modifiers & kHotKeyControl) mask |= ControlMask;
    if (modifiers & kHotKeyAlt) mask |= m.alt;
    if (modifiers & kHotKeyShift) mask |= ShiftMask;
    return mask;
}

void ForEachLockState(const Masks& m, auto&& action) {
    for (unsigned locks : {0u, static_cast<unsigned>(LockMask), m.numLock, LockMask | m.numLock}) action(locks);
}

void Ungrab(Display* d, const HotKey& k) {
    const Masks m = ModifierMasks(d);
    XErrorTrap trap;
    ForEachLockState(m, [&](unsigned locks) { XUngrabKey(d, k.keycode, k.mask | locks, DefaultRootWindow(d)); });
}

}  // namespace

bool RegisterSystemHotKey(HWND target, UINT message, UINT virtualKey, UINT modifiers, WPARAM id) {
    Display* d = XConnection();
    if (!X11Active() || !d || !user::FindWin(target)) return false;
    const Masks m = ModifierMasks(d);
    const KeySym sym = KeysymForVirtualKey(virtualKey);
    const KeyCode keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!keycode) return false;
    const unsigned mask = MaskOf(modifiers, m);
    for (HotKey& k : Keys())
        if (k.keycode == keycode && k.mask == mask) {
            if (k.target != target) return false;
            k.message = message;
            k.id = id;
            return true;
        }
    const HotKey key{target, message, virtualKey, modifiers, id, keycode, mask};
    {
        // Another client's grab of the same combination is an expected BadAccess.
        XErrorTrap trap;
        ForEachLockState(m, [&](unsigned locks) {
            XGrabKey(d, keycode, mask | locks, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
        });
        if (trap.Check() != 0) {
            Ungrab(d, key);
            return false;
        }
    }
    Keys().push_back(key);
    return true;
}

bool UnregisterSystemHotKey(HWND target, UINT virtualKey, UINT modifiers) {
    auto& keys = Keys();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) {
        return k.target == target && k.vk == virtualKey && k.modifiers == modifiers;
    });
    if (it == keys.end()) return false;
    if (Display* d = XConnection()) Ungrab(d, *it);
    keys.erase(it);
    return true;
}

void UnregisterSystemHotKeys(HWND target) {
    auto& keys = Keys();
    Display* d = XConnection();
    for (const HotKey& k : keys)
        if (k.target == target && d) Ungrab(d, k);
    std::erase_if(keys, [&](const HotKey& k) { return k.target == target; });
}

void ForgetHotKeysOf(user::Window* w) {
    // The window's children are freed before it: their keys show as targets gone.
    std::vector<HWND> gone;
    for (const HotKey& k : Keys())
        if (k.target == user::HandleOf(w) || !user::FindWin(k.target)) gone.push_back(k.target);
    for (HWND h : gone) UnregisterSystemHotKeys(h);
}

bool OnHotKeyEvent(const XKeyEvent& e) {
    Display* d = XConnection();
    if (e.window != DefaultRootWindow(d) || Keys().empty()) return false;
    const Masks m = ModifierMasks(d);
    const unsigned relevant = ControlMask | ShiftMask | m.alt;
    for (const HotKey& k : Keys())
        if (k.keycode == e.keycode && (e.state & relevant) == k.mask) {
            if (e.type == KeyPress && user::FindWin(k.target)) PostMessage(k.target, k.message, k.id, 0);
            return true;
        }
    return false;
}

}  // namespace zq::x11
