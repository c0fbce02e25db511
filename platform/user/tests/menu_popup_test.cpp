// How popup menus look and are laid out: the 3.1 look of an open menu and a cascade (with
// screenshots), owner-drawn and bitmap items, and columns that breaks begin.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace zq::user::test {
namespace {

using Tracking = MenuTest;

TEST_F(Tracking, OwnerDrawnAndBitmapItemsAreMeasuredDrawnAndChosen) {
    HBITMAP picture = CreateBitmap(24, 12, 1, 1, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_OWNERDRAW, 601, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x1234)));
    AppendMenu(popup, MF_BITMAP, 602, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(picture))));
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    extra = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            measured.push_back(*mis);
            mis->itemWidth = 60;
            mis->itemHeight = 20;
        } else if (m == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            drawn.push_back(*dis);
            FillRect(dis->hDC, &dis->rcItem, HBRUSH(GetStockObject(BLACK_BRUSH)));
        } else {
            return false;
        }
        r = TRUE;
        return true;
    };
    RECT r{};
    Script([&] {
        const HWND shown = PopupWindows()[0];
        GetWindowRect(shown, &r);
        EXPECT_EQ(ClientPixel(shown, 30, 10), RGB(0, 0, 0));  // what the owner drew
        InjectMouseMove(PopupItemPoint(shown, 0));
    },
           [&] { InjectClick(PopupItemPoint(PopupWindows()[0], 1)); });
    TrackPopupMenu(popup, 0, 200, 200, 0, hwnd, nullptr);
    PumpMessages();
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(measured[0].itemID, 601u);
    EXPECT_EQ(measured[0].itemData, 0x1234u);
    EXPECT_EQ(r.bottom - r.top, 20 + 12 + 2);  // the two items and the border
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].hwndItem, HWND(static_cast<WORD>(popup)));
    EXPECT_EQ(drawn[0].itemData, 0x1234u);
    EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DRAWITEMSTRUCT& d) {
        return (d.itemState & ODS_SELECTED) != 0;  // redrawn highlighted under the mouse
    }));
    EXPECT_EQ(Commands(), std::vector<UINT>{602});
    DestroyMenu(popup);
    DeleteObject(picture);
}

TEST_F(Tracking, BreaksInAPopupBeginColumns) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 701, "&Red");
    AppendMenu(popup, MF_STRING, 702, "&Green");
    AppendMenu(popup, MF_STRING | MF_MENUBARBREAK, 703, "&Blue");
    AppendMenu(popup, MF_STRING | MF_MENUBREAK, 704, "&Black and white");
    RECT client{};
    Script([&] {
        const HWND shown = PopupWindows()[0];
        GetClientRect(shown, &client);
        const Menu* m = FindMenu(popup);
        const RECT red = m->items[0].rect, green = m->items[1].rect, blue = m->items[2].rect, bw = m->items[3].rect;
        EXPECT_EQ(green.top, red.bottom);
        EXPECT_EQ(blue.top, 0);
        EXPECT_EQ(blue.left, red.right + 1);  // after the line
        EXPECT_EQ(bw.left, blue.right);       // no line
        EXPECT_EQ(client.right, bw.right);
        EXPECT_EQ(client.bottom, green.bottom);
        for (int y : {1, client.bottom - 1}) EXPECT_EQ(ClientPixel(shown, red.right, y), GetSysColor(COLOR_MENUTEXT));
        EXPECT_EQ(ClientPixel(shown, blue.right, 1), GetSysColor(COLOR_MENU));
        SaveScreenPng({hwnd, shown}, ::testing::TempDir() + "zq_menu_columns.png");
        InjectClick(PopupItemPoint(shown, 3));
    });
    TrackPopupMenu(popup, 0, 150, 150, 0, hwnd, nullptr);
    PumpMessages();
    EXPECT_EQ(Commands(), std::vector<UINT>{704});
    DestroyMenu(popup);
}

// ---- how it looks

TEST_F(Tracking, OpenMenuLooksLikeWindows31) {
    HMENU options = GetSubMenu(menu, kOptionsItem);
    HWND shown{};
    Script([&] {
        shown = PopupWindows()[0];
        InjectMouseMove(PopupItemPoint(shown, kSpeedPos));
    },
           [&] {
               SaveScreenPng({hwnd, shown}, ::testing::TempDir() + "zq_menu_open.png");
               const auto colour = [&](HWND h, int x, int y) { return WindowPixel(h, x, y); };
               // The open bar item in the highlight colours; the popup white with a black
               // border, its highlighted item across the whole width.
               Window* w = FindWin(hwnd);
               LayoutMenuBar(w);
               const RECT bar = FindMenu(menu)->items[kOptionsItem].rect;
               EXPECT_EQ(colour(hwnd, bar.left + 1, bar.top + 1), GetSysColor(COLOR_HIGHLIGHT));
               EXPECT_EQ(colour(hwnd, FindMenu(menu)->items[kFileItem].rect.left + 1, bar.top + 1),
                         GetSysColor(COLOR_MENU));
               EXPECT_EQ(colour(shown, 0, 5), GetSysColor(COLOR_WINDOWFRAME));
               const RECT speed = FindMenu(options)->items[kSpeedPos].rect;
               EXPECT_EQ(ClientPixel(shown, speed.left + 1, speed.top + 1), GetSysColor(COLOR_HIGHLIGHT));
               EXPECT_EQ(ClientPixel(shown, speed.right - 2, speed.top + 1), GetSysColor(COLOR_HIGHLIGHT));
               const RECT loop = FindMenu(options)->items[kLoopPos].rect;
               EXPECT_EQ(ClientPixel(shown, loop.right - 2, loop.top + 1), GetSysColor(COLOR_MENU));
               // A check mark beside Loop, grey text on Record, the separator's line.
               bool check = false, grey = false;
               for (int y = loop.top; y < loop.bottom; ++y)
                   for (int x = 0; x < kCheckMarkWidth; ++x) check |= ClientPixel(shown, x, y) == GetSysColor(COLOR_MENUTEXT);
               const RECT record = FindMenu(options)->items[kRecordPos].rect;
               for (int y = record.top; y < record.bottom; ++y)
                   for (int x = record.left; x < record.right; ++x)
                       grey |= ClientPixel(shown, x, y) == GetSysColor(COLOR_GRAYTEXT);
               EXPECT_TRUE(check);
               EXPECT_TRUE(grey);
               const RECT line = FindMenu(options)->items[kOptionsSeparatorPos].rect;
               EXPECT_EQ(ClientPixel(shown, 10, (line.top + line.bottom) / 2), GetSysColor(COLOR_MENUTEXT));
               InjectMouseMove(BarPoint(kFileItem));
           },
           [&] { InjectMouseMove(PopupItemPoint(PopupWindows()[0], kRecentPos)); },
           [&] {
               const auto popups = PopupWindows();
               ASSERT_EQ(popups.size(), 2u);
               SaveScreenPng({hwnd, popups[1], popups[0]}, ::testing::TempDir() + "zq_menu_submenu.png");
               // The arrow of the item that opened the submenu, in the highlight text colour.
               const RECT recent = FindMenu(GetSubMenu(menu, kFileItem))->items[kRecentPos].rect;
               bool arrow = false;
               for (int x = recent.right - 12; x < recent.right; ++x)
                   arrow |= ClientPixel(popups[1], x, (recent.top + recent.bottom) / 2) == GetSysColor(COLOR_HIGHLIGHTTEXT);
               EXPECT_TRUE(arrow);
               InjectKeyPress(VK_ESCAPE);
               InjectKeyPress(VK_ESCAPE);
               InjectKeyPress(VK_ESCAPE);
           });
    InjectClick(BarPoint(kOptionsItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace zq::user::test
