// The state of one menu tracking, shared by the files that make it up: the modal loop
// and the ways in (menu_track.cpp), what is open and highlighted (menu_track_levels.cpp),
// and the mouse and the keys (menu_track_input.cpp).
//
// The bar's entries are the system menu (when the window has one) followed by the bar's
// items, so that Left and Right move from one to the next as in Windows 3.1. Open popups
// are levels, the first one below the bar (or the lone popup of TrackPopupMenu).
//
// Any message sent to the owner may edit or destroy the menus, the popups or the owner
// itself: after each send, Check() says whether the tracking can go on.
#pragma once

#include <vector>

#include "user/internal.h"
#include "user/menu_internal.h"

namespace zq::user {

class Tracker {
public:
    // `bar`: the window's menu bar and system menu are tracked; else a lone popup.
    // `buttons`: the MK_ flags of the buttons that choose.
    Tracker(HWND owner, bool bar, UINT buttons);

    // ---- starting (menu_track.cpp, menu_track_levels.cpp)
    void InitMenu(HMENU menu);
    bool HasSystemEntry() const;
    // The bar entry under a screen point; -1 for none.
    int EntryAt(POINT screen) { return HitTest(screen).entry; }
    // Highlights a bar entry; `drop` opens its popup too.
    void SelectEntry(int entry, bool drop, bool selectFirst, bool byMouse);
    // The entry a mnemonic gives on the bar, the owner asked with WM_MENUCHAR when no item
    // has it; -1 when none does (the loop may have been told to close).
    int EntryForCharacter(unsigned char c);
    // A bar entry reached by Enter, Down or its mnemonic: its popup opens with the first
    // item highlighted; a command on the bar itself is the choice.
    void ActivateEntry(int entry);
    // A press on the system-menu box began the tracking: a second one soon after is a
    // double click.
    void StartedByClickOnSystemBox() { systemBoxClicked_ = true; }
    // A lone popup at a screen point, aligned as TrackPopupMenu's flags say.
    void OpenLonePopup(HMENU menu, POINT at, UINT align);

    // The loop: until a choice, a cancel, or the mouse or the activation is taken away.
    void Run();

private:
    struct Level {
        HMENU menu;
        HWND window;  // the popup window showing it
        bool system;  // the system menu or a submenu of it
    };
    struct Hit {
        int level = -1;  // an open popup, deepest first
        int item = -1;   // its item
        int entry = -1;  // else a bar entry
    };

    // ---- the bar's entries (menu_track_levels.cpp)
    Window* Owner() const { return FindWin(owner_); }
    Menu* Bar() const;
    int SystemOffset() const { return HasSystemEntry() ? 1 : 0; }
    int EntryCount() const;
    bool IsSystemEntry(int entry) const { return entry == 0 && HasSystemEntry(); }
    MenuItem* BarItem(int entry) const;
    HMENU EntryMenu(int entry) const;
    void HiliteEntry(int entry, bool on);
    POINT EntryPopupPoint(int entry);
    void SelectTop(int entry, bool selectFirst, bool byMouse);

    // ---- popups (menu_track_levels.cpp)
    int Deepest() const { return static_cast<int>(open_.size()) - 1; }
    void Open(HMENU menu, bool system, POINT at, int alternative, bool selectFirst);
    void OpenSubmenu(int level, int index, bool selectFirst);
    void CloseFrom(int level);
    void Select(int level, int index, bool byMouse);
    void Choose(int level, int index, LPARAM where);
    void Command(UINT id, bool system, LPARAM where);
    static int Hilited(const Menu* m);
    static int Step(HMENU menu, int from, int direction);

    // ---- input (menu_track_input.cpp)
    int ItemForCharacter(unsigned char c, HMENU menu, UINT flags);
    Hit HitTest(POINT pt);
    void OnMouse(const MSG& msg);
    void OnKey(MSG msg);
    void OnCharacter(unsigned char c);

    // ---- state (menu_track.cpp)
    bool Check();
    void Close();

    HWND owner_;
    bool bar_;
    UINT buttons_;
    HWND active_;
    POINT start_{};
    DWORD startTime_ = 0;
    bool moved_ = false;
    bool systemBoxClicked_ = false;
    int top_ = -1;          // the bar entry highlighted
    bool dropped_ = false;  // a bar entry shows its popup (else the bar is only armed)
    std::vector<Level> open_;
    bool done_ = false;
    bool chosen_ = false;
    UINT command_ = 0;
    bool system_ = false;
    LPARAM where_ = 0;
};

}  // namespace zq::user
