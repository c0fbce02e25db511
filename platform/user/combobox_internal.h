// The combo box's state and what its files call of each other: combobox.cpp (the window
// procedure, creation, the state's registry), combobox_messages.cpp (the CB_ messages,
// its text, what its edit and list report), combobox_input.cpp (focus, keys, the mouse on
// the combo, the subclassed edit), combobox_list.cpp (the drop-down list: dropping,
// closing, the mouse in the list) and combobox_paint.cpp (layout and drawing).
#pragma once

#include <string>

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
// A message to the combo's list box (CB_ERR when it is gone), and what the list holds.
LRESULT ToList(const Combo& c, UINT message, WPARAM wParam, LPARAM lParam);
int ListSelection(const Combo& c);
std::string ItemText(const Combo& c, int index);  // empty for none or without strings
std::string EditText(const Combo& c);             // CBS_DROPDOWN, CBS_SIMPLE
// The field of a drop-down list is drawn again (an edit draws itself).
void InvalidateField(const Combo& c);
// The field's item height, and the combo's height made to fit it (CBS_SIMPLE: its
// children laid out anew).
int FieldItemHeight(const Combo& c);
void FitToField(Combo& c);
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

// ---- combobox_messages.cpp
// CB_ messages; anything else goes to DefWindowProc.
LRESULT ComboMessage(Combo& c, UINT message, WPARAM wParam, LPARAM lParam);
// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH: the edit's text, or the selected item's.
LRESULT SetText(Combo& c, LPCSTR text);
LRESULT GetText(const Combo& c, WPARAM size, LPARAM buffer);
LRESULT TextLength(const Combo& c);
// A notification from the combo's edit or list (WM_COMMAND to the combo).
void ChildCommand(Combo& c, HWND from, WORD code);

// ---- combobox_input.cpp
// The combo's own procedure runs under the edit's; the edit class's procedure is kept for
// messages that reach the edit after the combo's state is gone.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC& EditClassProc();
// What a dropped combo adds to its WM_GETDLGCODE answer for a keystroke (lParam): Enter
// and Escape close the list rather than end the dialog; Tab still moves on.
LRESULT DroppedDialogCode(const Combo& c, LPARAM message);
// The focus came to the combo (itself or its edit), or went to `to`.
void FocusArrived(Combo& c);
void FocusLeft(Combo& c, HWND to);
// A key for the combo, from itself or its edit; true when the combo took it.
bool Key(Combo& c, UINT vk, bool alt);
// A typed character in a drop-down list.
void Character(Combo& c, BYTE ch);
// The left button pressed on the combo, and the mouse while it is held there.
void ButtonDown(Combo& c, POINT client);
void ButtonDrag(Combo& c, POINT client, UINT message);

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
// Parts of the client area: the sunken box (CBS_SIMPLE: across the top, the list below
// it; else left of the button), the field inside it, and the square button at the right
// end (CBS_SIMPLE: none).
RECT BoxRect(const Combo& c);
RECT FieldRect(const Combo& c);
RECT ButtonRect(const Combo& c);
void Paint(Combo& c, HDC dc);
// Shows the button pressed in or standing out.
void SetButtonPressed(Combo& c, bool pressed);

}  // namespace zq::user::combo
