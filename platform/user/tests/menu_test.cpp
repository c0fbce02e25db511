// Menus as objects: building and editing them, the states and texts the API returns, and
// loading them from resources (the program's own, another module's, a program's file).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/handles.h"
#include "kernel/resformat_blob.h"
#include "menu_fixture.h"

namespace zq::user::test {
namespace {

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

TEST(LoadMenu, ReadsAProgramsFileOpenedByLoadLibrary) {
    // This test program's executable, opened as another program's file would be: its
    // resources come from the file, not from the running program.
    char path[260];
    ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0);
    HINSTANCE file = LoadLibrary(path);
    ASSERT_GE(static_cast<WORD>(file), 32);
    EXPECT_NE(file, kernel::ProgramInstance());
    HMENU m = LoadMenu(file, "MainMenu");
    FreeLibrary(file);
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(GetSubMenu(m, kFileItem), kRecentPos), 1), 112u);
    DestroyMenu(m);
}

}  // namespace
}  // namespace zq::user::test
