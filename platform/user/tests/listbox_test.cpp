// List boxes: contents (sorted and unsorted, finding with wrap-around, deleting), single,
// multiple and extended selection by injected clicks and keys, the notifications only
// user actions give, scrolling that keeps the caret in view, the integral height, LB_DIR,
// owner-drawn items, and what is painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "testsupport/temp_root.h"
#include "user/inject.h"
#include "user/internal.h"
#include "windows.h"

namespace zq::user::test {
namespace {

constexpr int kId = 5;

class ListBoxTest : public InputFixture {
protected:
    // A frameless parent at (100, 100): its client coordinates are the screen's less 100.
    HWND Parent() {
        if (!parent_) parent_ = Top({100, 100, 500, 500});
        return parent_;
    }
    HWND List(DWORD style, RECT r = {10, 10, 160, 110}) {
        HWND hwnd = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, Parent(), HMENU(kId), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }
    static void Add(HWND lb, std::initializer_list<const char*> texts) {
        for (const char* t : texts) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    static void AddNumbered(HWND lb, int n) {
        for (int i = 0; i < n; ++i) {
            const std::string t = "Item " + std::to_string(100 + i);
            SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        }
    }
    static std::string Text(HWND lb, int i) {
        char buffer[256] = {};
        const LRESULT n = SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return n == LB_ERR ? "<err>" : std::string(buffer);
    }
    static std::vector<std::string> Texts(HWND lb) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i) out.push_back(Text(lb, i));
        return out;
    }
    static int ItemHeight(HWND lb) { return static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0)); }
    // The middle of an item on the screen.
    static POINT At(HWND lb, int i) {
        RECT r{};
        EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)), LB_OKAY);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(lb, &p);
        return p;
    }
    // A click that is no second half of a double click.
    static void Click(POINT p, std::initializer_list<UINT> keys = {}) {
        Advance(2000);
        for (UINT k : keys) InjectKey(k, true);
        InjectClick(p);
        for (UINT k : keys) InjectKey(k, false);
        PumpMessages();
    }
    static void Keys(std::initializer_list<UINT> keys, std::initializer_list<UINT> held = {}) {
        for (UINT k : held) InjectKey(k, true);
        for (UINT k : keys) InjectKeyPress(k);
        for (UINT k : held) InjectKey(k, false);
        PumpMessages();
    }
    static std::set<int> Selected(HWND lb) {
        std::set<int> out;
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i)
            if (SendMessage(lb, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) out.insert(i);
        return out;
    }
    // The notification codes the parent got, in order.
    std::vector<int> Notes() {
        std::vector<int> out;
        for (const Recorded& r : Received(Parent(), WM_COMMAND))
            if (r.wParam == kId) out.push_back(HIWORD(r.lParam));
        return out;
    }

    HWND parent_;
};

// ---- contents

TEST_F(ListBoxTest, AddsReturnTheIndexSortedOrNot) {
    const struct {
        DWORD style;
        std::vector<LRESULT> indices;
        std::vector<std::string> order;
    } cases[] = {
        {0, {0, 1, 2, 3}, {"beta", "Alpha", "gamma", "Beta"}},
        {LBS_SORT, {0, 0, 2, 2}, {"Alpha", "beta", "Beta", "gamma"}},  // without regard to case; equals go after
    };
    for (const auto& c : cases) {
        HWND lb = List(c.style);
        std::vector<LRESULT> got;
        for (const char* t : {"beta", "Alpha", "gamma", "Beta"})
            got.push_back(SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t)));
        EXPECT_EQ(got, c.indices) << c.style;
        EXPECT_EQ(Texts(lb), c.order) << c.style;
        DestroyWindow(lb);
    }
}

TEST_F(ListBoxTest, InsertPlacesAtTheIndexIgnoringSortAndRefusesOutOfRange) {
    HWND lb = List(LBS_SORT);
    Add(lb, {"b", "d"});
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("a")), 3);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("q")), LB_ERR);
    EXPECT_EQ(Texts(lb), (std::vector<std::string>{"z", "b", "d", "a"}));
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 1, 0), 1);
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 4, 0), LB_ERR);
    EXPECT_EQ(Text(lb, -1), "<err>");
}

TEST_F(ListBoxTest, FindingByPrefixOrWholeTextStartsAfterTheIndexAndWraps) {
    HWND lb = List(0);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("a")), LB_ERR);  // empty
    Add(lb, {"Apple", "apricot", "Banana", "Avocado"});
    const struct {
        UINT message;
        int start;
        const char* text;
        LRESULT found;
    } cases[] = {
        {LB_FINDSTRING, -1, "ap", 0},      {LB_FINDSTRING, 0, "AP", 1},        {LB_FINDSTRING, 1, "ap", 0},
        {LB_FINDSTRING, 3, "a", 0},        {LB_FINDSTRING, 0, "b", 2},         {LB_FINDSTRING, 2, "b", 2},
        {LB_FINDSTRING, 0, "", 1},         {LB_FINDSTRING, -1, "zz", LB_ERR},  {LB_FINDSTRING, 17, "av", 3},
        {LB_FINDSTRINGEXACT, -1, "apple", 0}, {LB_FINDSTRINGEXACT, -1, "app", LB_ERR},
        {LB_FINDSTRINGEXACT, 3, "AVOCADO", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessage(lb, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
            << c.start << " " << c.text;
    // LB_SELECTSTRING finds as LB_FINDSTRING does and selects what it finds.
    EXPECT_EQ(SendMessage(lb, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("av")), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectionOnItsItem) {
    HWND lb = List(0);
    Add(lb, {"a", "b", "c", "d"});
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 5, 0), LB_ERR);
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, ItemDataIsKeptPerItemAndBadIndicesAreErrors) {
    HWND lb = List(0);
    Add(lb, {"a", "b"});
    EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 1, 0x12345678), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 0x12345678);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 2, 1), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);  // clears, and says LB_ERR as Windows does
    EXPECT_EQ(SendMessage(lb, LB_GETSEL, 7, 0), LB_ERR);
    // The multiple-selection messages are for multiple-selection lists only.
    EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELONG(0, 1)), LB_ERR);
}

TEST_F(ListBoxTest, MessagesToAGoneOrForeignWindowFailQuietly) {
    HWND lb = List(0);
    DestroyWindow(lb);
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), 0);
    EXPECT_EQ(ListBoxProc(lb, LB_GETCOUNT, 0, 0), 0);
    // A window whose class reuses the procedure but that it never saw created.
    EXPECT_EQ(ListBoxProc(Parent(), LB_GETCOUNT, 0, 0), LB_ERR);
}

// ---- selection by the mouse

TEST_F(ListBoxTest, AClickSelectsAndNotifiesOnlyWhenTheUserActs) {
    HWND lb = List(LBS_NOTIFY);
    Add(lb, {"a", "b", "c", "d"});
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(Notes().empty());
    Click(At(lb, 2));
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), lb);
    EXPECT_EQ(Notes(), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    EXPECT_EQ(GetCapture(), HWND());

    Log().clear();
    InjectClick(At(lb, 3));
    InjectClick(At(lb, 3));  // at once again: a double click
    PumpMessages();
    EXPECT_EQ(Notes(), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);

    Log().clear();
    SetFocus(Parent());
    EXPECT_EQ(Notes(), (std::vector<int>{LBN_KILLFOCUS}));
}

TEST_F(ListBoxTest, WithoutLbsNotifyNothingIsReported) {
    HWND lb = List(0);
    Add(lb, {"a", "b"});
    Click(At(lb, 1));
    InjectClick(At(lb, 1));
    PumpMessages();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(ListBoxTest, DraggingMovesASingleSelection) {
    HWND lb = List(LBS_NOTIFY);
    Add(lb, {"a", "b", "c", "d"});
    Advance(2000);
    InjectMouseButton(MouseButton::Left, true, At(lb, 0));
    PumpMessages();
    InjectMouseMove(At(lb, 2));
    PumpMessages();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Notes(), (std::vector<int>{LBN_SETFOCUS}));  // not before the release
    InjectMouseButton(MouseButton::Left, false, At(lb, 2));
    PumpMessages();
    EXPECT_EQ(Notes(), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
}

TEST_F(ListBoxTest, MultipleSelectionClicksToggle) {
    HWND lb = List(LBS_MULTIPLESEL);
    Add(lb, {"a", "b", "c", "d"});
    Click(At(lb, 1));
    Click(At(lb, 3));
    EXPECT_EQ(Selected(lb), (std::set<int>{1, 3}));
    Click(At(lb, 1));
    EXPECT_EQ(Selected(lb), (std::set<int>{3}));
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 1);
}

TEST_F(ListBoxTest, ExtendedSelectionClicksWithShiftAndCtrl) {
    HWND lb = List(LBS_EXTENDEDSEL, {10, 10, 160, 200});
    AddNumbered(lb, 8);
    const struct {
        std::initializer_list<UINT> keys;
        int item;
        std::set<int> selected;
    } steps[] = {
        {{}, 1, {1}},
        {{VK_SHIFT}, 4, {1, 2, 3, 4}},             // a range from the anchor
        {{VK_CONTROL}, 2, {1, 3, 4}},              // toggles, and moves the anchor
        {{VK_SHIFT}, 5, {2, 3, 4, 5}},             // a new range from there
        {{VK_SHIFT, VK_CONTROL}, 0, {0, 1, 2, 3, 4, 5}},  // added to what is selected
        {{}, 6, {6}},
    };
    for (const auto& s : steps) {
        Click(At(lb, s.item), s.keys);
        EXPECT_EQ(Selected(lb), s.selected) << s.item;
    }
    int items[8] = {};
    EXPECT_EQ(SendMessage(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 1);
    EXPECT_EQ(items[0], 6);
}

TEST_F(ListBoxTest, ExtendedSelectionDragsARangeFromTheAnchor) {
    HWND lb = List(LBS_EXTENDEDSEL, {10, 10, 160, 200});
    AddNumbered(lb, 8);
    Advance(2000);
    InjectMouseButton(MouseButton::Left, true, At(lb, 2));
    PumpMessages();
    InjectMouseMove(At(lb, 5));
    PumpMessages();
    InjectMouseMove(At(lb, 4));
    PumpMessages();
    InjectMouseButton(MouseButton::Left, false, At(lb, 4));
    PumpMessages();
    EXPECT_EQ(Selected(lb), (std::set<int>{2, 3, 4}));
}

// ---- the keyboard

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
    HWND lb = List(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, {10, 10, 160, 10});
    const int h = ItemHeight(lb);
    SetWindowPos(lb, HWND(), 0, 0, 150, 5 * h, SWP_NOMOVE | SWP_NOZORDER);  // five items show
    AddNumbered(lb, 20);
    SetFocus(lb);
    Log().clear();
    const struct {
        UINT key;
        int selected, top;
    } steps[] = {
        {VK_DOWN, 0, 0},   // with nothing selected the first key takes the caret item
        {VK_DOWN, 1, 0}, {VK_DOWN, 2, 0}, {VK_DOWN, 3, 0}, {VK_DOWN, 4, 0},
        {VK_DOWN, 5, 1}, {VK_DOWN, 6, 2}, {VK_NEXT, 10, 6}, {VK_END, 19, 15},
        {VK_UP, 18, 15}, {VK_PRIOR, 14, 14}, {VK_HOME, 0, 0}, {VK_UP, 0, 0},
    };
    int changes = 0;
    for (const auto& s : steps) {
        const LRESULT before = SendMessage(lb, LB_GETCURSEL, 0, 0);
        Keys({s.key});
        EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), s.selected) << s.key;
        EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), s.top) << s.key;
        if (before != s.selected) ++changes;
    }
    EXPECT_EQ(Notes(), std::vector<int>(changes, LBN_SELCHANGE));
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 0);
}

TEST_F(ListBoxTest, ALetterJumpsToTheNextItemStartingWithIt) {
    HWND lb = List(0);
    Add(lb, {"Alpha", "Beta", "bravo", "Charlie"});
    SetFocus(lb);
    for (int expected : {1, 2, 1, 3}) {
        Keys({expected == 3 ? UINT('C') : UINT('B')});
        EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), expected);
    }
    EXPECT_EQ(SendMessage(lb, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxTest, MultipleSelectionKeysMoveTheCaretAndSpaceToggles) {
    HWND lb = List(LBS_MULTIPLESEL | LBS_NOTIFY);
    Add(lb, {"a", "b", "c"});
    SetFocus(lb);
    Log().clear();
    Keys({VK_DOWN, VK_DOWN, VK_UP});
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 1);
    EXPECT_TRUE(Selected(lb).empty());
    Keys({VK_SPACE});
    EXPECT_EQ(Selected(lb), (std::set<int>{1}));
    // Every arrow reports, whether or not the selection changed.
    EXPECT_EQ(Notes(), std::vector<int>(4, LBN_SELCHANGE));
}

TEST_F(ListBoxTest, ExtendedSelectionKeysWithShiftAndCtrl) {
    HWND lb = List(LBS_EXTENDEDSEL, {10, 10, 160, 200});
    AddNumbered(lb, 8);
    SetFocus(lb);
    const struct {
        std::initializer_list<UINT> keys, held;
        std::set<int> selected;
        int caret;
    } steps[] = {
        {{VK_DOWN}, {}, {1}, 1},
        {{VK_DOWN, VK_DOWN}, {VK_SHIFT}, {1, 2, 3}, 3},
        {{VK_DOWN}, {VK_CONTROL}, {1, 2, 3}, 4},  // the caret alone
        {{VK_SPACE}, {VK_CONTROL}, {1, 2, 3, 4}, 4},
        {{VK_UP}, {}, {3}, 3},
    };
    for (const auto& s : steps) {
        Keys(s.keys, s.held);
        EXPECT_EQ(Selected(lb), s.selected);
        EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), s.caret);
    }
}

TEST_F(ListBoxTest, WantKeyboardInputLetsTheOwnerDecide) {
    HWND lb = List(LBS_WANTKEYBOARDINPUT);
    Add(lb, {"a", "b", "c", "d", "e"});
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    SetFocus(lb);
    static HWND list;
    list = lb;
    CurrentHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_VKEYTOITEM) return false;
        EXPECT_EQ(HWND(LOWORD(lParam)), list);
        EXPECT_EQ(HIWORD(lParam), SendMessage(list, LB_GETCARETINDEX, 0, 0));
        if (wParam == VK_DOWN) result = -2;       // handled: nothing moves
        else if (wParam == VK_UP) result = 3;     // act on item 3
        else return false;                        // DefWindowProc: the default action
        return true;
    };
    const struct {
        UINT key;
        int selected;
    } steps[] = {{VK_DOWN, 1}, {VK_UP, 3}, {VK_END, 4}};
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), s.selected) << s.key;
    }
}

// ---- scrolling and size

TEST_F(ListBoxTest, TheScrollBarShowsWhenItemsDoNotFitAndScrollsTheList) {
    HWND lb = List(WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, {10, 10, 160, 10});
    const int h = ItemHeight(lb);
    SetWindowPos(lb, HWND(), 0, 0, 150, 4 * h + 4, SWP_NOMOVE | SWP_NOZORDER);  // four items inside the border
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    AddNumbered(lb, 4);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    AddNumbered(lb, 6);
    EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    int lo, hi;
    GetScrollRange(lb, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 6);
    PumpMessages();

    RECT window;
    GetWindowRect(lb, &window);
    const int x = window.right - 2 - 9;
    Click({x, window.bottom - 2 - 8});  // the down arrow
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 1);
    Click({x, window.bottom - 2 - 20});  // below the thumb: a page
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 5);
    SendMessage(lb, LB_SETTOPINDEX, 9, 0);  // no further than the last page
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 6);
    EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 10, 0), LB_ERR);

    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxTest, DisableNoScrollKeepsADisabledBar) {
    HWND lb = List(WS_VSCROLL | LBS_DISABLENOSCROLL);
    Add(lb, {"a"});
    EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    // Both arrows are disabled: a press scrolls nothing.
    RECT window;
    GetWindowRect(lb, &window);
    Click({window.right - 8, window.bottom - 8});
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_FALSE(EnableScrollBar(lb, SB_VERT, ESB_DISABLE_BOTH));
}

TEST_F(ListBoxTest, TheHeightShrinksToWholeItemsUnlessAskedNotTo) {
    const struct {
        DWORD style;
        bool integral;
    } cases[] = {{0, true}, {WS_BORDER, true}, {WS_BORDER | LBS_NOINTEGRALHEIGHT, false}};
    for (const auto& c : cases) {
        HWND lb = List(c.style, {10, 10, 160, 10 + 107});
        const int h = ItemHeight(lb);
        ASSERT_NE(107 % h, 0) << "the test needs a height that is no whole number of items";
        RECT client;
        GetClientRect(lb, &client);
        const int border = (c.style & WS_BORDER) ? 4 : 0;
        EXPECT_EQ(client.bottom, c.integral ? (107 - border) / h * h : 107 - border) << c.style;
        DestroyWindow(lb);
    }
}

TEST_F(ListBoxTest, ItemRectanglesFollowTheTopIndexAndTheItemHeight) {
    HWND lb = List(LBS_NOINTEGRALHEIGHT);
    AddNumbered(lb, 10);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(12, 0)), LB_OKAY);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(300, 0)), LB_ERR);
    SendMessage(lb, LB_SETTOPINDEX, 2, 0);
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 12);
    EXPECT_EQ(r.bottom, 24);
    EXPECT_EQ(r.right, 150);
    SendMessage(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, -24);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&r)), LB_ERR);
}

// ---- LB_DIR

TEST_F(ListBoxTest, DirListsMatchingFilesDirectoriesAndDrives) {
    zq::test::TempRoot root;
    root.WriteFile("alpha.txt", "a");
    root.WriteFile("beta.dat", "b");
    root.WriteFile("Sub/inner.txt", "c");
    const struct {
        UINT attributes;
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {DDL_READWRITE, "C:\\*.*", {"ALPHA.TXT", "BETA.DAT"}},
        {DDL_READWRITE, "C:\\*.TXT", {"ALPHA.TXT"}},
        {DDL_DIRECTORY, "C:\\*.*", {"ALPHA.TXT", "BETA.DAT", "[SUB]"}},
        {DDL_DIRECTORY | DDL_EXCLUSIVE, "C:\\*.*", {"[SUB]"}},
        {DDL_DIRECTORY, "C:\\SUB\\*.*", {"INNER.TXT", "[..]"}},
        {DDL_READWRITE, "C:\\NOWHERE\\*.*", {}},
    };
    for (const auto& c : cases) {
        HWND lb = List(0);
        const LRESULT last = SendMessage(lb, LB_DIR, c.attributes, reinterpret_cast<LPARAM>(c.pattern));
        std::vector<std::string> got = Texts(lb);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.names) << c.pattern << " " << c.attributes;
        EXPECT_EQ(last, c.names.empty() ? LB_ERR : LRESULT(c.names.size() - 1)) << c.pattern;
        DestroyWindow(lb);
    }
    HWND lb = List(LBS_SORT);
    SendMessage(lb, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("C:\\*.*"));
    const std::vector<std::string> drives = Texts(lb);
    EXPECT_NE(std::find(drives.begin(), drives.end(), "[-c-]"), drives.end());
}

// ---- owner-drawn items

struct Drawn {
    UINT item;
    UINT action;
    UINT state;
    DWORD data;
};

class OwnerDrawTest : public ListBoxTest {
protected:
    void SetUp() override {
        ListBoxTest::SetUp();
        drawn().clear();
        deleted().clear();
        CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            switch (message) {
            case WM_MEASUREITEM: {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                EXPECT_EQ(mis->CtlType, UINT(ODT_LISTBOX));
                EXPECT_EQ(mis->CtlID, UINT(kId));
                measured().push_back(mis->itemID);
                mis->itemHeight = mis->itemData ? mis->itemData / 10 : 20;
                result = TRUE;
                return true;
            }
            case WM_DRAWITEM: {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                EXPECT_EQ(dis->CtlType, UINT(ODT_LISTBOX));
                drawn().push_back({dis->itemID, dis->itemAction, dis->itemState, dis->itemData});
                result = TRUE;
                return true;
            }
            case WM_DELETEITEM:
                deleted().push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData);
                result = TRUE;
                return true;
            case WM_COMPAREITEM: {
                auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
                result = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
                return true;
            }
            default: return false;
            }
        };
    }
    static std::vector<Drawn>& drawn() {
        static std::vector<Drawn> d;
        return d;
    }
    static std::vector<DWORD>& deleted() {
        static std::vector<DWORD> d;
        return d;
    }
    static std::vector<UINT>& measured() {
        static std::vector<UINT> m;
        return m;
    }
};

TEST_F(OwnerDrawTest, FixedItemsAreMeasuredOnceAndDrawnWithTheirStates) {
    measured().clear();
    HWND lb = List(LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT);
    EXPECT_EQ(measured(), (std::vector<UINT>{0}));
    EXPECT_EQ(ItemHeight(lb), 20);
    for (DWORD data : {100u, 200u, 300u}) SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_EQ(measured().size(), 1u);
    drawn().clear();
    PumpMessages();
    ASSERT_EQ(drawn().size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn()[i].item, i);
        EXPECT_EQ(drawn()[i].action, UINT(ODA_DRAWENTIRE));
        EXPECT_EQ(drawn()[i].data, 100 * (i + 1));
    }

    drawn().clear();
    SetFocus(lb);
    Click(At(lb, 1));
    const std::vector<std::pair<UINT, UINT>> expected = {
        {0, ODA_FOCUS},   // the focus comes
        {0, ODA_FOCUS},   // and leaves item 0 for item 1,
        {1, ODA_SELECT},  // which is selected,
        {1, ODA_FOCUS},   // then takes the focus
    };
    ASSERT_EQ(drawn().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(drawn()[k].item, expected[k].first) << k;
        EXPECT_EQ(drawn()[k].action, expected[k].second) << k;
    }
    EXPECT_EQ(drawn()[0].state, UINT(ODS_FOCUS));
    EXPECT_EQ(drawn()[1].state, 0u);
    EXPECT_EQ(drawn()[2].state, UINT(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(drawn()[3].data, 200u);

    // The item is its data: LB_GETTEXT gives its four bytes, LB_FINDSTRING compares them.
    DWORD data = 0;
    EXPECT_EQ(SendMessage(lb, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&data)), 4);
    EXPECT_EQ(data, 300u);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), 200), 1);

    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(deleted(), (std::vector<DWORD>{100}));
    DestroyWindow(lb);
    EXPECT_EQ(deleted(), (std::vector<DWORD>{100, 200, 300}));
}

TEST_F(OwnerDrawTest, VariableItemsAreMeasuredEachAsTheyCome) {
    HWND lb = List(LBS_OWNERDRAWVARIABLE);
    measured().clear();
    for (DWORD data : {100u, 250u, 120u}) SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_EQ(measured(), (std::vector<UINT>{0, 1, 2}));
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 10 + 25);
    EXPECT_EQ(r.bottom, 10 + 25 + 12);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 1, 0), 25);
}

TEST_F(OwnerDrawTest, SortedItemsWithoutStringsAreOrderedByTheOwner) {
    HWND lb = List(LBS_OWNERDRAWFIXED | LBS_SORT);
    std::vector<LRESULT> indices;
    for (DWORD data : {30u, 10u, 20u, 40u}) indices.push_back(SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(data)));
    EXPECT_EQ(indices, (std::vector<LRESULT>{0, 0, 1, 3}));
    std::vector<LRESULT> order;
    for (int i = 0; i < 4; ++i) order.push_back(SendMessage(lb, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 30, 40}));
}

// ---- what is painted

TEST_F(ListBoxTest, PaintShowsTheSunkenBorderTheSelectionAndTheOwnersBrush) {
    static HBRUSH cream;
    cream = CreateSolidBrush(RGB(255, 255, 200));
    CurrentHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_CTLCOLOR || HIWORD(lParam) != CTLCOLOR_LISTBOX) return false;
        SetTextColor(HDC(wParam), RGB(0, 0, 128));
        result = static_cast<LRESULT>(static_cast<WORD>(cream));
        return true;
    };
    HWND lb = List(WS_BORDER);
    Add(lb, {"First", "Second"});
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    PumpMessages();
    const int h = ItemHeight(lb);
    RECT window;
    GetWindowRect(lb, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    EXPECT_EQ(WindowPixel(lb, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(WindowPixel(lb, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(WindowPixel(lb, width - 1, height - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(WindowPixel(lb, width - 2, height - 2), GetSysColor(COLOR_BTNFACE));
    // Item 0 in the owner's brush with its text colour, item 1 highlighted, the rest cream.
    EXPECT_EQ(ClientPixel(lb, 140, h / 2), RGB(255, 255, 200));
    EXPECT_EQ(ClientPixel(lb, 140, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ClientPixel(lb, 140, 3 * h), RGB(255, 255, 200));
    bool textColour = false;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < h; ++y) textColour |= ClientPixel(lb, x, y) == RGB(0, 0, 128);
    EXPECT_TRUE(textColour);
    DestroyWindow(lb);
    DeleteObject(cream);
}

TEST_F(ListBoxTest, TabStopsPlaceTheTextAfterATab) {
    HWND plain = List(0);
    EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 0, 0));
    HWND lb = List(LBS_USETABSTOPS, {10, 120, 300, 220});
    const int stops[] = {80};  // dialog units: 20 average characters
    EXPECT_TRUE(SendMessage(lb, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
    Add(lb, {"a\tb"});
    PumpMessages();
    HDC dc = GetDC(lb);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(lb, dc);
    const int stop = 2 + 80 * tm.tmAveCharWidth / 4;
    auto inked = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < ItemHeight(lb); ++y)
                if (ClientPixel(lb, x, y) == RGB(0, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(inked(0, 2 + tm.tmMaxCharWidth));
    EXPECT_FALSE(inked(2 + tm.tmMaxCharWidth, stop));
    EXPECT_TRUE(inked(stop, stop + tm.tmMaxCharWidth));
}

// ---- procedures that do anything

TEST_F(ListBoxTest, AnOwnerMayDestroyTheListBoxWhenItHearsOfAChange) {
    HWND lb = List(LBS_NOTIFY);
    Add(lb, {"a", "b"});
    static HWND list;
    list = lb;
    CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_COMMAND || HIWORD(lParam) != LBN_SELCHANGE) return false;
        DestroyWindow(list);
        result = 0;
        return true;
    };
    Click(At(lb, 1));
    EXPECT_FALSE(IsWindow(lb));
    EXPECT_EQ(GetCapture(), HWND());
}

}  // namespace
}  // namespace zq::user::test
