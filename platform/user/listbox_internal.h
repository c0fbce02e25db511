// What the list box files share: the list box's state object and the operations its
// window procedure, painting and input are built from.
//
// Selection: a single-selection list keeps one selected index (`current`, -1 for none)
// and the caret follows it; the multiple-selection styles keep a flag per item, the caret
// (the focus rectangle) moving on its own, and the extended style an anchor for ranges.
// Changes of selection and focus are drawn at once, item by item (owner-drawn items get
// ODA_SELECT and ODA_FOCUS); changes of the contents or of scrolling repaint through
// WM_PAINT.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "user/window.h"

namespace zq::user::listbox {

struct Item {
    std::string text;
    DWORD data = 0;  // the item data; the item itself for owner-drawn items without strings
    int height = 0;  // LBS_OWNERDRAWVARIABLE only
    bool selected = false;  // the multiple-selection styles only
};

// More items than a 16-bit index reaches cannot be kept.
inline constexpr int kMaxItems = 0x7FFF;
// The timer that scrolls while the mouse is dragged above or below the list.
inline constexpr UINT kAutoScrollTimer = 1;

class ListBox {
public:
    ListBox(HWND hwnd, HWND owner, UINT id);

    HWND hwnd;
    HWND owner;  // the window given as parent at creation: it hears of everything
    UINT id;
    std::vector<Item> items;
    int top = 0;
    int caret = 0;
    int anchor = 0;
    int current = -1;
    int itemHeight = 16;
    HFONT font;  // NULL: the system font
    bool focused = false;
    bool redraw = true;
    int left = 0;  // pixels scrolled sideways, up to LB_SETHORIZONTALEXTENT
    bool hasVScroll = false;  // created with WS_VSCROLL
    bool hasHScroll = false;  // created with WS_HSCROLL
    bool sunkenFrame = false;  // WS_BORDER drawn as a field's sunken border, not one black line
    bool updatingBar = false;  // showing or hiding the scroll bar sends WM_SIZE back
    bool fitting = false;      // resizing to the integral height does too
    std::vector<int> tabStops;  // dialog units; empty: every 32
    int horizontalExtent = 0;

    // Mouse tracking with the button down.
    bool tracking = false;
    bool trackToggles = false;  // an extended-selection Ctrl+click: dragging adds nothing
    POINT lastMouse{};

    // ---- style (listbox.cpp)
    DWORD Style() const;
    bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
    bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
    bool MultipleSel() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool ExtendedSel() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    int Count() const { return static_cast<int>(items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    bool Alive() const;
    // WM_COMMAND to the owner: for LBS_NOTIFY lists, and the focus and LBN_ERRSPACE always.
    void Notify(int code);

    // ---- contents (listbox_items.cpp); LB_ERR / LB_ERRSPACE as the messages answer
    LRESULT Insert(int index, LPARAM value);
    LRESULT Add(LPARAM value);
    LRESULT Delete(int index);
    void Reset();
    void SendDeleteItems();  // WM_DELETEITEM for each owner-drawn item
    LRESULT Find(int start, LPARAM value, bool exact) const;
    LRESULT GetText(int index, LPSTR out) const;
    LRESULT TextLength(int index) const;

    // ---- selection (listbox_items.cpp)
    bool IsSelected(int i) const;
    // Applies a change of selection and caret, then draws what it changed: the focus
    // rectangle comes off the old caret item first and onto the new one last.
    void ChangeSelection(const std::function<void()>& change);
    void SelectOnly(int i);         // single or multiple: `i` alone is selected (-1: none)
    void SelectRange(int from, int to, bool select);
    int SelectedCount() const;

    // ---- view (listbox_view.cpp)
    int HeightOf(int i) const;
    RECT ClientRect() const;
    RECT ItemRect(int i) const;  // client coordinates; for items above the top, above 0
    int ItemAt(POINT client) const;  // nearest item for a point inside, -1 when empty
    int PageSize() const;  // items that fit wholly from the top (at least 1)
    int MaxTop() const;
    int LastVisible() const;
    void FitHeight();       // the integral height
    int FontHeight() const;
    int AverageCharWidth() const;
    void MeasureFixed();    // owner-drawn, fixed: WM_MEASUREITEM once
    int MeasureVariable(int index, DWORD data) const;
    void InvalidateAll();
    void Paint();
    void DrawNow(int i, UINT action);

    // ---- scrolling (listbox_scroll.cpp)
    void SetTop(int index);
    void EnsureVisible(int index);
    int MaxLeft() const;
    void SetLeft(int x);
    // Both scroll bars to the top index and the sideways offset (each clamped first).
    void UpdateScrollBar();
    void Scrolled(int code, int position);            // WM_VSCROLL
    void ScrolledSideways(int code, int position);    // WM_HSCROLL

    // ---- input (listbox_input.cpp)
    void MouseDown(POINT client, WPARAM keys, bool doubleClick);
    void MouseMove(POINT client);
    void MouseUp();
    void AutoScroll();
    void CancelTracking();
    void KeyDown(WPARAM key);
    void Char(WPARAM character);
    void SetFocused(bool focused);
};

ListBox* Of(HWND hwnd);

// The non-client area of a list box with WS_BORDER: a two-pixel sunken border, the
// scroll bars inside it (listbox_view.cpp).
bool HasOwnBorder(const Window* w);
// Whether a window is a list box that draws the sunken border (the scroll bars lay
// themselves out by it); a list that drops from a combo box has the plain black line
// instead, which UsePlainFrame gives it (listbox.cpp).
bool HasSunkenFrame(const Window* w);
void UsePlainFrame(HWND hwnd);
void CalcClient(const Window* w, RECT& rect);
void PaintFrame(Window* w);
int HitTest(Window* w, POINT screen);

// LB_DIR (listbox_dir.cpp).
LRESULT AddDirectory(ListBox& lb, UINT attributes, LPCSTR pattern);

// The expanded width and drawing of a string with tabs (listbox_view.cpp).
void DrawTabbed(HDC dc, int x, int y, const std::string& text, const std::vector<int>& stops, int averageWidth);

}  // namespace zq::user::listbox
