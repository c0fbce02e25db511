// List boxes by their messages: contents (sorted and unsorted, finding with wrap-around,
// deleting), scrolling up and down and sideways, the integral height, LB_DIR, and what is
// painted.
#include <algorithm>
#include <string>
#include <vector>

#include "listbox_fixture.h"
#include "testsupport/temp_root.h"
#include "user/internal.h"

namespace zq::user::test {
namespace {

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

    // The thumb dragged from the top to the bottom scrolls as it goes.
    SendMessage(lb, LB_SETTOPINDEX, 0, 0);
    PumpMessages();
    const POINT thumb{x, window.top + 1 + 16 + 8};
    Advance(2000);
    InjectMouseButton(MouseButton::Left, true, thumb);
    InjectMouseMove({x, thumb.y + 30});
    InjectMouseButton(MouseButton::Left, false, {x, thumb.y + 30});
    PumpMessages();
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 6);
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 6);
    EXPECT_EQ(GetCapture(), HWND());

    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxTest, AHorizontalExtentWiderThanTheListScrollsItSideways) {
    HWND lb = List(WS_HSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT);
    AddNumbered(lb, 3);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_HSCROLL) << "nothing to scroll sideways yet";
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 400);
    ASSERT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_HSCROLL);
    RECT client;
    GetClientRect(lb, &client);
    int lo, hi;
    GetScrollRange(lb, SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, 400 - client.right);
    PumpMessages();
    auto inked = [&] {
        for (int x = 0; x < client.right; ++x)
            for (int y = 0; y < ItemHeight(lb); ++y)
                if (ClientPixel(lb, x, y) == RGB(0, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(inked());

    // The right arrow scrolls by an average character, SB_RIGHT to the end of the extent.
    RECT window;
    GetWindowRect(lb, &window);
    Click({window.right - 2 - 8, window.bottom - 2 - 8});
    HDC dc = GetDC(lb);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(lb, dc);
    EXPECT_EQ(GetScrollPos(lb, SB_HORZ), tm.tmAveCharWidth);
    SendMessage(lb, WM_HSCROLL, SB_RIGHT, 0);
    PumpMessages();
    EXPECT_EQ(GetScrollPos(lb, SB_HORZ), hi);
    EXPECT_FALSE(inked()) << "the short texts are scrolled out of sight";

    // A narrower extent brings the text back and the bar goes.
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 100, 0);
    PumpMessages();
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_HSCROLL);
    EXPECT_TRUE(inked());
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

// A dialog-grey parent with a focused list that scrolls, an extended-selection list with
// a range, and a disabled one; the picture is for looking at.
TEST_F(ListBoxTest, LooksLikeAThreeDimensionalDialogList) {
    HWND parent = Parent();
    SetClassWord(parent, GCW_HBRBACKGROUND, static_cast<WORD>(HBRUSH(COLOR_BTNFACE + 1)));
    InvalidateRect(parent, nullptr, TRUE);
    HWND scrolling = List(WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {10, 10, 130, 110});
    AddNumbered(scrolling, 12);
    HWND extended = List(WS_BORDER | WS_VSCROLL | LBS_EXTENDEDSEL, {140, 10, 260, 110});
    AddNumbered(extended, 5);
    SendMessage(extended, LB_SELITEMRANGE, TRUE, MAKELONG(1, 3));
    HWND disabled = List(WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL | WS_DISABLED, {270, 10, 390, 110});
    AddNumbered(disabled, 2);
    SendMessage(scrolling, LB_SETTOPINDEX, 3, 0);
    SendMessage(scrolling, LB_SETCURSEL, 4, 0);
    SetFocus(scrolling);
    PumpMessages();
    EXPECT_TRUE(ZqSaveWindowAsPng(parent, (testing::TempDir() + "listboxes.png").c_str()));

    // The bar sits inside the sunken border, its arrow boxes square and outlined.
    RECT window;
    GetWindowRect(scrolling, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    const int barLeft = width - 2 - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(WindowPixel(scrolling, barLeft, height / 2), RGB(0, 0, 0));
    EXPECT_EQ(WindowPixel(scrolling, barLeft + 1, 4), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(WindowPixel(scrolling, width - 3, height / 2), RGB(0, 0, 0));  // its own outline
    EXPECT_EQ(WindowPixel(scrolling, barLeft + 8, height - 3), RGB(0, 0, 0));
    // The focused, selected item carries the dotted focus rectangle on the highlight.
    const int h = ItemHeight(scrolling);
    EXPECT_EQ(ClientPixel(scrolling, 90, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
    // A disabled list greys its text.
    bool grey = false;
    for (int x = 0; x < 60 && !grey; ++x)
        for (int y = 0; y < h && !grey; ++y) grey = ClientPixel(disabled, x, y) == GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(grey);
    SetClassWord(parent, GCW_HBRBACKGROUND, static_cast<WORD>(HBRUSH(COLOR_WINDOW + 1)));
}

}  // namespace
}  // namespace zq::user::test
