// Creating and destroying windows: the messages and their order, creation refused by the
// procedure, default positions, owners and parents, procedures that destroy windows in the
// middle of it all, and the state a window is made with (extra bytes, style, procedure).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "user/backend.h"
#include "user/metrics.h"
#include "windows_fixture.h"

namespace zq::user::test {
namespace {

using Creation = WindowsFixture;
using Destruction = WindowsFixture;
using WindowState = WindowsFixture;

TEST_F(Creation, MessagesComeInWindowsOrder) {
    HWND top = Make({.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .rect = {20, 30, 420, 330}});
    ASSERT_TRUE(top);
    std::vector<UINT> got = MessagesOf(top);
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ(std::vector<UINT>(got.begin(), got.begin() + 7),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                 WM_SHOWWINDOW}));
    EXPECT_TRUE(IsWindowVisible(top));

    // A child has no sizing frame here: no WM_GETMINMAXINFO; the parent hears of it last.
    Log().clear();
    HWND child = Make({.style = WS_CHILD | WS_BORDER, .parent = top, .id = 7, .rect = {10, 20, 110, 70}});
    ASSERT_TRUE(child);
    EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const std::vector<Recorded> notice = Received(top, WM_PARENTNOTIFY);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].wParam, WM_CREATE);
    EXPECT_EQ(notice[0].lParam, MAKELPARAM(child, 7));
    EXPECT_GT(IndexOf(top, WM_PARENTNOTIFY), IndexOf(child, WM_MOVE));
    // The client area inside the border, in the parent's client coordinates.
    const std::vector<Recorded> size = Received(child, WM_SIZE), move = Received(child, WM_MOVE);
    EXPECT_EQ(size[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(size[0].lParam, MAKELPARAM(98, 48));
    EXPECT_EQ(move[0].lParam, MAKELPARAM(11, 21));
}

TEST_F(Creation, ProceduresSeeTheCreateStructAndTheTextIsSetByDefWindowProc) {
    int param = 0;
    CREATESTRUCT seen{};
    std::string textDuringCreate;
    HWND owner = Top();
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (m == WM_CREATE) {
            seen = *reinterpret_cast<CREATESTRUCT*>(lParam);
            char text[32];
            GetWindowText(hwnd, text, sizeof text);
            textDuringCreate = text;
        }
        return false;
    };
    HWND hwnd = Make({.style = WS_POPUP | WS_BORDER, .parent = owner, .rect = {1, 2, 31, 42}, .text = "Title",
                      .exStyle = WS_EX_TOPMOST, .param = &param});
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.hwndParent, owner);
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.y, 2);
    EXPECT_EQ(seen.cx, 30);
    EXPECT_EQ(seen.cy, 40);
    EXPECT_EQ(static_cast<DWORD>(seen.style) & (WS_POPUP | WS_BORDER), static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOPMOST));
    EXPECT_STREQ(seen.lpszName, "Title");
    EXPECT_STREQ(seen.lpszClass, RecordingClass());
    EXPECT_EQ(textDuringCreate, "Title");
}

TEST_F(Creation, AProcedureRefusingCreationLeavesNothingBehind) {
    HWND parent = Top();
    const unsigned before = LiveWindows();
    struct Case {
        UINT refuseOn;
        LRESULT answer;
        std::vector<UINT> expected;
    } cases[] = {
        // Without WM_CREATE there is nothing to undo but the non-client part.
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
        {WM_CREATE, static_cast<LRESULT>(0xFFFFFFFFu), {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        Log().clear();
        HWND refused = HWND();
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
            if (m != c.refuseOn) return false;
            refused = hwnd;
            result = c.answer;
            return true;
        };
        EXPECT_FALSE(Make({.style = WS_CHILD | WS_VISIBLE, .parent = parent}));
        EXPECT_EQ(MessagesOf(refused), c.expected);
        EXPECT_FALSE(IsWindow(refused));
        EXPECT_TRUE(Received(parent, WM_PARENTNOTIFY).empty());
        EXPECT_FALSE(GetWindow(parent, GW_CHILD));
        EXPECT_EQ(LiveWindows(), before);
    }
}

TEST_F(Creation, WindowsThatCannotBeMadeGiveNull) {
    HWND gone = Top();
    DestroyWindow(gone);
    const unsigned before = LiveWindows();
    EXPECT_FALSE(Make({.style = WS_CHILD}));                      // a child needs a parent
    EXPECT_FALSE(Make({.style = WS_CHILD, .parent = gone}));      // a live one
    EXPECT_FALSE(Make({.style = WS_POPUP, .parent = gone}));      // so does an owner
    EXPECT_FALSE(Make({.className = "ZQ:NoSuchClass"}));
    EXPECT_FALSE(CreateWindow(nullptr, "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    EXPECT_EQ(LiveWindows(), before);
}

TEST_F(Creation, ATopLevelWindowsParentArgumentIsItsOwner) {
    HWND top = Top(WS_OVERLAPPEDWINDOW);
    HWND child = Child(top, 3);
    HWND popup = Make({.style = WS_POPUP, .parent = child});
    ASSERT_TRUE(popup);
    // Owned by the top-level window of what was given, and a child of the desktop.
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_EQ(GetWindowWord(popup, GWW_HWNDPARENT), static_cast<WORD>(top));
    EXPECT_FALSE(IsChild(top, popup));
    EXPECT_EQ(FindWin(popup)->parent, Desktop());
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 3);
    EXPECT_EQ(GetParent(top), HWND());
}

TEST_F(Creation, DefaultPositionsCascadeForOverlappedWindowsOnly) {
    const SIZE screen = Backend().ScreenSize();
    auto made = [&](DWORD style, HWND parent = HWND()) {
        HWND hwnd = CreateWindow(RecordingClass(), "", style, CW_USEDEFAULT, 99, CW_USEDEFAULT, 99, parent, HMENU(),
                                 HINSTANCE(), nullptr);
        made_.push_back(hwnd);
        return hwnd;
    };
    HWND first = made(WS_OVERLAPPEDWINDOW);
    HWND second = made(WS_OVERLAPPEDWINDOW);
    const RECT a = FindWin(first)->windowRect, b = FindWin(second)->windowRect;
    EXPECT_EQ(a.right - a.left, screen.cx * 3 / 4);
    EXPECT_EQ(a.bottom - a.top, screen.cy * 3 / 4);
    const int step = metrics::kCyCaption + metrics::kCyFrame;
    EXPECT_TRUE((b.left - a.left == step && b.top - a.top == step) || (b.left == 0 && b.top == 0))
        << "second window at " << b.left << ", " << b.top;

    // Popups and children get zeros.
    for (HWND hwnd : {made(WS_POPUP), made(WS_CHILD, first)}) {
        const RECT r = FindWin(hwnd)->windowRect;
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 0);
        EXPECT_EQ(r.bottom, 0);
    }
}

TEST_F(Creation, AWindowThatCanBeSizedIsHeldToItsTrackingLimits) {
    HWND small = Make({.style = WS_OVERLAPPEDWINDOW, .rect = {0, 0, 10, 10}});
    EXPECT_EQ(FindWin(small)->width(), metrics::kCxMinTrack);
    EXPECT_EQ(FindWin(small)->height(), metrics::kCyMinTrack);
    CurrentHandler() = [](HWND, UINT m, WPARAM, LPARAM lParam, LRESULT& result) {
        if (m != WM_GETMINMAXINFO) return false;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = {150, 120};
        result = 0;
        return true;
    };
    HWND limited = Make({.style = WS_OVERLAPPEDWINDOW, .rect = {0, 0, 300, 300}});
    EXPECT_EQ(FindWin(limited)->width(), 150);
    EXPECT_EQ(FindWin(limited)->height(), 120);
    // A popup without a sizing frame is not asked.
    Log().clear();
    HWND popup = Make({.style = WS_POPUP, .rect = {0, 0, 300, 300}});
    EXPECT_EQ(FindWin(popup)->width(), 300);
    EXPECT_TRUE(Received(popup, WM_GETMINMAXINFO).empty());
}

TEST_F(Creation, StylesTheWindowIsMadeWith) {
    HWND overlapped = Top(WS_OVERLAPPED);
    // An overlapped window always has a caption; top-level windows clip each other.
    EXPECT_EQ(GetWindowLong(overlapped, GWL_STYLE) & (WS_CAPTION | WS_CLIPSIBLINGS),
              static_cast<LONG>(WS_CAPTION | WS_CLIPSIBLINGS));
    HWND maximized = Top(WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_VISIBLE);
    EXPECT_TRUE(IsZoomed(maximized));
    EXPECT_TRUE(IsWindowVisible(maximized));
    HWND minimized = Top(WS_OVERLAPPEDWINDOW | WS_MINIMIZE | WS_VISIBLE);
    EXPECT_TRUE(IsIconic(minimized));
    HWND disabled = Top(WS_POPUP | WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(disabled));
}

TEST_F(Creation, ANewWindowIsOnTopOfItsSiblingsBelowTopmostOnes) {
    HWND topmost = Make({.exStyle = WS_EX_TOPMOST});
    HWND a = Top();
    HWND b = Top();
    const auto& order = Desktop()->children;
    auto at = [&](HWND h) { return std::find(order.begin(), order.end(), FindWin(h)) - order.begin(); };
    EXPECT_LT(at(topmost), at(b));
    EXPECT_LT(at(b), at(a));
    HWND first = Child(a), second = Child(a);
    EXPECT_EQ(GetWindow(a, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
}

TEST_F(Creation, ANewWindowWaitsToBePaintedWhole) {
    HWND top = Top(WS_POPUP | WS_BORDER);
    Window* w = FindWin(top);
    // Top-level windows draw into a surface of their own; children into theirs.
    ASSERT_TRUE(w->surface);
    EXPECT_EQ(w->surface->width, w->width());
    EXPECT_EQ(w->surface->height, w->height());
    EXPECT_TRUE(w->update.SameArea(gdi::Region(RECT{0, 0, w->clientWidth(), w->clientHeight()})));
    EXPECT_TRUE(w->eraseNeeded);
    EXPECT_TRUE(w->frameNeeded);
    EXPECT_FALSE(FindWin(Child(top))->surface);
}

TEST_F(Creation, ProceduresThatDestroyWindowsWhileTheyAreMadeEndCreationCleanly) {
    HWND parent = Top();
    const unsigned before = LiveWindows();
    struct Case {
        UINT on;
        bool parentToo;
    } cases[] = {{WM_GETMINMAXINFO, false}, {WM_NCCREATE, false}, {WM_NCCALCSIZE, false}, {WM_CREATE, false},
                 {WM_SIZE, false},         {WM_MOVE, false},     {WM_NCCREATE, true},    {WM_CREATE, true},
                 {WM_SHOWWINDOW, true}};
    for (const Case& c : cases) {
        HWND doomedParent = c.parentToo ? Top() : parent;
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == c.on && hwnd != doomedParent) DestroyWindow(c.parentToo ? doomedParent : hwnd);
            return false;
        };
        EXPECT_FALSE(Make({.style = WS_CHILD | WS_THICKFRAME | WS_VISIBLE, .parent = doomedParent})) << c.on;
        CurrentHandler() = nullptr;
        EXPECT_EQ(IsWindow(doomedParent), !c.parentToo);
        EXPECT_EQ(LiveWindows(), before) << c.on;
    }
}

TEST_F(Creation, TheBackendHearsOfTopLevelWindowsOnly) {
    NoticeBackend& backend = WatchBackend();
    HWND top = Make({.text = "Shown"});
    const size_t createdAt = static_cast<size_t>(IndexOf(top, WM_CREATE));
    HWND child = Child(top);
    ASSERT_EQ(backend.notices.size(), 1u);
    EXPECT_STREQ(backend.notices[0].what, "created");
    EXPECT_EQ(backend.notices[0].hwnd, top);
    // Before WM_CREATE, so that what the procedure draws there has somewhere to go.
    EXPECT_LE(backend.notices[0].logSize, createdAt);

    SetWindowText(child, "inner");
    SetWindowText(top, "Renamed");
    ASSERT_EQ(backend.notices.size(), 2u);
    EXPECT_STREQ(backend.notices[1].what, "text");

    // A window leaving the desktop for a parent is gone for the backend, and back again.
    HWND other = Top();
    backend.notices.clear();
    SetParent(other, top);
    SetParent(other, HWND());
    ASSERT_EQ(backend.notices.size(), 2u);
    EXPECT_STREQ(backend.notices[0].what, "destroyed");
    EXPECT_STREQ(backend.notices[1].what, "created");

    backend.notices.clear();
    DestroyWindow(top);
    ASSERT_EQ(backend.notices.size(), 1u);
    EXPECT_STREQ(backend.notices[0].what, "destroyed");
    EXPECT_EQ(backend.notices[0].hwnd, top);

    // A window refused before WM_CREATE was never announced.
    backend.notices.clear();
    CurrentHandler() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& result) { return m == WM_NCCREATE && (result = 0, true); };
    EXPECT_FALSE(Top());
    EXPECT_TRUE(backend.notices.empty());
}

TEST_F(Destruction, MessagesComeParentFirstThenChildrenFirstAndOwnedWindowsGoBefore) {
    HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = Child(top, 1), b = Child(top, 2);
    HWND a1 = Child(a, 3);
    HWND owned = Make({.style = WS_POPUP | WS_VISIBLE, .parent = top});
    bool childrenDuringDestroy = false;
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == top && m == WM_DESTROY) childrenDuringDestroy = IsWindow(a) && IsWindow(a1) && IsWindow(b);
        return false;
    };
    PumpMessages();
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Recorded& r : Log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.push_back({r.hwnd, r.message});
    // WM_DESTROY to every window of the tree, parents first, then WM_NCDESTROY children first.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},  {b, WM_DESTROY},
        {a, WM_DESTROY},     {a1, WM_DESTROY},      {b, WM_NCDESTROY},  {a1, WM_NCDESTROY},
        {a, WM_NCDESTROY},   {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(childrenDuringDestroy);
    // Only the window DestroyWindow was called for tells its parent.
    EXPECT_TRUE(Received(top, WM_PARENTNOTIFY).empty());
    for (HWND h : {top, a, b, a1, owned}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Destruction, AChildTellsItsParentsAndLeavesItsPlacePainted) {
    HWND top = Top(WS_POPUP | WS_VISIBLE);
    HWND mid = Child(top, 1, WS_CHILD | WS_VISIBLE);
    HWND child = Make({.style = WS_CHILD | WS_VISIBLE, .parent = mid, .id = 9, .rect = {2, 3, 22, 13}});
    HWND quiet = Make({.style = WS_CHILD | WS_VISIBLE, .parent = mid, .id = 10, .exStyle = WS_EX_NOPARENTNOTIFY});
    PumpMessages();
    Log().clear();
    ASSERT_TRUE(DestroyWindow(child));
    for (HWND parent : {mid, top}) {
        const std::vector<Recorded> notice = Received(parent, WM_PARENTNOTIFY);
        ASSERT_EQ(notice.size(), 1u);
        EXPECT_EQ(notice[0].wParam, WM_DESTROY);
        EXPECT_EQ(notice[0].lParam, MAKELPARAM(child, 9));
        EXPECT_LT(IndexOf(parent, WM_PARENTNOTIFY), IndexOf(child, WM_DESTROY));
    }
    // What the child covered is to be repainted in its parent.
    EXPECT_TRUE(FindWin(mid)->update.Meets(RECT{2, 3, 22, 13}));
    EXPECT_EQ(GetWindow(mid, GW_CHILD), quiet);
    Log().clear();
    DestroyWindow(quiet);
    EXPECT_TRUE(Received(mid, WM_PARENTNOTIFY).empty());
}

TEST_F(Destruction, AWindowBeingDestroyedStillAnswersUntilItsNcDestroyIsOver) {
    HWND top = Make({.text = "going"});
    std::string textInDestroy;
    BOOL aliveInNcDestroy = FALSE;
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd != top) return false;
        char text[16] = "";
        if (m == WM_DESTROY) GetWindowText(hwnd, text, sizeof text), textInDestroy = text;
        if (m == WM_NCDESTROY) aliveInNcDestroy = IsWindow(hwnd);
        return false;
    };
    SetTimer(top, 5, 1000, nullptr);
    PostMessage(top, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_EQ(textInDestroy, "going");
    EXPECT_TRUE(aliveInNcDestroy);
    EXPECT_FALSE(IsWindow(top));
    // Its timers and messages went with it.
    EXPECT_FALSE(KillTimer(top, 5));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, top, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
    EXPECT_FALSE(DestroyWindow(HWND()));
}

TEST_F(Destruction, ProceduresDestroyingWindowsMidwayBreakNothing) {
    // On each message, a window destroys itself, its parent, or a sibling.
    enum Target { Self, Parent, Sibling };
    struct Case {
        UINT on;
        Target target;
    } cases[] = {
        {WM_DESTROY, Self},  {WM_NCDESTROY, Self},  {WM_DESTROY, Parent},     {WM_NCDESTROY, Parent},
        {WM_USER, Self},     {WM_USER, Parent},     {WM_DESTROY, Sibling},    {WM_NCDESTROY, Sibling},
        {WM_WINDOWPOSCHANGING, Self}, {WM_WINDOWPOSCHANGED, Parent}, {WM_KILLFOCUS, Parent},
    };
    const unsigned before = LiveWindows();
    for (const Case& c : cases) {
        HWND top = Top(WS_POPUP | WS_VISIBLE);
        HWND actor = Child(top, 1, WS_CHILD | WS_VISIBLE);
        HWND sibling = Child(top, 2, WS_CHILD | WS_VISIBLE);
        Child(actor, 3, WS_CHILD | WS_VISIBLE);
        SetFocus(actor);
        int calls = 0;
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (hwnd == actor && m == c.on && calls++ == 0)
                DestroyWindow(c.target == Self ? actor : c.target == Parent ? top : sibling);
            return false;
        };
        if (c.on == WM_USER) {
            SendMessage(actor, WM_USER, 0, 0);
            // What the procedure does after destroying its own window fails quietly.
            char text[8];
            EXPECT_EQ(GetWindowText(actor, text, sizeof text), 0);
        } else if (c.on == WM_WINDOWPOSCHANGING || c.on == WM_WINDOWPOSCHANGED) {
            SetWindowPos(actor, HWND(), 1, 1, 30, 30, SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (c.on == WM_KILLFOCUS) {
            SetFocus(sibling);
        }
        DestroyWindow(top);
        CurrentHandler() = nullptr;
        EXPECT_FALSE(IsWindow(actor)) << c.on << " " << c.target;
        EXPECT_FALSE(IsWindow(top));
        EXPECT_EQ(LiveWindows(), before) << c.on << " " << c.target;
        PumpMessages();
    }
}

TEST_F(WindowState, ExtraBytesStartZeroedAndStayInBounds) {
    const char* cls = RecordingClass("ZQ:Extra", 0, HBRUSH(COLOR_WINDOW + 1), 6);
    HWND hwnd = Make({.className = cls});
    ASSERT_TRUE(hwnd);
    for (int i = 0; i + 2 <= 6; ++i) EXPECT_EQ(GetWindowWord(hwnd, i), 0);
    EXPECT_EQ(SetWindowLong(hwnd, 2, 0x0A0B0C0D), 0);
    EXPECT_EQ(SetWindowLong(hwnd, 2, 0x01020304), 0x0A0B0C0D);
    EXPECT_EQ(GetWindowWord(hwnd, 2), 0x0304);
    EXPECT_EQ(SetWindowWord(hwnd, 0, 0xBEEF), 0);
    struct Case {
        int index;
        bool asLong;
    } outside[] = {{3, true}, {6, true}, {5, false}, {6, false}, {-2, false}, {4000, true}};
    for (const Case& c : outside)
        if (c.asLong) {
            EXPECT_EQ(SetWindowLong(hwnd, c.index, -1), 0) << c.index;
            EXPECT_EQ(GetWindowLong(hwnd, c.index), 0) << c.index;
        } else {
            EXPECT_EQ(SetWindowWord(hwnd, c.index, 0xFFFF), 0) << c.index;
            EXPECT_EQ(GetWindowWord(hwnd, c.index), 0) << c.index;
        }
    EXPECT_EQ(GetWindowWord(hwnd, 0), 0xBEEF);
    EXPECT_EQ(GetWindowLong(hwnd, 2), 0x01020304);
}

TEST_F(WindowState, StyleLongsChangeTheBitsOnly) {
    HWND hwnd = Top(WS_POPUP);
    Log().clear();
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    EXPECT_EQ(SetWindowLong(hwnd, GWL_STYLE, style | WS_VISIBLE | WS_DISABLED), style);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(Log().empty()) << "no message for a style change";
    EXPECT_EQ(SetWindowLong(hwnd, GWL_EXSTYLE, WS_EX_ACCEPTFILES), 0);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_EXSTYLE), WS_EX_ACCEPTFILES);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), 0);
    EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, 1234), 0);
    EXPECT_EQ(GetWindowProc(hwnd), RecordingProc);
}

LRESULT Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 42;
    return CallWindowProc(RecordingProc, hwnd, message, wParam, lParam);
}

TEST_F(WindowState, SubclassingReplacesTheProcedureAndPassesTheRestOn) {
    HWND hwnd = Top();
    EXPECT_EQ(SetWindowProc(hwnd, Subclass), RecordingProc);
    EXPECT_EQ(SetWindowProc(hwnd, nullptr), nullptr);
    EXPECT_EQ(GetWindowProc(hwnd), Subclass);
    Log().clear();
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 42);
    SendMessage(hwnd, WM_USER + 1, 0, 0);
    EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{WM_USER + 1});
    EXPECT_EQ(CallWindowProc(nullptr, hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(SetWindowProc(GetDesktopWindow(), Subclass), nullptr);
}

TEST_F(WindowState, WindowWordsGiveTheIdInstanceAndParent) {
    HWND top = Make({.instance = HINSTANCE()});
    HWND owner = Top();
    HWND child = Child(top, 77);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 77);
    EXPECT_EQ(SetWindowWord(child, GWW_ID, 78), 77);
    EXPECT_EQ(GetDlgItem(top, 78), child);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), static_cast<WORD>(top));
    // A top-level window's parent word is its owner, and setting it changes the owner.
    EXPECT_EQ(SetWindowWord(top, GWW_HWNDPARENT, static_cast<WORD>(owner)), 0);
    EXPECT_EQ(GetWindow(top, GW_OWNER), owner);
    EXPECT_EQ(SetWindowWord(owner, GWW_HWNDPARENT, static_cast<WORD>(top)), 0) << "an ownership cycle";
    EXPECT_EQ(GetWindow(owner, GW_OWNER), HWND());
    EXPECT_EQ(SetWindowWord(child, GWW_HWNDPARENT, static_cast<WORD>(owner)), 0) << "children move by SetParent";
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(SetWindowWord(top, GWW_HINSTANCE, 0x0555), 0);
    EXPECT_EQ(GetWindowWord(top, GWW_HINSTANCE), 0x0555);
}

}  // namespace
}  // namespace zq::user::test
