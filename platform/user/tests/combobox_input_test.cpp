// The combo box driven by injected input: dropping and choosing with the mouse and the
// keyboard, the dialog keys while dropped, the focus, the simple combo, and the
// notifications each interaction gives.
#include <initializer_list>
#include <string>
#include <vector>

#include "combobox_fixture.h"

namespace zq::user::test {
namespace {

// ---- the mouse

TEST_F(ComboBox, ClickOnTheButtonDropsAndAClickOnAnItemChoosesIt) {
    for (DWORD kind : {CBS_DROPDOWN, CBS_DROPDOWNLIST}) {
        SCOPED_TRACE(kind == CBS_DROPDOWN ? "CBS_DROPDOWN" : "CBS_DROPDOWNLIST");
        HWND combo = Filled(kind);
        Click(ButtonPoint(combo));
        EXPECT_TRUE(Dropped(combo));
        EXPECT_EQ(GetFocus(), kind == CBS_DROPDOWN ? GetDlgItem(combo, 1001) : combo);
        EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
        Log().clear();

        Click(ItemPoint(combo, 3));
        EXPECT_FALSE(Dropped(combo));
        EXPECT_FALSE(IsWindowVisible(ListOf(combo)));
        EXPECT_EQ(Selection(combo), 3);
        EXPECT_EQ(Text(combo), "Date");
        EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
        EXPECT_EQ(GetCapture(), HWND());
        DestroyWindow(combo);
    }
}

TEST_F(ComboBox, DraggingFromTheButtonIntoTheListChoosesWhereTheButtonComesUp) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    Advance(1000);
    InjectMouseButton(MouseButton::Left, true, ButtonPoint(combo));
    PumpMessages();
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(GetCapture(), combo) << "the combo keeps the mouse while the button is held";
    InjectMouseMove(ItemPoint(combo, 1));
    PumpMessages();
    InjectMouseMove(ItemPoint(combo, 2));
    PumpMessages();
    EXPECT_EQ(GetCapture(), ListOf(combo));
    InjectMouseButton(MouseButton::Left, false, ItemPoint(combo, 2));
    PumpMessages();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), 2);
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBox, PointingWithoutClickingChoosesNothing) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    Click(ButtonPoint(combo));
    ASSERT_TRUE(Dropped(combo));
    InjectMouseMove(ItemPoint(combo, 3));
    PumpMessages();
    EXPECT_EQ(SendMessage(ListOf(combo), LB_GETCURSEL, 0, 0), 3) << "the list follows the mouse";
    Log().clear();
    // A click outside the list and the combo closes it; the click goes no further.
    HWND other = Child(parent_, {200, 150, 280, 180});
    PumpMessages();
    Log().clear();
    Click({310, 260});
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), 1);
    EXPECT_EQ(Text(combo), "apple");
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_TRUE(Received(other, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ComboBox, TheDroppedListScrollsByItsScrollBarAndStaysDown) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    Click(ButtonPoint(combo));
    HWND list = ListOf(combo);
    ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "eight items do not fit";
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    RECT r{};
    GetWindowRect(list, &r);
    Click({r.right - 6, r.bottom - 6});  // the down arrow
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(GetCapture(), list);
    Click(ItemPoint(combo, 4));
    EXPECT_EQ(Selection(combo), 4);
    EXPECT_FALSE(Dropped(combo));
}

TEST_F(ComboBox, AClickOnTheButtonOfADroppedComboClosesIt) {
    HWND combo = Filled(CBS_DROPDOWN);
    Click(ButtonPoint(combo));
    ASSERT_TRUE(Dropped(combo));
    Log().clear();
    Click(ButtonPoint(combo));
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBox, TheButtonLooksPressedWhileHeldOnIt) {
    HWND combo = Filled(CBS_DROPDOWN);
    combo::Combo* c = combo::Find(combo);
    const RECT button = combo::ButtonRect(*c);
    auto corner = [&] {
        PumpMessages();
        return ClientPixel(combo, button.left + 1, button.top + 1);  // inside the outline
    };
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNHIGHLIGHT));
    Advance(1000);
    InjectMouseButton(MouseButton::Left, true, ButtonPoint(combo));
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNSHADOW));
    RECT r{};
    GetWindowRect(combo, &r);
    InjectMouseMove({r.left + 5, r.top - 5});  // off the button: it comes up
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNHIGHLIGHT));
    InjectMouseMove(ButtonPoint(combo));
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNSHADOW));
    InjectMouseButton(MouseButton::Left, false, ButtonPoint(combo));
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_TRUE(Dropped(combo)) << "released on the button, the list stays down";
    EXPECT_EQ(GetCapture(), ListOf(combo));
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// ---- the keyboard

TEST_F(ComboBox, KeysThatDropTheList) {
    struct Case {
        const char* name;
        UINT vk;
        std::vector<UINT> held;
        bool extendedUI;
        bool drops;
    } const cases[] = {
        {"F4", VK_F4, {}, false, true},
        {"Alt+Down", VK_DOWN, {VK_MENU}, false, true},
        {"Alt+Up", VK_UP, {VK_MENU}, false, true},
        {"Down", VK_DOWN, {}, false, false},
        {"Down, extended UI", VK_DOWN, {}, true, true},
    };
    for (DWORD kind : {CBS_DROPDOWN, CBS_DROPDOWNLIST})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (kind == CBS_DROPDOWN ? " in CBS_DROPDOWN" : " in CBS_DROPDOWNLIST"));
            HWND combo = Filled(kind);
            SendMessage(combo, CB_SETEXTENDEDUI, k.extendedUI, 0);
            EXPECT_EQ(SendMessage(combo, CB_GETEXTENDEDUI, 0, 0), k.extendedUI ? TRUE : FALSE);
            SetFocus(combo);
            PumpMessages();
            Log().clear();
            for (UINT m : k.held) InjectKey(m, true);
            InjectKeyPress(k.vk);
            for (UINT m : k.held) InjectKey(m, false);
            PumpMessages();
            EXPECT_EQ(Dropped(combo), k.drops);
            EXPECT_EQ(Selection(combo), k.drops ? -1 : 0) << "Down without dropping selects";
            if (k.drops) {
                EXPECT_EQ(GetCapture(), ListOf(combo));
                // The same key closes it again.
                for (UINT m : k.held) InjectKey(m, true);
                InjectKeyPress(k.vk);
                for (UINT m : k.held) InjectKey(m, false);
                PumpMessages();
                // (Down with the extended UI moves in the dropped list instead.)
                EXPECT_EQ(Dropped(combo), k.vk == VK_DOWN && k.held.empty());
            }
            DestroyWindow(combo);
        }
}

// What each interaction tells the parent, from a focused combo with "Banana" (2) selected.
TEST_F(ComboBox, NotificationsOfKeyboardInteractions) {
    struct Case {
        const char* name;
        DWORD kind;
        std::vector<UINT> keys;  // VK_MENU here holds Alt for the next key
        int selection;
        bool dropped;
        std::vector<WORD> notes;
    } const cases[] = {
        {"Down in a closed list", CBS_DROPDOWNLIST, {VK_DOWN}, 3, false, {CBN_SELCHANGE}},
        {"Up in a closed edit combo", CBS_DROPDOWN, {VK_UP}, 1, false, {CBN_SELCHANGE}},
        {"Home in a closed list", CBS_DROPDOWNLIST, {VK_HOME}, 0, false, {CBN_SELCHANGE}},
        {"End in a closed list", CBS_DROPDOWNLIST, {VK_END}, 7, false, {CBN_SELCHANGE}},
        {"Right in a closed list", CBS_DROPDOWNLIST, {VK_RIGHT}, 3, false, {CBN_SELCHANGE}},
        {"F4", CBS_DROPDOWNLIST, {VK_F4}, 2, true, {CBN_DROPDOWN}},
        {"F4, Down, Down, Enter",
         CBS_DROPDOWNLIST,
         {VK_F4, VK_DOWN, VK_DOWN, VK_RETURN},
         4,
         false,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        {"F4, Down, F4", CBS_DROPDOWN, {VK_F4, VK_DOWN, VK_F4}, 3, false,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        {"F4, Up, Escape restores",
         CBS_DROPDOWN,
         {VK_F4, VK_UP, VK_ESCAPE},
         2,
         false,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}},
        {"F4, Escape", CBS_DROPDOWNLIST, {VK_F4, VK_ESCAPE}, 2, false,
         {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
        {"Alt+Down, Enter", CBS_DROPDOWNLIST, {VK_MENU, VK_DOWN, VK_RETURN}, 2, false,
         {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}},
        {"Escape in a closed list", CBS_DROPDOWNLIST, {VK_ESCAPE}, 2, false, {}},
        {"Up at the top", CBS_DROPDOWNLIST, {VK_HOME, VK_UP}, 0, false, {CBN_SELCHANGE}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND combo = Filled(k.kind);
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        SetFocus(combo);
        PumpMessages();
        Log().clear();
        bool alt = false;
        for (UINT vk : k.keys) {
            if (vk == VK_MENU) {
                alt = true;
                continue;
            }
            Press(vk, alt ? std::initializer_list<UINT>{VK_MENU} : std::initializer_list<UINT>{});
            alt = false;
        }
        EXPECT_EQ(Selection(combo), k.selection);
        EXPECT_EQ(Text(combo), kFruit[k.selection]);
        EXPECT_EQ(Dropped(combo), k.dropped);
        EXPECT_EQ(Notes(combo), k.notes);
        DestroyWindow(combo);
    }
}

TEST_F(ComboBox, ALetterInADropDownListSelectsTheNextItemBeginningWithIt) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    SetFocus(combo);
    PumpMessages();
    Log().clear();
    std::vector<int> seen;
    for (char ch : {'a', 'a', 'a', 'b', 'z'}) {
        Type(ch);
        seen.push_back(Selection(combo));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 7, 1, 2, 2}));
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboBox, TypingInTheEditNotifiesEditChangesButSelectingDoesNot) {
    HWND combo = Filled(CBS_DROPDOWN);
    SetFocus(combo);
    PumpMessages();
    EXPECT_EQ(GetFocus(), GetDlgItem(combo, 1001)) << "the focus goes on to the edit";
    Log().clear();
    Type('d');
    EXPECT_EQ(Text(combo), "d");
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
    Log().clear();
    Press(VK_DOWN);
    EXPECT_EQ(Text(combo), "Cherry");
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELCHANGE}));

    // Dropped, the list points at the item the typed text begins.
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELONG(0, -1));
    Press(VK_F4);
    Type('e');
    EXPECT_EQ(SendMessage(ListOf(combo), LB_GETCURSEL, 0, 0), 4);
    Press(VK_RETURN);
    EXPECT_EQ(Text(combo), "Elderberry");
    EXPECT_EQ(Selection(combo), 4);
}

TEST_F(ComboBox, DlgCodeWantsAllKeysOnlyWhileDropped) {
    for (DWORD kind : {CBS_DROPDOWN, CBS_DROPDOWNLIST}) {
        HWND combo = Filled(kind);
        SetFocus(combo);
        HWND keys = GetFocus();
        const LRESULT closed = SendMessage(keys, WM_GETDLGCODE, 0, 0);
        EXPECT_EQ(closed & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);
        EXPECT_FALSE(closed & DLGC_WANTALLKEYS);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_TRUE(SendMessage(keys, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(combo);
    }
}

// Under the dialog keyboard, Enter and Escape close a dropped list and reach the dialog
// only when it is closed; Tab closes it and moves on at once.
TEST_F(ComboBox, DialogKeysWhileDropped) {
    auto pumpDialog = [this] {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
            if (!IsDialogMessage(parent_, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    };
    auto commands = [this](WORD id) {
        int n = 0;
        for (const Recorded& r : Received(parent_, WM_COMMAND))
            if (r.wParam == id && r.lParam == 0) ++n;
        return n;
    };
    HWND next = CreateWindow("BUTTON", "Next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 150, 60, 20, parent_,
                             HMENU(60), HINSTANCE(), nullptr);
    made_.push_back(next);
    for (DWORD kind : {CBS_DROPDOWN, CBS_DROPDOWNLIST})
        for (UINT key : {VK_RETURN, VK_ESCAPE, VK_TAB}) {
            SCOPED_TRACE(std::string(kind == CBS_DROPDOWN ? "CBS_DROPDOWN " : "CBS_DROPDOWNLIST ") +
                         (key == VK_RETURN ? "Enter" : key == VK_ESCAPE ? "Escape" : "Tab"));
            HWND combo = Filled(kind | WS_TABSTOP);
            SetFocus(combo);
            InjectKeyPress(VK_F4);
            pumpDialog();
            ASSERT_TRUE(Dropped(combo));
            Log().clear();
            InjectKeyPress(key);
            pumpDialog();
            EXPECT_FALSE(Dropped(combo));
            if (key == VK_TAB) {
                EXPECT_EQ(GetFocus(), next);
                EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
            } else {
                const WORD id = key == VK_RETURN ? IDOK : IDCANCEL;
                EXPECT_EQ(commands(id), 0);
                InjectKeyPress(key);
                pumpDialog();
                EXPECT_EQ(commands(id), 1);
            }
            DestroyWindow(combo);
        }
}

TEST_F(ComboBox, FocusLeavingClosesTheList) {
    HWND combo = Filled(CBS_DROPDOWN);
    HWND other = Child(parent_, {200, 150, 280, 180});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    Click(ButtonPoint(combo));
    InjectMouseMove(ItemPoint(combo, 3));
    PumpMessages();
    ASSERT_EQ(SendMessage(ListOf(combo), LB_GETCURSEL, 0, 0), 3);
    Log().clear();
    SetFocus(other);
    PumpMessages();
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), 0);
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ComboBox, ADisabledComboDoesNotDrop) {
    HWND combo = Filled(CBS_DROPDOWN);
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(combo, 1001)));
    Click(ButtonPoint(combo));
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(Dropped(combo));
    EnableWindow(combo, TRUE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(combo, 1001)));
}

TEST_F(ComboBox, ASimpleComboShowsItsListUnderTheEditAlways) {
    HWND combo = Filled(CBS_SIMPLE, {10, 10, 130, 110});
    HWND edit = GetDlgItem(combo, 1001);
    HWND list = GetDlgItem(combo, 1000);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(list);
    EXPECT_EQ(list, ListOf(combo));
    EXPECT_TRUE(IsWindowVisible(list));
    RECT r{}, field{}, inList{};
    GetWindowRect(combo, &r);
    GetWindowRect(edit, &field);
    GetWindowRect(list, &inList);
    EXPECT_EQ(r.bottom - r.top, 100) << "the combo keeps its height";
    EXPECT_GE(inList.top, field.bottom);
    EXPECT_LE(inList.bottom, r.bottom);
    EXPECT_EQ(inList.left, r.left);

    Click(ItemPoint(combo, 2));
    EXPECT_EQ(GetFocus(), edit) << "the list leaves the keyboard to the edit";
    EXPECT_EQ(Selection(combo), 2);
    EXPECT_EQ(Text(combo), "Banana");
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_SELENDOK, CBN_SELCHANGE}));
    Log().clear();
    InjectClick(ItemPoint(combo, 2));  // at once: a double click
    PumpMessages();
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_DBLCLK}));

    Log().clear();
    Press(VK_DOWN);
    EXPECT_EQ(Text(combo), "Date");
    Press(VK_F4);
    EXPECT_FALSE(Dropped(combo)) << "nothing drops";
    EXPECT_EQ(Notes(combo), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELONG(0, -1));
    Type('e');
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "the list follows what is typed";
}

}  // namespace
}  // namespace zq::user::test
