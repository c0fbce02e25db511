// The combo box: items and selection by message, the edit following the selection, the
// drop-down list's place, dropping and choosing with the mouse and the keyboard, the
// notifications each interaction gives, and what it looks like.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "testsupport/temp_root.h"
#include "user/combobox_internal.h"
#include "user/inject.h"

namespace zq::user::test {
namespace {

constexpr int kId = 50;
const char* const kFruit[] = {"Cherry", "apple", "Banana", "Date", "Elderberry", "Fig", "Grape", "Apricot"};

class ComboBox : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        parent_ = Top({100, 100, 400, 300});
        SetActiveWindow(parent_);
        PumpMessages();
    }

    HWND Make(DWORD style, RECT r = {10, 10, 130, 110}, HWND parent = HWND()) {
        HWND hwnd = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, parent ? parent : parent_, HMENU(kId),
                                 HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }
    // A combo holding the fruit in the order given, the log cleared.
    HWND Filled(DWORD style, RECT r = {10, 10, 130, 110}) {
        HWND hwnd = Make(style, r);
        for (const char* item : kFruit) SendMessage(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        PumpMessages();
        Log().clear();
        return hwnd;
    }

    static HWND ListOf(HWND combo) {
        combo::Combo* c = combo::Find(combo);
        return c ? c->list : HWND();
    }
    static std::string Text(HWND hwnd) {
        char buffer[256] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static std::string ItemText(HWND combo, int index) {
        char buffer[256] = {};
        if (SendMessage(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer)) == CB_ERR) return "<err>";
        return buffer;
    }
    static int Selection(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    // The notification codes the parent got from a combo, in order.
    std::vector<WORD> Notes(HWND combo) const {
        std::vector<WORD> out;
        for (const Recorded& r : Log())
            if (r.hwnd == parent_ && r.message == WM_COMMAND && HWND(LOWORD(r.lParam)) == combo)
                out.push_back(HIWORD(r.lParam));
        return out;
    }

    static POINT ButtonPoint(HWND combo) {
        RECT r{};
        GetWindowRect(combo, &r);
        return {r.right - 6, (r.top + r.bottom) / 2};
    }
    // The middle of an item of the dropped list, on the screen.
    static POINT ItemPoint(HWND combo, int index) {
        RECT item{};
        SendMessage(ListOf(combo), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(ListOf(combo), &p);
        return p;
    }
    static void Click(POINT screen) {
        Advance(1000);  // never the second half of a double click
        InjectClick(screen);
        PumpMessages();
    }
    static void Press(UINT vk, std::initializer_list<UINT> held = {}) {
        for (UINT m : held) InjectKey(m, true);
        InjectKeyPress(vk);
        for (UINT m : held) InjectKey(m, false);
        PumpMessages();
    }
    static void Type(char ch) {
        const UINT vk = ch >= 'a' && ch <= 'z' ? UINT(ch - 'a' + 'A') : UINT(static_cast<BYTE>(ch));
        InjectKey(vk, true, 0, false, static_cast<BYTE>(ch));
        InjectKey(vk, false);
        PumpMessages();
    }

    HWND parent_;
};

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
        return ClientPixel(combo, button.left, button.top);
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
// only when it is closed.
TEST_F(ComboBox, EnterAndEscapeAreTheListsWhileDroppedInADialog) {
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
    for (DWORD kind : {CBS_DROPDOWN, CBS_DROPDOWNLIST})
        for (UINT key : {VK_RETURN, VK_ESCAPE}) {
            SCOPED_TRACE(std::string(kind == CBS_DROPDOWN ? "CBS_DROPDOWN " : "CBS_DROPDOWNLIST ") +
                         (key == VK_RETURN ? "Enter" : "Escape"));
            const WORD id = key == VK_RETURN ? IDOK : IDCANCEL;
            HWND combo = Filled(kind);
            SetFocus(combo);
            InjectKeyPress(VK_F4);
            pumpDialog();
            ASSERT_TRUE(Dropped(combo));
            Log().clear();
            InjectKeyPress(key);
            pumpDialog();
            EXPECT_FALSE(Dropped(combo));
            EXPECT_EQ(commands(id), 0);
            InjectKeyPress(key);
            pumpDialog();
            EXPECT_EQ(commands(id), 1);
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
    std::vector<DRAWITEMSTRUCT> drawn;
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM lp, LRESULT& result) {
        if (hwnd != parent_) return false;
        if (m == WM_MEASUREITEM) {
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
        EXPECT_EQ(m.CtlID, UINT(kId));
    }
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
        EXPECT_EQ(d.CtlID, UINT(kId));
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

    const char* dir = std::getenv("ZQ_COMBO_SCREENSHOT_DIR");
    if (dir) {
        EXPECT_TRUE(ZqSaveWindowAsPng(parent_, (std::string(dir) + "/combo_closed.png").c_str()));
    }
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
    if (dir) {
        EXPECT_TRUE(ZqSaveWindowAsPng(parent_, (std::string(dir) + "/combo_dropped_parent.png").c_str()));
        EXPECT_TRUE(ZqSaveWindowAsPng(dropped, (std::string(dir) + "/combo_dropped_list.png").c_str()));
    }
    SendMessage(list, CB_SHOWDROPDOWN, FALSE, 0);
    SetClassWord(parent_, GCW_HBRBACKGROUND, static_cast<WORD>(HBRUSH(COLOR_WINDOW + 1)));
}

}  // namespace
}  // namespace zq::user::test
