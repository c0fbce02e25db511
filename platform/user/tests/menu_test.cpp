// Menus as objects: building and editing them, the states and texts the API returns,
// loading them from resources (the program's own and another module's), a window's menu
// bar (its frame, its layout and hit testing, its drawing), the system menu, and what
// becomes of menus when they or their windows are destroyed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/handles.h"
#include "kernel/resformat_blob.h"
#include "menu_fixture.h"
#include "user/metrics.h"

namespace zq::user::test {
namespace {

std::string StringOf(HMENU m, UINT item, UINT flags, int size = 64) {
    std::string buffer(static_cast<size_t>(size), '\x7F');
    const int n = GetMenuString(m, item, buffer.data(), size, flags);
    return buffer.substr(0, static_cast<size_t>(n));
}

// A bar with a popup (two commands and a separator) and a command.
struct Built {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    Built() {
        AppendMenu(popup, MF_STRING, 11, "&Open\tCtrl+O");
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(popup, MF_STRING | MF_CHECKED, 12, "&Loop");
        AppendMenu(bar, MF_POPUP, static_cast<UINT>(static_cast<WORD>(popup)), "&File");
        AppendMenu(bar, MF_STRING, 20, "&Play");
    }
    ~Built() { DestroyMenu(bar); }
};

TEST(MenuItems, ReadBackWhatWasBuilt) {
    Built b;
    EXPECT_EQ(GetMenuItemCount(b.bar), 2);
    EXPECT_EQ(GetMenuItemCount(b.popup), 3);
    EXPECT_EQ(GetSubMenu(b.bar, 0), b.popup);
    EXPECT_FALSE(GetSubMenu(b.bar, 1));
    EXPECT_FALSE(GetSubMenu(b.bar, 2));
    EXPECT_EQ(GetMenuItemID(b.bar, 0), 0xFFFFFFFFu);  // a popup
    EXPECT_EQ(GetMenuItemID(b.bar, 1), 20u);
    EXPECT_EQ(GetMenuItemID(b.popup, 1), 0u);  // a separator
    EXPECT_EQ(GetMenuItemID(b.popup, 3), 0xFFFFFFFFu);
    // A popup's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(b.bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(b.popup, 12, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(b.bar, 12, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));  // found in the popup
    EXPECT_EQ(GetMenuState(b.popup, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(b.bar, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
    // A popup's handle value is no command, though it may equal one of the program's.
    EXPECT_EQ(GetMenuState(b.bar, static_cast<WORD>(b.popup), MF_BYCOMMAND), 0xFFFFFFFFu);

    EXPECT_EQ(StringOf(b.bar, 11, MF_BYCOMMAND), "&Open\tCtrl+O");
    EXPECT_EQ(StringOf(b.bar, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(StringOf(b.bar, 11, MF_BYCOMMAND, 4), "&Op");  // bounded, terminated
    EXPECT_EQ(StringOf(b.popup, 1, MF_BYPOSITION), "");
    EXPECT_EQ(GetMenuString(b.bar, 99, nullptr, 0, MF_BYCOMMAND), 0);
}

TEST(MenuItems, InsertGoesBeforeThePositionOrTheCommandWhereverItIs) {
    Built b;
    EXPECT_TRUE(InsertMenu(b.bar, 1, MF_BYPOSITION | MF_STRING, 30, "&Stop"));
    EXPECT_TRUE(InsertMenu(b.bar, 99, MF_BYPOSITION | MF_STRING, 31, "&Help"));  // past the end: appended
    EXPECT_TRUE(InsertMenu(b.bar, 0xFFFFFFFFu, MF_BYPOSITION | MF_STRING, 32, "&Last"));
    EXPECT_EQ(GetMenuItemID(b.bar, 1), 30u);
    EXPECT_EQ(GetMenuItemID(b.bar, 3), 31u);
    EXPECT_EQ(GetMenuItemID(b.bar, 4), 32u);
    // By command, the item goes into the menu that holds the command.
    EXPECT_TRUE(InsertMenu(b.bar, 12, MF_BYCOMMAND | MF_STRING, 13, "&Save"));
    EXPECT_EQ(GetMenuItemCount(b.bar), 5);
    EXPECT_EQ(GetMenuItemID(b.popup, 2), 13u);
    EXPECT_EQ(GetMenuItemID(b.popup, 3), 12u);
    EXPECT_FALSE(InsertMenu(b.bar, 99, MF_BYCOMMAND | MF_STRING, 14, "x"));
    EXPECT_FALSE(InsertMenu(HMENU(), 0, MF_BYPOSITION, 14, "x"));
}

TEST(MenuItems, ModifyReplacesTheItemAndAPopupItNoLongerOpens) {
    Built b;
    EXPECT_TRUE(ModifyMenu(b.bar, 11, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 15, "&Import"));
    EXPECT_EQ(GetMenuItemID(b.popup, 0), 15u);
    EXPECT_EQ(StringOf(b.popup, 0, MF_BYPOSITION), "&Import");
    EXPECT_EQ(GetMenuState(b.popup, 0, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));
    EXPECT_FALSE(ModifyMenu(b.bar, 11, MF_BYCOMMAND | MF_STRING, 16, "gone"));

    HMENU other = CreatePopupMenu();
    AppendMenu(other, MF_STRING, 40, "&Mute");
    EXPECT_TRUE(ModifyMenu(b.bar, 0, MF_BYPOSITION | MF_POPUP, static_cast<UINT>(static_cast<WORD>(other)), "&Unit"));
    EXPECT_FALSE(IsMenu(b.popup));
    EXPECT_EQ(GetSubMenu(b.bar, 0), other);
    EXPECT_EQ(StringOf(b.bar, 0, MF_BYPOSITION), "&Unit");
}

TEST(MenuItems, DeleteDestroysASubmenuRemoveKeepsIt) {
    Built b;
    EXPECT_TRUE(RemoveMenu(b.bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(b.popup));
    EXPECT_EQ(GetMenuItemCount(b.bar), 1);
    EXPECT_TRUE(AppendMenu(b.bar, MF_POPUP, static_cast<UINT>(static_cast<WORD>(b.popup)), "&File"));
    EXPECT_TRUE(DeleteMenu(b.bar, 12, MF_BYCOMMAND));  // inside the popup
    EXPECT_EQ(GetMenuItemCount(b.popup), 2);
    EXPECT_TRUE(DeleteMenu(b.bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(b.popup));
    EXPECT_EQ(GetMenuItemCount(b.bar), 1);
    EXPECT_FALSE(DeleteMenu(b.bar, 5, MF_BYPOSITION));
    EXPECT_FALSE(RemoveMenu(b.bar, 99, MF_BYCOMMAND));
}

TEST(MenuItems, CheckAndEnableReturnThePreviousState) {
    Built b;
    const struct {
        BOOL (*call)(HMENU, UINT, UINT);
        UINT item;
        UINT flags;
        BOOL previous;
    } calls[] = {
        {CheckMenuItem, 12, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED},
        {CheckMenuItem, 12, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED},
        {CheckMenuItem, 1, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED},  // the bar's Play
        {CheckMenuItem, 99, MF_BYCOMMAND | MF_CHECKED, -1},
        {EnableMenuItem, 11, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {EnableMenuItem, 11, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED},
        {EnableMenuItem, 11, MF_BYCOMMAND | MF_ENABLED, MF_DISABLED},
        {EnableMenuItem, 0, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},  // the popup item itself
        {EnableMenuItem, 7, MF_BYPOSITION | MF_GRAYED, -1},
    };
    for (const auto& c : calls) EXPECT_EQ(c.call(b.bar, c.item, c.flags), c.previous) << c.item << " " << c.flags;
    EXPECT_EQ(GetMenuState(b.bar, 12, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(b.bar, 0, MF_BYPOSITION) & 0xFF, static_cast<UINT>(MF_POPUP | MF_GRAYED));
}

TEST(MenuItems, APopupCannotHoldItself) {
    Built b;
    const UINT bar = static_cast<WORD>(b.bar), popup = static_cast<WORD>(b.popup);
    EXPECT_FALSE(AppendMenu(b.popup, MF_POPUP, bar, "loop"));
    EXPECT_FALSE(AppendMenu(b.popup, MF_POPUP, popup, "self"));
    EXPECT_FALSE(AppendMenu(b.popup, MF_POPUP, 0xFFEE, "no menu"));
    EXPECT_EQ(GetMenuItemCount(b.popup), 3);
}

TEST(MenuItems, DestroyTakesTheSubmenusAndLeavesOnlyFailures) {
    const unsigned before = kernel::CountHandles(kernel::HandleKind::Menu);
    HMENU bar, popup;
    {
        Built b;
        bar = b.bar;
        popup = b.popup;
    }
    EXPECT_EQ(kernel::CountHandles(kernel::HandleKind::Menu), before);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(AppendMenu(bar, MF_STRING, 1, "x"));
    EXPECT_EQ(CheckMenuItem(bar, 0, MF_BYPOSITION), -1);
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(GetSubMenu(bar, 0));
    // A window handle is not a menu.
    HWND desktop = GetDesktopWindow();
    EXPECT_FALSE(IsMenu(HMENU(static_cast<WORD>(desktop))));
}

// ---- from resources

// Items of a loaded menu: flags without the popup's count, text, command.
struct Expected {
    UINT flags;
    const char* text;
    UINT id;
};

void ExpectItems(HMENU m, std::initializer_list<Expected> items) {
    ASSERT_EQ(GetMenuItemCount(m), static_cast<int>(items.size()));
    int i = 0;
    for (const Expected& e : items) {
        SCOPED_TRACE(e.text);
        const UINT state = GetMenuState(m, i, MF_BYPOSITION);
        EXPECT_EQ((e.flags & MF_POPUP) ? state & 0xFF : state, e.flags);
        EXPECT_EQ(StringOf(m, i, MF_BYPOSITION), e.text);
        if (!(e.flags & MF_POPUP)) {
            EXPECT_EQ(GetMenuItemID(m, i), e.id);
        }
        ++i;
    }
}

TEST(LoadMenu, BuildsTheProgramsMenuResource) {
    HMENU m = LoadMenu(kernel::ProgramInstance(), "mainmenu");  // names go without regard to case
    ASSERT_TRUE(m);
    ExpectItems(m, {{MF_POPUP, "&File", 0}, {MF_POPUP, "&Options", 0}, {0, "&Play!", kPlay},
                    {MF_POPUP, "&Help", 0}});  // MF_HELP is above the byte a popup's state keeps
    ExpectItems(GetSubMenu(m, kFileItem), {{0, "&New", kNew},
                                           {0, "&Open...\tCtrl+O", kOpen},
                                           {MF_SEPARATOR, "", 0},
                                           {MF_POPUP, "&Recent", 0},
                                           {0, "E&xit", kExit}});
    ExpectItems(GetSubMenu(GetSubMenu(m, kFileItem), kRecentPos), {{0, "&1 chime.wav", kChime}, {0, "&2 tick.wav", 112}});
    ExpectItems(GetSubMenu(m, kOptionsItem),
                {{MF_CHECKED, "&Loop", kLoop}, {MF_GRAYED, "&Record", kRecord}, {MF_SEPARATOR, "", 0}, {0, "&Speed\tF5", kSpeed}});
    DestroyMenu(m);
    EXPECT_FALSE(LoadMenu(kernel::ProgramInstance(), "NoSuchMenu"));
}

// A unit's menu as its program file holds it: "&Unit" (a checked and a greyed item) and
// "&Dock".
const uint8_t kUnitMenu[] = {
    0, 0, 0, 0,                                              // version, header size
    0x10, 0, '&', 'U', 'n', 'i', 't', 0,                     // POPUP "&Unit"
    0x08, 0, 5, 0, '&', 'M', 'u', 't', 'e', 0,               //   MENUITEM "&Mute", 5, CHECKED
    0x81, 0, 6, 0, '&', 'S', 'o', 'l', 'o', 0,               //   MENUITEM "&Solo", 6, GRAYED (last)
    0x80, 0, 7, 0, '&', 'D', 'o', 'c', 'k', 0,               // MENUITEM "&Dock", 7 (last)
};

TEST(LoadMenu, ReadsAnotherModulesMenuAndTemplatesInMemory) {
    std::string blob;
    ASSERT_TRUE(kernel::WriteResourceBlob(
        {{kernel::ResourceId::Ordinal(4), kernel::ResourceId::Named("UnitMenu"),
          std::string(reinterpret_cast<const char*>(kUnitMenu), sizeof kUnitMenu)}},
        blob));
    HINSTANCE unit = kernel::LoadResourceModuleFromData("unitres", blob);
    ASSERT_GE(static_cast<WORD>(unit), 32);
    HMENU fromModule = LoadMenu(unit, "UnitMenu");
    FreeLibrary(unit);  // the menu is the program's own from now on
    HMENU fromMemory = LoadMenuIndirect(kUnitMenu);
    for (HMENU m : {fromModule, fromMemory}) {
        ASSERT_TRUE(m);
        ExpectItems(m, {{MF_POPUP, "&Unit", 0}, {0, "&Dock", 7}});
        ExpectItems(GetSubMenu(m, 0), {{MF_CHECKED, "&Mute", 5}, {MF_GRAYED, "&Solo", 6}});
        DestroyMenu(m);
    }
    uint8_t badVersion[sizeof kUnitMenu];
    std::memcpy(badVersion, kUnitMenu, sizeof kUnitMenu);
    badVersion[0] = 1;
    EXPECT_FALSE(LoadMenuIndirect(badVersion));
    EXPECT_FALSE(LoadMenuIndirect(nullptr));
}

// ---- a window's menu bar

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
