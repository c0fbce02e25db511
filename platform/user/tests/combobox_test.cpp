// The combo box by its messages: items and selection, the edit following the selection,
// its text, CB_DIR, the drop-down list's place, fonts, owner-drawn items, destruction
// while in use, and what it looks like.
#include <string>
#include <vector>

#include "combobox_fixture.h"
#include "testsupport/temp_root.h"

namespace zq::user::test {
namespace {

// ---- items and selection by message

TEST_F(ComboBox, ItemsKeepTheirOrderOrAreSortedWithoutRegardToCase) {
    HWND plain = Make(CBS_DROPDOWNLIST);
    HWND sorted = Make(CBS_DROPDOWNLIST | CBS_SORT, {10, 40, 130, 140});
    std::vector<LRESULT> plainIndex, sortedIndex;
    for (const char* item : {"pear", "Apple", "banana"}) {
        plainIndex.push_back(SendMessage(plain, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item)));
        sortedIndex.push_back(SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item)));
    }
    EXPECT_EQ(plainIndex, (std::vector<LRESULT>{0, 1, 2}));
    EXPECT_EQ(sortedIndex, (std::vector<LRESULT>{0, 0, 1}));
    EXPECT_EQ(ItemText(sorted, 0), "Apple");
    EXPECT_EQ(ItemText(sorted, 1), "banana");
    EXPECT_EQ(ItemText(sorted, 2), "pear");
    EXPECT_EQ(SendMessage(sorted, CB_GETLBTEXTLEN, 1, 0), 6);
    EXPECT_EQ(SendMessage(sorted, CB_GETLBTEXTLEN, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessage(plain, CB_GETCOUNT, 0, 0), 3);

    EXPECT_EQ(SendMessage(plain, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("kiwi")), 1);
    EXPECT_EQ(SendMessage(plain, CB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("lime")), 4);
    EXPECT_EQ(ItemText(plain, 1), "kiwi");
    EXPECT_EQ(ItemText(plain, 4), "lime");
    EXPECT_EQ(SendMessage(plain, CB_DELETESTRING, 0, 0), 4);  // the count left
    EXPECT_EQ(ItemText(plain, 0), "kiwi");
    EXPECT_EQ(SendMessage(plain, CB_DELETESTRING, 9, 0), CB_ERR);

    EXPECT_EQ(SendMessage(plain, CB_SETITEMDATA, 2, 0x12345678), CB_OKAY);
    EXPECT_EQ(SendMessage(plain, CB_GETITEMDATA, 2, 0), 0x12345678);
    EXPECT_EQ(SendMessage(plain, CB_GETITEMDATA, 9, 0), CB_ERR);
}

TEST_F(ComboBox, SetCurSelSelectsWithoutNotifyingAndClearsOutOfRange) {
    HWND combo = Filled(CBS_DROPDOWN);
    EXPECT_EQ(Selection(combo), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Selection(combo), 2);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 99, 0), CB_ERR);
    EXPECT_EQ(Selection(combo), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(Selection(combo), CB_ERR);
    PumpMessages();
    for (WORD code : Notes(combo)) EXPECT_NE(code, CBN_SELCHANGE);

    SendMessage(combo, CB_SETCURSEL, 3, 0);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selection(combo), CB_ERR);
    EXPECT_EQ(Text(combo), "");
}

TEST_F(ComboBox, FindStringIsByPrefixAndFindStringExactByTheWholeText) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    struct Case {
        UINT message;
        int start;
        const char* text;
        LRESULT found;
    } const cases[] = {
        {CB_FINDSTRINGEXACT, -1, "banana", 2},   // without regard to case
        {CB_FINDSTRINGEXACT, -1, "Ban", CB_ERR},  // a prefix is not enough
        {CB_FINDSTRINGEXACT, -1, "Fig", 5},
        {CB_FINDSTRINGEXACT, 2, "apple", 1},     // after the start, wrapping round
        {CB_FINDSTRINGEXACT, 1, "apple", 1},     // the start itself comes last
        {CB_FINDSTRINGEXACT, -1, "", CB_ERR},
        {CB_FINDSTRING, -1, "Ban", 2},
        {CB_FINDSTRING, -1, "ap", 1},
        {CB_FINDSTRING, 1, "ap", 7},             // the next one after the start
        {CB_FINDSTRING, 7, "ap", 1},
        {CB_FINDSTRING, -1, "Zucchini", CB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(combo, c.message, WPARAM(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
            << (c.message == CB_FINDSTRING ? "CB_FINDSTRING " : "CB_FINDSTRINGEXACT ") << c.start << " " << c.text;

    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("gr")), 6);
    EXPECT_EQ(Selection(combo), 6);
    EXPECT_EQ(Text(combo), "Grape");
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("xyz")), CB_ERR);
    EXPECT_EQ(Selection(combo), 6);
}

TEST_F(ComboBox, DropDownEditShowsTheSelectedItemAndCarriesTheText) {
    HWND combo = Filled(CBS_DROPDOWN);
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_TRUE(edit);
    char className[16] = {};
    GetClassName(edit, className, sizeof className);
    EXPECT_STRCASEEQ(className, "EDIT") << "the field is an edit control";

    SendMessage(combo, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(Text(edit), "Date");
    EXPECT_EQ(Text(combo), "Date");
    EXPECT_EQ(GetWindowTextLength(combo), 4);
    SendMessage(combo, CB_SETCURSEL, WPARAM(-1), 0);
    EXPECT_EQ(Text(edit), "");

    // Text of the program's goes into the edit whether or not an item has it.
    SetWindowText(combo, "Quince");
    EXPECT_EQ(Text(edit), "Quince");
    EXPECT_EQ(Selection(combo), CB_ERR);
    SetWindowText(combo, "fig");
    EXPECT_EQ(Selection(combo), 5);

    EXPECT_EQ(SendMessage(combo, CB_SETEDITSEL, 0, MAKELONG(1, 2)), TRUE);
    EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), MAKELONG(1, 2));
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 5, 0), TRUE);
}

TEST_F(ComboBox, DropDownListTextIsTheSelectedItem) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    EXPECT_EQ(GetDlgItem(combo, 1001), HWND()) << "no edit field";
    EXPECT_EQ(Text(combo), "");
    SendMessage(combo, CB_SETCURSEL, 4, 0);
    EXPECT_EQ(Text(combo), "Elderberry");
    EXPECT_EQ(GetWindowTextLength(combo), 10);
    char small[4] = {};
    EXPECT_EQ(GetWindowText(combo, small, sizeof small), 3);
    EXPECT_STREQ(small, "Eld");

    // Only an item's text can be set, and it selects the item.
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("grape")), TRUE);
    EXPECT_EQ(Selection(combo), 6);
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Quince")), CB_ERR);
    EXPECT_EQ(Selection(combo), 6);

    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBox, DirFillsTheListWithFileAndDriveNames) {
    zq::test::TempRoot root;
    root.WriteFile("SOUNDS/ONE.WAV", "x");
    root.WriteFile("SOUNDS/TWO.WAV", "x");
    root.WriteFile("SOUNDS/NOTE.TXT", "x");
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(combo, CB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>("C:\\SOUNDS\\*.WAV")), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ItemText(combo, 0), "ONE.WAV");
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    SendMessage(combo, CB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(""));
    EXPECT_GE(SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("[-c-]")), 0);
}

// ---- geometry

TEST_F(ComboBox, TheWindowIsTheFieldAndTheGivenHeightIsTheDroppedHeight) {
    HWND combo = Filled(CBS_DROPDOWNLIST, {10, 10, 130, 110});
    HDC dc = GetDC(combo);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(combo, dc);

    RECT r{};
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight + 8);
    RECT dropped{};
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)), CB_OKAY);
    EXPECT_EQ(dropped.left, r.left);
    EXPECT_EQ(dropped.top, r.top);
    EXPECT_EQ(dropped.right, r.right);
    EXPECT_LE(dropped.bottom, r.top + 100);
    EXPECT_GT(dropped.bottom, r.top + 100 - tm.tmHeight);

    // A new height asked of the combo is the new dropped height; the field stays.
    SetWindowPos(combo, HWND(), 0, 0, 150, 200, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight + 8);
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_GT(dropped.bottom, r.top + 200 - tm.tmHeight);
}

TEST_F(ComboBox, TheDroppedListIsAnOwnedPopupBelowTheField) {
    HWND combo = Filled(CBS_DROPDOWNLIST);
    HWND list = ListOf(combo);
    ASSERT_TRUE(list);
    EXPECT_FALSE(IsWindowVisible(list));
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetWindow(list, GW_OWNER), parent_);
    EXPECT_EQ(GetParent(list), parent_);
    const LONG style = GetWindowLong(list, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_BORDER);
    char className[16] = {};
    GetClassName(list, className, sizeof className);
    EXPECT_STREQ(className, "ComboLBox");
    EXPECT_NE(GetActiveWindow(), list) << "the list never takes activation";

    RECT field{}, r{}, dropped{};
    GetWindowRect(combo, &field);
    GetWindowRect(list, &r);
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(r.left, field.left);
    EXPECT_EQ(r.right, field.right);
    EXPECT_EQ(r.top, field.bottom);
    EXPECT_EQ(r.bottom, dropped.bottom);
    // Whole items, inside a one-pixel frame.
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(r.bottom - r.top - client.bottom, 2);
    const LRESULT itemHeight = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(itemHeight, 0);
    EXPECT_EQ(client.bottom % itemHeight, 0);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBox, AListThatWouldLeaveTheScreenDropsAboveTheField) {
    HWND low = Top({100, GetSystemMetrics(SM_CYSCREEN) - 60, 400, GetSystemMetrics(SM_CYSCREEN) - 20});
    HWND combo = Make(CBS_DROPDOWNLIST, {10, 5, 130, 105}, low);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT field{}, r{};
    GetWindowRect(combo, &field);
    GetWindowRect(ListOf(combo), &r);
    EXPECT_EQ(r.bottom, field.top);
    EXPECT_EQ(r.left, field.left);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// ---- fonts, owner-draw, destruction

TEST_F(ComboBox, ANewFontReachesTheChildrenAndResizesTheField) {
    HWND combo = Filled(CBS_DROPDOWN);
    HFONT font = CreateFont(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SendMessage(combo, WM_SETFONT, WPARAM(font), TRUE);
    EXPECT_EQ(HFONT(static_cast<WORD>(SendMessage(combo, WM_GETFONT, 0, 0))), font);
    EXPECT_EQ(HFONT(static_cast<WORD>(SendMessage(GetDlgItem(combo, 1001), WM_GETFONT, 0, 0))), font);
    EXPECT_EQ(HFONT(static_cast<WORD>(SendMessage(ListOf(combo), WM_GETFONT, 0, 0))), font);
    HDC dc = GetDC(combo);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(combo, dc);
    RECT r{};
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight + 8);
    DestroyWindow(combo);
    DeleteObject(font);
}

TEST_F(ComboBox, OwnerDrawnFieldAndListAreAskedAsTheCombo) {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<WPARAM> measuredWParams;
    std::vector<DRAWITEMSTRUCT> drawn;
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (hwnd != parent_) return false;
        if (m == WM_MEASUREITEM) {
            measuredWParams.push_back(wp);
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            mis->itemHeight = 20;
            measured.push_back(*mis);
            result = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            result = TRUE;
            return true;
        }
        return false;
    };
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    ASSERT_FALSE(measured.empty());
    for (const MEASUREITEMSTRUCT& m : measured) {
        EXPECT_EQ(m.CtlType, UINT(ODT_COMBOBOX));
        EXPECT_EQ(m.CtlID, UINT(kComboId));
    }
    for (WPARAM wp : measuredWParams) EXPECT_EQ(wp, WPARAM(kComboId)) << "the control's ID, as a list box sends it";
    EXPECT_EQ(measured.front().itemID, UINT(-1)) << "the field first";
    RECT r{};
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, 20 + 6);

    for (DWORD data : {0x1111u, 0x2222u}) SendMessage(combo, CB_ADDSTRING, 0, LPARAM(data));
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 0x2222);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    drawn.clear();
    InvalidateRect(combo, nullptr, TRUE);
    PumpMessages();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].CtlType, UINT(ODT_COMBOBOX));
    EXPECT_EQ(drawn[0].hwndItem, combo);
    EXPECT_EQ(drawn[0].itemID, 1u);
    EXPECT_EQ(drawn[0].itemData, 0x2222u);

    drawn.clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    ASSERT_GE(drawn.size(), 2u) << "each item of the list";
    for (const DRAWITEMSTRUCT& d : drawn) {
        EXPECT_EQ(d.CtlType, UINT(ODT_COMBOBOX));
        EXPECT_EQ(d.CtlID, UINT(kComboId));
        EXPECT_EQ(d.hwndItem, combo);
    }
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(combo);
    CurrentHandler() = nullptr;
}

TEST_F(ComboBox, DestroyingTheParentWhileDroppedLeavesNothingBehind) {
    HWND top = Top({50, 50, 250, 200});
    SetActiveWindow(top);
    HWND combo = Make(CBS_DROPDOWN, {10, 10, 130, 110}, top);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    Click(ButtonPoint(combo));
    HWND list = ListOf(combo);
    ASSERT_TRUE(Dropped(combo));
    DestroyWindow(top);
    PumpMessages();
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBox, AParentThatDestroysTheComboOnANotificationIsSurvived) {
    for (WORD fatal : {WORD(CBN_DROPDOWN), WORD(CBN_SELCHANGE), WORD(CBN_SELENDOK), WORD(CBN_CLOSEUP)}) {
        SCOPED_TRACE(fatal);
        HWND combo = Filled(CBS_DROPDOWN);
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM lp, LRESULT&) {
            if (hwnd == parent_ && m == WM_COMMAND && HIWORD(lp) == fatal) DestroyWindow(HWND(LOWORD(lp)));
            return false;
        };
        SetFocus(combo);
        Press(VK_F4);
        Press(VK_DOWN);
        Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(combo));
        EXPECT_EQ(GetCapture(), HWND());
        CurrentHandler() = nullptr;
    }
}

// ---- the look

TEST_F(ComboBox, LooksLikeAThreeDimensionalDialogCombo) {
    SetClassWord(parent_, GCW_HBRBACKGROUND, static_cast<WORD>(HBRUSH(COLOR_BTNFACE + 1)));
    InvalidateRect(parent_, nullptr, TRUE);
    HWND edit = Filled(CBS_DROPDOWN, {10, 10, 150, 110});
    HWND list = Filled(CBS_DROPDOWNLIST, {10, 50, 150, 150});
    HWND disabled = Filled(CBS_DROPDOWNLIST | WS_DISABLED, {160, 10, 290, 110});
    HWND simple = Filled(CBS_SIMPLE, {160, 50, 290, 170});
    SendMessage(edit, CB_SETCURSEL, 1, 0);
    SendMessage(list, CB_SETCURSEL, 2, 0);
    SendMessage(disabled, CB_SETCURSEL, 3, 0);
    SendMessage(simple, CB_SETCURSEL, 4, 0);
    SetFocus(list);
    PumpMessages();

    // The sunken border, the white field, the raised button with its glyph.
    EXPECT_EQ(ClientPixel(list, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(list, 1, 1), RGB(0, 0, 0));
    const RECT button = combo::ButtonRect(*combo::Find(list));
    const RECT field = combo::FieldRect(*combo::Find(list));
    EXPECT_EQ(ClientPixel(list, button.left + 2, button.top + 2), GetSysColor(COLOR_BTNFACE));
    const int midX = (button.left + button.right) / 2, midY = (button.top + button.bottom) / 2;
    bool glyph = false;
    for (int y = button.top + 2; y < button.bottom - 2; ++y)
        if (ClientPixel(list, midX, y) == GetSysColor(COLOR_BTNTEXT)) glyph = true;
    EXPECT_TRUE(glyph);
    EXPECT_EQ(ClientPixel(edit, field.left + 1, midY), GetSysColor(COLOR_WINDOW));
    // Focused, the drop-down list's field is highlighted; disabled, its text is grey.
    EXPECT_EQ(ClientPixel(list, field.left + 3, field.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    bool grey = false;
    for (int x = field.left; x < field.right; ++x)
        if (ClientPixel(disabled, x, midY) == GetSysColor(COLOR_GRAYTEXT)) grey = true;
    EXPECT_TRUE(grey);

    EXPECT_TRUE(ZqSaveWindowAsPng(parent_, (testing::TempDir() + "combo_closed.png").c_str()));
    SendMessage(list, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    HWND dropped = ListOf(list);
    EXPECT_EQ(WindowPixel(dropped, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    const RECT item2 = [&] {
        RECT r{};
        SendMessage(dropped, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
        return r;
    }();
    EXPECT_EQ(ClientPixel(dropped, item2.left + 1, (item2.top + item2.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
    SaveScreenPng({parent_, dropped}, testing::TempDir() + "combo_dropped_list.png");
    SendMessage(list, CB_SHOWDROPDOWN, FALSE, 0);
    SendMessage(edit, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    SaveScreenPng({parent_, ListOf(edit)}, testing::TempDir() + "combo_dropped_edit.png");
    SendMessage(edit, CB_SHOWDROPDOWN, FALSE, 0);
    SetClassWord(parent_, GCW_HBRBACKGROUND, static_cast<WORD>(HBRUSH(COLOR_WINDOW + 1)));
}

}  // namespace
}  // namespace zq::user::test
