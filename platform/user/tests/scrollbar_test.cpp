// Scroll bars: a window's standard bars coming and going with their range, positions kept
// in range, the notifications of arrow, page and thumb presses (with their repeats, on the
// queue's own clock), the control's keyboard interface, and what is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "input_fixture.h"
#include "user/inject.h"
#include "user/queue.h"
#include "windows.h"

namespace zq::user::test {
namespace {

struct Scroll {
    HWND to;
    UINT message;
    int code;
    int position;
    HWND control;
    DWORD time;
};

class ScrollBarTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        scrolls().clear();
        onScroll() = nullptr;
        CurrentHandler() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message != WM_VSCROLL && message != WM_HSCROLL) return false;
            scrolls().push_back({hwnd, message, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)),
                                 HWND(HIWORD(lParam)), QueueTime()});
            if (onScroll()) onScroll()(scrolls().back());
            result = 0;
            return true;
        };
    }

    static std::vector<Scroll>& scrolls() {
        static std::vector<Scroll> s;
        return s;
    }
    static std::function<void(const Scroll&)>& onScroll() {
        static std::function<void(const Scroll&)> f;
        return f;
    }
    static std::vector<int> Codes() {
        std::vector<int> out;
        for (const Scroll& s : scrolls()) out.push_back(s.code);
        return out;
    }

    // A parent at (100, 100) with a vertical scroll bar control 17 x 200 at (10, 10).
    HWND Parent() { return Top({100, 100, 400, 400}); }
    HWND Control(HWND parent, DWORD style = SBS_VERT, RECT r = {10, 10, 27, 210}) {
        HWND hwnd = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, HMENU(7), HINSTANCE(), nullptr);
        EXPECT_TRUE(hwnd);
        if (hwnd) made_.push_back(hwnd);
        PumpMessages();
        return hwnd;
    }
    // A point of the control 17 x 200 at (10, 10) of the parent at (100, 100), along it.
    static POINT OnControl(int along) { return {100 + 10 + 8, 100 + 10 + along}; }

    static void Release(POINT p) { InjectMouseButton(MouseButton::Left, false, p); }
    // Input given while the bar holds the mouse, one step at a time (the queue keeps only
    // the last of several moves): a timer of the test, due at once, that the tracking loop
    // dispatches once it has taken what came before.
    static std::vector<std::function<void()>>& steps() {
        static std::vector<std::function<void()>> s;
        return s;
    }
    static void NextStep(HWND hwnd) {
        SetTimer(hwnd, 79, 1, [](HWND h, UINT, UINT id, DWORD) {
            KillTimer(h, id);
            if (steps().empty()) return;
            auto step = steps().front();
            steps().erase(steps().begin());
            step();
            if (!steps().empty()) NextStep(h);
        });
        Advance(1);
    }
    // A timer of the test that releases the button where the mouse is when it comes due.
    static void ReleaseLater(HWND hwnd, UINT ms) {
        SetTimer(hwnd, 77, ms, [](HWND h, UINT, UINT id, DWORD) {
            KillTimer(h, id);
            POINT at;
            GetCursorPos(&at);
            Release(at);
        });
    }
    static void WhileHeld(HWND hwnd, std::vector<std::function<void()>> actions) {
        steps() = std::move(actions);
        NextStep(hwnd);
    }
};

TEST_F(ScrollBarTest, AStandardBarComesWithANonEmptyRangeAndGoesWithAnEmptyOne) {
    const struct {
        int bar;
        DWORD styleBit;
        bool vertical;
    } cases[] = {{SB_VERT, WS_VSCROLL, true}, {SB_HORZ, WS_HSCROLL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        HWND w = Top({50, 50, 250, 200});
        PumpMessages();
        int lo = -1, hi = -1;
        GetScrollRange(w, c.bar, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 0);
        Log().clear();

        SetScrollRange(w, c.bar, 0, 50, TRUE);
        EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & c.styleBit);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, c.vertical ? 200 - 17 : 200);
        EXPECT_EQ(client.bottom, c.vertical ? 150 : 150 - 17);
        const auto sizes = Received(w, WM_SIZE);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(LOWORD(sizes[0].lParam), client.right);
        EXPECT_EQ(HIWORD(sizes[0].lParam), client.bottom);
        GetScrollRange(w, c.bar, &lo, &hi);
        EXPECT_EQ(hi, 50);

        SetScrollRange(w, c.bar, 0, 0, TRUE);
        EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & c.styleBit);
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 150);
        DestroyWindow(w);
    }
}

TEST_F(ScrollBarTest, ShowScrollBarTogglesTheBarsAndKeepsTheRange) {
    HWND w = Top({50, 50, 250, 200}, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 100);  // a bar shown by its style starts at 0..100
    SetScrollRange(w, SB_VERT, 0, 30, FALSE);
    ShowScrollBar(w, SB_BOTH, TRUE);
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), LONG(WS_VSCROLL | WS_HSCROLL));
    ShowScrollBar(w, SB_VERT, FALSE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_VERT, TRUE);
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 30);
}

TEST_F(ScrollBarTest, PositionsStayInTheRangeAndTheOldOneIsReturned) {
    HWND control = Control(Parent());
    const struct {
        int minimum, maximum, set, old, now;
    } cases[] = {
        {0, 100, 150, 0, 100}, {0, 100, -5, 100, 0}, {10, 20, 15, 10, 15}, {10, 20, 5, 15, 10}, {-50, -10, 0, -10, -10},
    };
    for (const auto& c : cases) {
        SetScrollRange(control, SB_CTL, c.minimum, c.maximum, FALSE);
        EXPECT_EQ(SetScrollPos(control, SB_CTL, c.set, TRUE), c.old) << c.set;
        EXPECT_EQ(GetScrollPos(control, SB_CTL), c.now) << c.set;
    }
    // A narrower range pulls the position in.
    SetScrollRange(control, SB_CTL, 0, 5, TRUE);
    EXPECT_EQ(GetScrollPos(control, SB_CTL), 0);
}

TEST_F(ScrollBarTest, CallsOnInvalidWindowsAndWrongBarsFailQuietly) {
    HWND plain = Top({10, 10, 60, 60});
    const HWND dead(0x7777);
    for (HWND hwnd : {dead, plain}) {
        EXPECT_EQ(SetScrollPos(hwnd, SB_CTL, 5, TRUE), 0);
        EXPECT_EQ(GetScrollPos(hwnd, SB_CTL), 0);
        int lo = 9, hi = 9;
        GetScrollRange(hwnd, SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 0);
        EXPECT_FALSE(EnableScrollBar(hwnd, SB_CTL, ESB_DISABLE_BOTH));
        SetScrollRange(hwnd, 9, 0, 10, TRUE);
        ShowScrollBar(hwnd, 9, TRUE);
    }
    EXPECT_EQ(GetScrollPos(dead, SB_VERT), 0);
    SetScrollRange(dead, SB_VERT, 0, 10, TRUE);
    GetScrollRange(plain, SB_VERT, nullptr, nullptr);
}

TEST_F(ScrollBarTest, PressesOnTheControlNotifyTheParentWithTheControlsHandle) {
    HWND parent = Parent();
    HWND control = Control(parent);
    SetScrollPos(control, SB_CTL, 50, TRUE);  // thumb at 16 + 75 = 91 .. 108
    const struct {
        int along;
        int code;
    } cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {50, SB_PAGEUP}, {150, SB_PAGEDOWN}};
    for (const auto& c : cases) {
        scrolls().clear();
        InjectClick(OnControl(c.along));
        PumpMessages();
        ASSERT_EQ(scrolls().size(), 2u) << c.along;
        EXPECT_EQ(scrolls()[0].code, c.code);
        EXPECT_EQ(scrolls()[0].to, parent);
        EXPECT_EQ(scrolls()[0].message, UINT(WM_VSCROLL));
        EXPECT_EQ(scrolls()[0].control, control);
        EXPECT_EQ(scrolls()[1].code, SB_ENDSCROLL);
        // The owner moves the thumb; the bar does not.
        EXPECT_EQ(GetScrollPos(control, SB_CTL), 50);
        EXPECT_EQ(GetCapture(), HWND());
    }
}

TEST_F(ScrollBarTest, AHorizontalControlSendsWmHscroll) {
    HWND parent = Parent();
    Control(parent, SBS_HORZ, {10, 10, 210, 27});
    InjectClick({100 + 10 + 195, 100 + 10 + 8});
    PumpMessages();
    ASSERT_EQ(scrolls().size(), 2u);
    EXPECT_EQ(scrolls()[0].message, UINT(WM_HSCROLL));
    EXPECT_EQ(scrolls()[0].code, SB_LINERIGHT);
}

TEST_F(ScrollBarTest, AWindowsOwnBarNotifiesTheWindowItself) {
    HWND w = Top({50, 50, 250, 250}, WS_POPUP | WS_VISIBLE | WS_BORDER);
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    PumpMessages();
    const RECT r = {50, 50, 250, 250};
    const struct {
        POINT at;
        int code;
    } cases[] = {{{r.right - 9, r.top + 8}, SB_LINEUP}, {{r.right - 9, r.bottom - 8}, SB_LINEDOWN},
                 {{r.right - 9, r.bottom - 60}, SB_PAGEDOWN}};
    for (const auto& c : cases) {
        scrolls().clear();
        InjectClick(c.at);
        PumpMessages();
        ASSERT_EQ(scrolls().size(), 2u);
        EXPECT_EQ(scrolls()[0].to, w);
        EXPECT_EQ(scrolls()[0].code, c.code);
        EXPECT_EQ(scrolls()[0].control, HWND());
        EXPECT_EQ(scrolls()[1].code, SB_ENDSCROLL);
    }
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAfter400MsThenEvery50Ms) {
    HWND parent = Parent();
    Control(parent);
    const DWORD start = Clock();
    static int probesSeen;
    probesSeen = -1;
    onScroll() = [&](const Scroll& s) {
        const size_t n = scrolls().size();
        if (s.code != SB_LINEDOWN) return;
        if (n == 1) {
            // Just short of the delay nothing more has come.
            SetTimer(parent, 78, 399, [](HWND h, UINT, UINT id, DWORD) {
                KillTimer(h, id);
                probesSeen = static_cast<int>(scrolls().size());
                Advance(1);
            });
            Advance(399);
        } else if (n < 4) {
            Advance(50);
        } else {
            Release(OnControl(195));
        }
    };
    InjectMouseButton(MouseButton::Left, true, OnControl(195));
    PumpMessages();
    EXPECT_EQ(probesSeen, 1);
    ASSERT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(scrolls()[1].time - start, 400u);
    EXPECT_EQ(scrolls()[2].time - start, 450u);
    EXPECT_EQ(scrolls()[3].time - start, 500u);
}

TEST_F(ScrollBarTest, AHeldPageAreaStopsOnceTheThumbReachesTheMouse) {
    HWND parent = Parent();
    HWND control = Control(parent);
    onScroll() = [&](const Scroll& s) {
        if (s.code != SB_PAGEDOWN) return;
        SetScrollPos(control, SB_CTL, GetScrollPos(control, SB_CTL) + 40, TRUE);
        if (GetScrollPos(control, SB_CTL) < 80) {
            Advance(400);
        } else {
            // The thumb now lies under the mouse: the next repeat finds no page area there.
            ReleaseLater(parent, 60);
            Advance(60);
        }
    };
    InjectMouseButton(MouseButton::Left, true, OnControl(150));
    PumpMessages();
    EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksItAndEndsWithItsPosition) {
    HWND parent = Parent();
    HWND control = Control(parent);
    // The thumb of a 17 x 200 bar runs 151 pixels from 16; the press is 4 pixels into it.
    WhileHeld(parent, {[] { InjectMouseMove(OnControl(95)); },          // thumb at 91: position 50
                       [] { InjectMouseMove({300, 100 + 10 + 95}); },   // off the bar sideways: the same
                       [] { InjectMouseMove(OnControl(400)); },         // past the end: 100
                       [] { Release(OnControl(400)); }});
    InjectMouseButton(MouseButton::Left, true, OnControl(20));
    PumpMessages();
    ASSERT_EQ(Codes(), (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(scrolls()[0].position, 50);
    EXPECT_EQ(scrolls()[1].position, 100);
    EXPECT_EQ(scrolls()[2].position, 100);
    EXPECT_EQ(GetScrollPos(control, SB_CTL), 0);
}

TEST_F(ScrollBarTest, DisabledArrowsAndDisabledControlsIgnorePresses) {
    HWND parent = Parent();
    HWND control = Control(parent);
    EXPECT_TRUE(EnableScrollBar(control, SB_CTL, ESB_DISABLE_RTDN));
    EXPECT_FALSE(EnableScrollBar(control, SB_CTL, ESB_DISABLE_RTDN));
    InjectClick(OnControl(195));
    PumpMessages();
    EXPECT_TRUE(scrolls().empty());
    InjectClick(OnControl(5));
    PumpMessages();
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL}));

    scrolls().clear();
    EnableScrollBar(control, SB_CTL, ESB_ENABLE_BOTH);
    EnableWindow(control, FALSE);
    InjectClick(OnControl(5));
    PumpMessages();
    EXPECT_TRUE(scrolls().empty());
}

TEST_F(ScrollBarTest, AFocusedControlScrollsByKeysAndEndsWhenTheKeyComesUp) {
    HWND parent = Parent();
    HWND control = Control(parent);
    EXPECT_EQ(SendMessage(control, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    // The focus shows as the thumb's inside inverted (the thumb is at 16 .. 33).
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(ClientPixel(control, 8, 24), face);
    SetFocus(control);
    EXPECT_EQ(ClientPixel(control, 8, 24), face ^ 0xFFFFFF);
    EXPECT_EQ(ClientPixel(control, 1, 24), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the bevel stays";
    const struct {
        UINT key;
        int code;
    } cases[] = {{VK_UP, SB_LINEUP},     {VK_LEFT, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
                 {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (const auto& c : cases) {
        scrolls().clear();
        InjectKeyPress(c.key);
        PumpMessages();
        EXPECT_EQ(Codes(), (std::vector<int>{c.code, SB_ENDSCROLL})) << c.key;
    }
    SetFocus(parent);
    EXPECT_EQ(ClientPixel(control, 8, 24), face);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionIsAndTheTrackInTheParentsBrush) {
    HWND parent = Parent();
    static HBRUSH track;
    track = CreateSolidBrush(RGB(0, 128, 0));
    CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_CTLCOLOR || HIWORD(lParam) != CTLCOLOR_SCROLLBAR) return false;
        result = static_cast<LRESULT>(static_cast<WORD>(track));
        return true;
    };
    HWND control = Control(parent);
    // The thumb's highlight line lies one pixel inside its top edge (16 at position 0).
    EXPECT_EQ(ClientPixel(control, 5, 17), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ClientPixel(control, 5, 170), RGB(0, 128, 0));
    SetScrollPos(control, SB_CTL, 100, TRUE);  // thumb at 167 .. 184
    EXPECT_EQ(ClientPixel(control, 5, 17), RGB(0, 128, 0));
    EXPECT_EQ(ClientPixel(control, 5, 168), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The outline and the arrow boxes.
    EXPECT_EQ(ClientPixel(control, 0, 100), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(ClientPixel(control, 8, 16), GetSysColor(COLOR_WINDOWFRAME));
    DestroyWindow(control);
    DeleteObject(track);
}

TEST_F(ScrollBarTest, WithoutACustomBrushTheTrackHasTheScrollBarColour) {
    HWND control = Control(Parent());
    SetScrollPos(control, SB_CTL, 100, TRUE);
    EXPECT_EQ(ClientPixel(control, 5, 100), GetSysColor(COLOR_SCROLLBAR));
}

TEST_F(ScrollBarTest, AlignmentStylesGiveTheStandardThickness) {
    HWND parent = Parent();
    const struct {
        DWORD style;
        RECT expected;
    } cases[] = {{SBS_HORZ | SBS_TOPALIGN, {10, 10, 110, 27}},
                 {SBS_HORZ | SBS_BOTTOMALIGN, {10, 43, 110, 60}},
                 {SBS_VERT | SBS_LEFTALIGN, {10, 10, 27, 60}},
                 {SBS_VERT | SBS_RIGHTALIGN, {93, 10, 110, 60}}};
    for (const auto& c : cases) {
        HWND control = Control(parent, c.style, {10, 10, 110, 60});
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        DestroyWindow(control);
    }
}

TEST_F(ScrollBarTest, AnOwnerThatDestroysTheControlEndsTheTracking) {
    HWND parent = Parent();
    HWND control = Control(parent);
    onScroll() = [control](const Scroll&) { DestroyWindow(control); };
    InjectMouseButton(MouseButton::Left, true, OnControl(195));
    PumpMessages();
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(GetCapture(), HWND());
    Release(OnControl(195));
    PumpMessages();
}

}  // namespace
}  // namespace zq::user::test
