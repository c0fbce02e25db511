// Pointer, keyboard and focus events of our X windows, handed to the window system through
// its injection calls, in the window system's screen coordinates.
#include <optional>
#include <vector>

#include "user/inject.h"
#include "user/internal.h"
#include "x11/display_internal.h"
#include "x11/keys_map.h"

namespace zq::x11 {

user::Window* g_focusedByX = nullptr;

namespace {

bool g_focusMayHaveLeft = false;

// Keys we passed on as down and not yet as up. A key released while another program has
// the keyboard sends its release there; these are let go when the focus leaves us, or a
// Ctrl or Alt used to switch programs would stay held for the window system.
std::vector<KeyTranslation>& HeldKeys() {
    static std::vector<KeyTranslation> held;
    return held;
}

void NoteKey(const KeyTranslation& t, bool down) {
    auto& held = HeldKeys();
    auto same = [&](const KeyTranslation& k) { return k.vk == t.vk && k.scan == t.scan && k.extended == t.extended; };
    std::erase_if(held, same);
    if (down) held.push_back(t);
}

struct ButtonInfo {
    unsigned button;
    unsigned mask;
    user::MouseButton which;
    int vk;
};
constexpr ButtonInfo kButtons[] = {{Button1, Button1Mask, user::MouseButton::Left, VK_LBUTTON},
                                   {Button2, Button2Mask, user::MouseButton::Middle, VK_MBUTTON},
                                   {Button3, Button3Mask, user::MouseButton::Right, VK_RBUTTON}};

const ButtonInfo* ButtonOf(unsigned button) {
    for (const ButtonInfo& b : kButtons)
        if (b.button == button) return &b;
    return nullptr;  // the wheel and beyond: nothing in Windows 3.1
}

// A release the window system never saw (the window manager took the pointer for a move,
// or a grab ended elsewhere) is made up before the next event, so no button stays held.
void ReleaseLostButtons(unsigned state, POINT at) {
    for (const ButtonInfo& b : kButtons)
        if (!(state & b.mask) && (GetAsyncKeyState(b.vk) & 0x8000)) user::InjectMouseButton(b.which, false, at);
}

// The X window got the event, so it is what shows at that point; where the window system
// has another of our windows above it there, its order is out of date: the window comes
// up (no messages: nothing changed but our knowledge).
void BringUpToDateAt(NativeWindow& nw, POINT screen) {
    if (GetCapture() || !nw.window->visible()) return;
    user::Window* hit = user::FindWin(WindowFromPoint(screen));
    if (hit && user::TopLevelOf(hit) == nw.window) return;
    user::LinkWindow(nw.window, user::Desktop(), HWND_TOP);
}

// Moves the mouse made while the program was busy come as one: the last.
void TakeLatestMotion(XEvent& e) {
    Display* d = XConnection();
    XEvent next;
    while (XEventsQueued(d, QueuedAlready) > 0) {
        XPeekEvent(d, &next);
        if (next.type != MotionNotify || next.xmotion.window != e.xmotion.window) break;
        XNextEvent(d, &e);
    }
}

// True when the X window or one of its ancestors is ours (another process's window docked
// into ours holds the focus for our window).
bool InsideOurs(::Window xid) {
    Display* d = XConnection();
    for (int depth = 0; xid && xid != PointerRoot && depth < 16; ++depth) {
        if (NativeByXid(xid)) return true;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XErrorTrap trap;
        if (!XQueryTree(d, xid, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        xid = parent;
    }
    return false;
}

}  // namespace

void OnPointerEvent(NativeWindow& nw, XEvent& e) {
    switch (e.type) {
        case ButtonPress:
        case ButtonRelease: {
            const ButtonInfo* b = ButtonOf(e.xbutton.button);
            if (!b) return;
            const POINT at = ScreenPointOf(nw, e.xbutton.x, e.xbutton.y);
            const bool down = e.type == ButtonPress;
            // A press reports the state before it, a release the state with the button.
            ReleaseLostButtons(down ? e.xbutton.state : e.xbutton.state | b->mask, at);
            if (down) {
                BringUpToDateAt(nw, at);
                // A click into a docked window gives it the keys; one into the host's own
                // part takes them back from the guest that had them.
                TakeKeyboardForDocked(nw, e.xbutton.time);
                TakeKeyboardBackFromGuest(nw);
            }
            user::InjectMouseButton(b->which, down, at);
            return;
        }
        case MotionNotify: {
            TakeLatestMotion(e);
            const POINT at = ScreenPointOf(nw, e.xmotion.x, e.xmotion.y);
            ReleaseLostButtons(e.xmotion.state, at);
            user::InjectMouseMove(at);
            return;
        }
        case EnterNotify:
            // The cursor takes the shape the window under it asks for.
            if (e.xcrossing.mode == NotifyNormal)
                user::InjectMouseMove(ScreenPointOf(nw, e.xcrossing.x, e.xcrossing.y));
            return;
        default: return;
    }
}

void OnKeyEvent(XKeyEvent& e) {
    KeyTranslation t;
    if (!TranslateKey(e, t)) return;
    NoteKey(t, e.type == KeyPress);
    user::InjectKey(t.vk, e.type == KeyPress, t.scan, t.extended, t.character);
}

void OnFocusChange(NativeWindow& nw, const XFocusChangeEvent& e) {
    // Focus that moves for a grab (a hot key, a menu) comes back when it ends.
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer) return;
    if (e.type == FocusOut) {
        // Into a window inside this one: another program's, docked here.
        if (e.detail == NotifyInferior) KeyboardWentToGuest(nw);
        else g_focusMayHaveLeft = true;
        return;
    }
    g_focusMayHaveLeft = false;
    if (nw.kind == XKind::Bare) return;
    user::Window* w = nw.window;
    // A disabled window (the owner of a modal dialog) hands activation to its last active
    // popup, as a click on it would in Windows.
    if (w->style & WS_DISABLED) {
        user::Window* popup = w->lastActivePopup;
        if (!popup || !popup->visible() || (popup->style & WS_DISABLED)) return;
        if (NativeWindow* pn = NativeOf(popup)) RequestActivation(*pn, LastEventTime());
        w = popup;
    }
    const HWND hwnd = user::HandleOf(w);
    if (GetActiveWindow() != hwnd) {
        g_focusedByX = w;
        user::ActivateWindow(w, WA_ACTIVE);
        g_focusedByX = nullptr;
    }
    // The window's procedure may have destroyed it meanwhile.
    if (w != nw.window || user::FindWin(hwnd) != w || NativeOf(w) != &nw) return;
    switch (e.detail) {
    case NotifyInferior: KeyboardCameBackFromGuest(nw); return;
    case NotifyVirtual:
    case NotifyNonlinearVirtual: KeyboardWentToGuest(nw); return;  // straight into a guest
    default: GiveKeyboardBackToGuest(nw); return;
    }
}

void LetGoOfHeldKeys() {
    // With no window to hear it: only the key state changes.
    const std::vector<KeyTranslation> held = std::move(HeldKeys());
    HeldKeys().clear();
    for (const KeyTranslation& k : held) user::InjectKey(k.vk, false, k.scan, k.extended);
}

void SettleFocus() {
    if (!g_focusMayHaveLeft) return;
    g_focusMayHaveLeft = false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(XConnection(), &focus, &revert);
    if (InsideOurs(focus)) return;
    // Another program has the keyboard: ours is no longer the active one, and the keys
    // held are let go.
    if (GetActiveWindow()) user::ActivateWindow(nullptr, 0);
    LetGoOfHeldKeys();
}

}  // namespace zq::x11
