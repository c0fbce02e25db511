// List boxes driven by injected input: single, multiple and extended selection by clicks,
// drags and keys, the notifications only user actions give, type-ahead, the owner's say
// over keys, and an owner that destroys the list when it hears of a change.
#include <set>
#include <string>
#include <vector>

#include "listbox_fixture.h"

namespace zq::user::test {
namespace {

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

TEST_F(ListBoxTest, WithoutLbsNotifyOnlyTheFocusIsReported) {
    HWND lb = List(0);
    Add(lb, {"a", "b"});
    Click(At(lb, 1));
    InjectClick(At(lb, 1));
    PumpMessages();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    SetFocus(Parent());
    EXPECT_EQ(Notes(), (std::vector<int>{LBN_SETFOCUS, LBN_KILLFOCUS}));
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
