// Tracking a menu: the modal loop that runs while the menu bar or a popup menu is open,
// reading the mouse and the keys from the queue with the mouse captured, and the ways
// in: DefWindowProc enters it for a press on the bar or the system-menu box, for Alt or
// F10 alone and for Alt with a letter; TrackPopupMenu for a lone popup.
//
// While the loop waits for input the owner gets WM_ENTERIDLE (MSGF_MENU, the open popup
// window). The choice is posted once the menu has closed, as Windows does.
#include "user/menu_tracker.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// One tracking at a time: a menu opened from inside another's loop is refused.
bool g_tracking = false;
struct Session {
    Session() : ok(!g_tracking) { g_tracking = true; }
    ~Session() {
        if (ok) g_tracking = false;
    }
    bool ok;
};

// Alt or F10 went down and nothing else since.
bool g_menuKeyAlone = false;

}  // namespace

Tracker::Tracker(HWND owner, bool bar, UINT buttons) : owner_(owner), bar_(bar), buttons_(buttons) {
    GetCursorPos(&start_);
    startTime_ = GetMessageTime();
    active_ = GetActiveWindow();
}

void Tracker::InitMenu(HMENU menu) {
    SendMessage(owner_, WM_INITMENU, static_cast<WPARAM>(menu), 0);
    // The procedure may have edited the bar: it shows as it is now.
    if (Window* w = Owner(); w && bar_) RedrawMenuBar(w);
}

bool Tracker::HasSystemEntry() const {
    const Window* w = Owner();
    return bar_ && w && (w->style & WS_SYSMENU) && (metrics::HasCaption(w->style) || (w->style & WS_MINIMIZE));
}

void Tracker::Run() {
    if (top_ < 0 && open_.empty()) done_ = true;
    if (!done_) SetCapture(owner_);
    bool idle = false;
    while (Check() && !done_ && GetCapture() == owner_ && GetActiveWindow() == active_) {
        MSG msg;
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (idle) {
                WaitMessage();
            } else {
                idle = true;
                const HWND shown = open_.empty() ? HWND() : open_.back().window;
                SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(static_cast<WORD>(shown)));
            }
            continue;
        }
        idle = false;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop
            break;
        }
        if (IsMouseMessage(msg.message)) OnMouse(msg);
        else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) OnKey(msg);
        else DispatchMessage(&msg);
    }
    Close();
}

bool Tracker::Check() {
    bool intact = Owner() != nullptr;
    for (const Level& level : open_) intact = intact && FindMenu(level.menu) && IsWindow(level.window);
    if (!intact) done_ = true;
    return intact;
}

void Tracker::Close() {
    CloseFrom(0);
    HiliteEntry(top_, false);
    top_ = -1;
    if (GetCapture() == owner_) ReleaseCapture();
    if (!Owner()) return;
    SendMessage(owner_, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    if (chosen_) PostMessage(owner_, system_ ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(command_), where_);
}

void TrackMenuWithMouse(Window* w, int hit, POINT screen) {
    w = TopLevelOf(w);
    Session session;
    if (!w || !session.ok) return;
    const HWND hwnd = HandleOf(w);
    Tracker t(hwnd, true, MK_LBUTTON);
    const bool system = hit == HTSYSMENU;
    if (system ? !t.HasSystemEntry() : MenuBarItemAt(w, screen) < 0) return;
    if (FindWin(hwnd) != w) return;
    t.InitMenu(system ? SystemMenuFor(w) : w->menu);
    // The procedure may have changed the bar: the entry is the one under the point now.
    if (system) t.StartedByClickOnSystemBox();
    t.SelectEntry(t.EntryAt(screen), true, false, true);
    t.Run();
}

void TrackMenuWithKey(Window* w, BYTE character) {
    w = TopLevelOf(w);
    Session session;
    if (!w || !session.ok) return;
    const HWND hwnd = HandleOf(w);
    Tracker t(hwnd, true, MK_LBUTTON);
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    const bool hasBar = w->menu && !minimized;
    if (character == 0 || character == ' ') {
        // Alt alone arms the bar on its first item (the system menu when there is no bar);
        // Alt+Space, and Alt on an icon, open the system menu.
        const bool system = character == ' ' || minimized || !hasBar;
        if (system && !t.HasSystemEntry()) {
            if (character) MessageBeep(0);
            return;
        }
        t.InitMenu(system ? SystemMenuFor(w) : w->menu);
        const bool open = character == ' ' || minimized;
        t.SelectEntry(system || !t.HasSystemEntry() ? 0 : 1, open, open, false);
    } else {
        if (!hasBar) {
            MessageBeep(0);
            return;
        }
        t.InitMenu(w->menu);
        // The mnemonic is looked for in the bar as WM_INITMENU left it.
        const int entry = t.EntryForCharacter(character);
        if (entry >= 0) t.ActivateEntry(entry);
    }
    t.Run();
}

void NoteMenuKey(Window* w, UINT message, WPARAM key, LPARAM lParam) {
    const bool menuKey = key == VK_MENU || key == VK_F10;
    if (message == WM_SYSKEYDOWN) {
        // A key held down repeats: only a fresh press of another key spoils the menu key.
        if (!menuKey) g_menuKeyAlone = false;
        else if (!(static_cast<DWORD>(lParam) & (1u << 30))) g_menuKeyAlone = true;
        return;
    }
    if (message != WM_SYSKEYUP || !menuKey || !g_menuKeyAlone) return;
    g_menuKeyAlone = false;
    if (Window* top = TopLevelOf(w)) SendMessage(HandleOf(top), WM_SYSCOMMAND, SC_KEYMENU, 0);
}

}  // namespace zq::user

using namespace zq::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
    Session session;
    if (!session.ok || !FindMenu(menu) || !FindWin(owner) || FindWin(owner) == Desktop()) return FALSE;
    Tracker t(owner, false, MK_LBUTTON | ((flags & TPM_RIGHTBUTTON) ? MK_RBUTTON : 0));
    t.InitMenu(menu);
    t.OpenLonePopup(menu, {x, y}, flags);
    t.Run();
    return TRUE;
}
