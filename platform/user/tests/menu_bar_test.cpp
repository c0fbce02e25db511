// A window's menu bar and its system menu: the frame that SetMenu gives (rows of items
// that wrap, the client area following), the layout and hit testing, the drawing, the
// standard system menu and its states, and what becomes of menus with their window.
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "user/metrics.h"

namespace zq::user::test {
namespace {

class MenuBar : public MenuTest {};

TEST_F(MenuBar, SetMenuGivesTheFrameABarAndTakesItAway) {
    HWND plain = windows->Top(50, 50, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before, with, after;
    GetClientRect(plain, &before);
    HMENU m = CreateMenu();
    AppendMenu(m, MF_STRING, 1, "&Go");
    EXPECT_TRUE(SetMenu(plain, m));
    EXPECT_EQ(GetMenu(plain), m);
    GetClientRect(plain, &with);
    EXPECT_EQ(with.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    EXPECT_TRUE(SetMenu(plain, HMENU()));
    GetClientRect(plain, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_TRUE(IsMenu(m));  // a menu taken off its window is not destroyed

    HWND child = windows->Child(plain, 0, 0, 50, 50);
    EXPECT_FALSE(SetMenu(child, m));
    EXPECT_FALSE(GetMenu(child));
    EXPECT_FALSE(SetMenu(plain, HMENU(0xFFEE)));
    EXPECT_FALSE(SetMenu(HWND(), m));
    DestroyMenu(m);
}

TEST_F(MenuBar, AClassMenuIsLoadedForAWindowMadeWithout) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = kernel::ProgramInstance();
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = "ZQ:MenuClass";
    RegisterClass(&wc);
    HWND own = CreateWindow("ZQ:MenuClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND(), HMENU(),
                            kernel::ProgramInstance(), nullptr);
    HMENU given = CreateMenu();
    HWND other = CreateWindow("ZQ:MenuClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND(), given,
                              kernel::ProgramInstance(), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(own)), 4);
    EXPECT_EQ(GetMenu(other), given);
    const HMENU loaded = GetMenu(own);
    DestroyWindow(own);
    DestroyWindow(other);
    EXPECT_FALSE(IsMenu(loaded));
    EXPECT_FALSE(IsMenu(given));
    UnregisterClass("ZQ:MenuClass", kernel::ProgramInstance());
}

TEST_F(MenuBar, AWindowsMenusGoWithIt) {
    HMENU system = GetSystemMenu(hwnd, FALSE);
    HMENU file = GetSubMenu(menu, kFileItem);
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(system));
}

TEST_F(MenuBar, AreaIsTheFramesBarRowsAndHitTestingAgrees) {
    Window* w = FindWin(hwnd);
    const RECT area = MenuBarArea(w);
    const SIZE frame = metrics::FrameSize(w->style, w->exStyle);
    EXPECT_EQ(area.left, frame.cx);
    EXPECT_EQ(area.right, w->width() - frame.cx);
    EXPECT_EQ(area.top, frame.cy + metrics::kCyCaption - 1);
    EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYMENU) - 1);  // its lower line aside
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const RECT onScreen = WindowRectOnScreen(w);
    EXPECT_EQ(onScreen.top + area.bottom + 1, origin.y);  // the client area starts below the line
    for (int y = 0; y < w->height(); ++y) {
        const POINT p{onScreen.left + 50, onScreen.top + y};
        const bool inBar = y >= area.top && y <= area.bottom;  // the line is the bar's too
        EXPECT_EQ(DefaultHitTest(w, p) == HTMENU, inBar) << y;
    }
}

TEST_F(MenuBar, ItemsAreTheirTextWideWithEightPixelsEachSideTheHelpItemAtTheRight) {
    Window* w = FindWin(hwnd);
    LayoutMenuBar(w);
    const RECT area = MenuBarArea(w);
    const Menu* bar = FindMenu(menu);
    HDC dc = CreateCompatibleDC(HDC());
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    int x = area.left;
    for (int i : {kFileItem, kOptionsItem, kPlayItem}) {
        const RECT& r = bar->items[static_cast<size_t>(i)].rect;
        std::string label = bar->items[static_cast<size_t>(i)].text;
        label.erase(label.find('&'), 1);
        const int text = LOWORD(GetTextExtent(dc, label.c_str(), static_cast<int>(label.size())));
        EXPECT_EQ(r.left, x) << label;
        EXPECT_EQ(r.right - r.left, text + 16) << label;
        EXPECT_EQ(r.top, area.top);
        EXPECT_EQ(r.bottom, area.bottom);
        x = r.right;
    }
    DeleteDC(dc);
    EXPECT_EQ(bar->items[kHelpItem].rect.right, area.right);

    const RECT onScreen = WindowRectOnScreen(w);
    const struct {
        int x, y;
        int item;
    } points[] = {
        {bar->items[kFileItem].rect.left, area.top, kFileItem},
        {bar->items[kOptionsItem].rect.left - 1, area.bottom - 1, kFileItem},
        {bar->items[kOptionsItem].rect.left, area.top + 5, kOptionsItem},
        {bar->items[kPlayItem].rect.right + 5, area.top + 5, -1},  // between Play! and Help
        {bar->items[kHelpItem].rect.right - 1, area.top + 5, kHelpItem},
        {bar->items[kFileItem].rect.left + 5, area.top - 1, -1},     // the caption
        {bar->items[kFileItem].rect.left + 5, area.bottom, -1},      // the bar's line
    };
    for (const auto& p : points)
        EXPECT_EQ(MenuBarItemAt(w, {onScreen.left + p.x, onScreen.top + p.y}), p.item) << p.x << "," << p.y;
}

TEST_F(MenuBar, ItemsThatDoNotFitGoOnAnotherRowAndTheClientAreaFollows) {
    Window* w = FindWin(hwnd);
    LayoutMenuBar(w);
    const auto item = [&](int i) { return FindMenu(menu)->items[static_cast<size_t>(i)].rect; };
    const auto width = [&](int i) { return item(i).right - item(i).left; };
    const int file = width(kFileItem), options = width(kOptionsItem), play = width(kPlayItem);
    const int frame = metrics::kCxFrame;
    RECT client;
    GetClientRect(hwnd, &client);
    const int oneRow = client.bottom;
    const auto resize = [&](int windowWidth) {
        SetWindowPos(hwnd, HWND(), 0, 0, windowWidth, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
        GetClientRect(hwnd, &client);
        LayoutMenuBar(w);
    };

    // Room for File and Options but not for Play! as well: Play! starts the second row,
    // the help item goes to its right end.
    resize(2 * frame + file + options + play - 1);
    RECT area = MenuBarArea(w);
    EXPECT_EQ(area.bottom - area.top, 2 * GetSystemMetrics(SM_CYMENU) - 1);
    EXPECT_EQ(client.bottom, oneRow - GetSystemMetrics(SM_CYMENU));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const RECT onScreen = WindowRectOnScreen(w);
    EXPECT_EQ(origin.y, onScreen.top + area.bottom + 1);  // below the bar's line
    const int second = area.top + GetSystemMetrics(SM_CYMENU);
    const struct {
        int index;
        int left, top;
    } placed[] = {
        {kFileItem, area.left, area.top},
        {kOptionsItem, area.left + file, area.top},
        {kPlayItem, area.left, second},
        {kHelpItem, area.right - width(kHelpItem), second},
    };
    for (const auto& p : placed) {
        EXPECT_EQ(item(p.index).left, p.left) << p.index;
        EXPECT_EQ(item(p.index).top, p.top) << p.index;
        const POINT centre = Centre(item(p.index));
        EXPECT_EQ(MenuBarItemAt(w, {onScreen.left + centre.x, onScreen.top + centre.y}), p.index);
        EXPECT_EQ(DefaultHitTest(w, {onScreen.left + centre.x, onScreen.top + centre.y}), HTMENU);
    }
    SaveScreenPng({hwnd}, ::testing::TempDir() + "zq_menu_bar_rows.png");

    // Wide again: one row.
    resize(420);
    EXPECT_EQ(client.bottom, oneRow);
    EXPECT_EQ(item(kPlayItem).top, MenuBarArea(w).top);

    // A break starts a row wherever it is; the frame follows once the program asks for
    // the bar to be drawn, as in Windows.
    ModifyMenu(menu, kOptionsItem, MF_BYPOSITION | MF_POPUP | MF_MENUBREAK,
               static_cast<UINT>(static_cast<WORD>(GetSubMenu(menu, kOptionsItem))), "&Options");
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, oneRow);
    DrawMenuBar(hwnd);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, oneRow - GetSystemMetrics(SM_CYMENU));
    LayoutMenuBar(w);
    EXPECT_EQ(item(kOptionsItem).left, MenuBarArea(w).left);
    EXPECT_EQ(item(kOptionsItem).top, item(kFileItem).top + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(item(kHelpItem).top, item(kOptionsItem).top);
    // Nothing changed since: the frame stays as it is.
    DrawMenuBar(hwnd);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, oneRow - GetSystemMetrics(SM_CYMENU));
}

TEST_F(MenuBar, DrawsHighlightGreyAndMenuColours) {
    Window* w = FindWin(hwnd);
    auto pixels = [&](int item, int colour) {
        LayoutMenuBar(w);
        const RECT r = FindMenu(menu)->items[static_cast<size_t>(item)].rect;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += WindowPixel(hwnd, x, y) == GetSysColor(colour);
        return n;
    };
    EXPECT_GT(pixels(kPlayItem, COLOR_MENUTEXT), 20);
    EXPECT_EQ(pixels(kPlayItem, COLOR_HIGHLIGHT), 0);

    EXPECT_TRUE(HiliteMenuItem(hwnd, menu, kPlayItem, MF_BYPOSITION | MF_HILITE));
    EXPECT_GT(pixels(kPlayItem, COLOR_HIGHLIGHT), 100);
    EXPECT_GT(pixels(kPlayItem, COLOR_HIGHLIGHTTEXT), 20);
    EXPECT_TRUE(HiliteMenuItem(hwnd, menu, kPlay, MF_BYCOMMAND | MF_UNHILITE));
    EXPECT_EQ(pixels(kPlayItem, COLOR_HIGHLIGHT), 0);
    EXPECT_FALSE(HiliteMenuItem(hwnd, menu, 99, MF_BYPOSITION | MF_HILITE));

    EnableMenuItem(menu, kPlayItem, MF_BYPOSITION | MF_GRAYED);
    DrawMenuBar(hwnd);
    EXPECT_GT(pixels(kPlayItem, COLOR_GRAYTEXT), 20);
    EXPECT_EQ(pixels(kPlayItem, COLOR_MENUTEXT), 0);

    // An edit shows once the program asks for the bar to be drawn.
    ModifyMenu(menu, kPlayItem, MF_BYPOSITION | MF_STRING, kPlay, "&Stop");
    DrawMenuBar(hwnd);
    char text[16];
    GetMenuString(menu, kPlay, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Stop");
    EXPECT_GT(pixels(kPlayItem, COLOR_MENUTEXT), 20);
}

// ---- the system menu

TEST_F(MenuBar, SystemMenuIsTheStandardOneWithStatesForTheWindow) {
    HMENU system = GetSystemMenu(hwnd, FALSE);
    ASSERT_TRUE(system);
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), system);  // the window's own copy, kept
    ExpectItems(system, {{MF_GRAYED, "&Restore", SC_RESTORE},
                         {0, "&Move", SC_MOVE},
                         {0, "&Size", SC_SIZE},
                         {0, "Mi&nimize", SC_MINIMIZE},
                         {0, "Ma&ximize", SC_MAXIMIZE},
                         {MF_SEPARATOR, "", 0},
                         {0, "&Close\tAlt+F4", SC_CLOSE}});

    WNDCLASS wc{};
    wc.style = CS_NOCLOSE;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZQ:NoClose";
    RegisterClass(&wc);
    const struct {
        const char* name;
        DWORD style;
        int show;
        const char* className;
        std::vector<UINT> greyed;
    } cases[] = {
        {"normal", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, RecordingClass(), {SC_RESTORE}},
        {"maximized", WS_OVERLAPPEDWINDOW, SW_SHOWMAXIMIZED, RecordingClass(), {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        {"minimized", WS_OVERLAPPEDWINDOW, SW_SHOWMINIMIZED, RecordingClass(), {SC_SIZE, SC_MINIMIZE}},
        {"fixed frame, no boxes", WS_POPUP | WS_CAPTION | WS_SYSMENU, SW_SHOWNORMAL, RecordingClass(),
         {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}},
        {"class without close", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, "ZQ:NoClose", {SC_RESTORE, SC_CLOSE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = windows->Top(10, 10, 300, 200, c.style, c.className);
        ShowWindow(h, c.show);
        HMENU m = GetSystemMenu(h, FALSE);
        for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
            const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), command) != c.greyed.end();
            EXPECT_EQ((GetMenuState(m, command, MF_BYCOMMAND) & MF_GRAYED) != 0, greyed) << std::hex << command;
        }
        DestroyWindow(h);
    }
    UnregisterClass("ZQ:NoClose", HINSTANCE());
}

TEST_F(MenuBar, DialogsHaveTheShortSystemMenuWindowsWithoutTheBoxNone) {
    HWND dialog = CreateDialog(kernel::ProgramInstance(), "DlgSample", hwnd, [](HWND, UINT, WPARAM, LPARAM) -> BOOL {
        return FALSE;
    });
    ASSERT_TRUE(dialog);
    ExpectItems(GetSystemMenu(dialog, FALSE), {{0, "&Move", SC_MOVE}, {0, "&Close\tAlt+F4", SC_CLOSE}});
    DestroyWindow(dialog);
    // A dialog frame with a minimize box is a main window's frame: the whole menu.
    HWND boxed = CreateWindowEx(WS_EX_DLGMODALFRAME, RecordingClass(), "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                0, 0, 200, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(boxed, FALSE)), 7);
    DestroyWindow(boxed);
    HWND bare = windows->Top(0, 0, 200, 100, WS_POPUP | WS_CAPTION);
    EXPECT_FALSE(GetSystemMenu(bare, FALSE));
}

TEST_F(MenuBar, RevertingTheSystemMenuGivesBackTheStandardOne) {
    HMENU system = GetSystemMenu(hwnd, FALSE);
    AppendMenu(system, MF_STRING, 0x100, "&Always on Top");
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, FALSE)), 8);
    EXPECT_FALSE(GetSystemMenu(hwnd, TRUE));
    EXPECT_FALSE(IsMenu(system));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, FALSE)), 7);
    EXPECT_FALSE(GetSystemMenu(HWND(), FALSE));
}

}  // namespace
}  // namespace zq::user::test
