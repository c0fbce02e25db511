// The combo box's state and what its files call of each other: combobox.cpp (the window
// procedure, its messages and keys), combobox_list.cpp (the drop-down list: dropping,
// closing, the mouse in the list) and combobox_paint.cpp (layout and drawing).
#pragma once

#include "user/window.h"
#include "windows.h"

namespace zq::user::combo {

// The control IDs Windows gives a combo box's own windows.
inline constexpr int kEditId = 1001;
inline constexpr int kListId = 1000;

// How a dropped list closes: the user chose (Enter, F4, a click in the list), cancelled
// with Escape (the selection before dropping comes back), left it (a click elsewhere, the
// focus gone: what was only pointed at is not taken), or the program closed it.
enum class Close { Choose, Escape, Leave, Program };

struct Combo {
    HWND hwnd;
    HWND edit;  // CBS_DROPDOWN: the "EDIT" child
    HWND list;  // the "ComboLBox": a popup, or for CBS_SIMPLE a child always shown
    bool simple = false;  // CBS_SIMPLE
    HFONT font;             // NULL: the system font
    int fieldHeight = 0;    // the combo window's own height
    int droppedHeight = 0;  // field and list together, as given at creation
    int ownerItemHeight = 0;  // owner-drawn: the field's item height from WM_MEASUREITEM
    bool dropped = false;
    bool buttonPressed = false;  // the button looks pressed
    bool trackingButton = false;  // the left button went down on the combo and is held
    bool listButtonHeld = false;  // the left button is held while the list tracks it
    bool focused = false;         // the focus is in the combo (itself or its edit)
    bool extendedUI = false;
    bool settingEdit = false;  // the combo itself is setting the edit's text
    bool swallowChar = false;  // a key the combo took: its WM_CHAR goes nowhere
    int selectionAtDrop = -1;
    int shown = -1;  // the selection the field shows and the parent was told of
    WNDPROC editProc = nullptr;  // the edit's own procedure, under ours

    bool ownerDraw() const;
    bool hasStrings() const;
};

// ---- combobox.cpp
// The combo behind a combo-box window, or behind its list; nullptr once gone.
Combo* Find(HWND hwnd);
Combo* FromList(HWND list);
// WM_COMMAND with a notification to the parent; false when the combo did not survive it.
bool Notify(HWND hwnd, WORD code);
// The list's selection becomes the combo's: the field or edit shows it and the parent
// hears CBN_SELCHANGE when it changed. False when the combo did not survive.
bool TakeListSelection(HWND hwnd);
// Puts the list's selection into the field (CBS_DROPDOWN: the edit's text) with no word
// to the parent.
void ShowListSelection(Combo& c);
// Focus to the combo's own keyboard window: its edit, or itself.
void FocusCombo(Combo& c);

// ---- combobox_list.cpp
void RegisterComboLBoxClass();
// Drops the list (CBN_DROPDOWN first) or closes it (CBN_SELENDOK or CBN_SELENDCANCEL,
// then CBN_CLOSEUP); both may destroy the combo. A CBS_SIMPLE list never drops or closes.
void DropDown(HWND hwnd);
void CloseUp(HWND hwnd, Close how);
// Where the list goes when dropped: below the field (above it when it would leave the
// screen), in screen coordinates.
RECT DroppedListRect(const Combo& c);
// The item at a point of the list's client area; -1 for none.
int ItemAt(HWND list, POINT client);
// Moves the list's selection by a key (Up, Down, PgUp, PgDn, Home, End); false for
// another key or when it would not move.
bool MoveListSelection(Combo& c, UINT vk);

// ---- combobox_paint.cpp
int FontHeight(HFONT font);
// Parts of the client area: the sunken box (the whole client area but for CBS_SIMPLE,
// whose list lies below it), the field inside it left of the button (CBS_SIMPLE: none).
RECT BoxRect(const Combo& c);
RECT FieldRect(const Combo& c);
RECT ButtonRect(const Combo& c);
void Paint(Combo& c, HDC dc);
// Shows the button pressed in or standing out.
void SetButtonPressed(Combo& c, bool pressed);

}  // namespace zq::user::combo
