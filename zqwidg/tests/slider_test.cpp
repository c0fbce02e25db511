// The sliders as the programs and the user meet them: the position messages, the keys,
// dragging the knob and paging on the track, and what reaches the parent.
#include "widg_fixture.h"
#include "zqwidg/slider.h"

namespace zq::widg::test {
namespace {

class SliderTest : public WidgTest {
protected:
    HWND Fader(DWORD style = SLS_TRACKNOTIFY) { return Make(ZQWIDG_SLIDER_V, WS_TABSTOP | style, 20, 20, 62, 56, 400); }
    HWND Balance() { return Make(ZQWIDG_SLIDER_H, WS_TABSTOP | SLS_TRACKNOTIFY, 100, 20, 61, 18, 401); }
    static RECT Knob(HWND slider) { return KnobRect(GeometryOf(slider), Pos(slider)); }
    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static size_t Changes(HWND slider) {
        size_t n = 0;
        for (const Notification& note : Notifications())
            if (note.control == slider && note.code == SLN_CHANGED && note.id == GetDlgCtrlID(slider)) ++n;
        return n;
    }
};

TEST_F(SliderTest, SetAndGetPositionAreClampedAndTellNobody) {
    const HWND fader = Fader();
    struct Case {
        int set, get;
    };
    for (const Case& c : {Case{0, 0}, Case{128, 128}, Case{255, 255}, Case{300, 255}, Case{-5, 0}, Case{77, 77}}) {
        SendMessage(fader, SLM_SETPOS, static_cast<WPARAM>(static_cast<short>(c.set)), 0);
        EXPECT_EQ(Pos(fader), c.get) << c.set;
    }
    EXPECT_EQ(HIWORD(SendMessage(fader, SLM_GETPOS, 0, 0)), 0);
    Pump();
    EXPECT_EQ(Changes(fader), 0u) << "a program's own change is no user's";
    EXPECT_EQ(SendMessage(fader, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    // The scale message is taken (and bounded) without changing the position.
    SendMessage(fader, SLM_SETSCALE, 7, 0);
    SendMessage(fader, SLM_SETSCALE, 1000, 0);
    EXPECT_EQ(Pos(fader), 77);
}

TEST_F(SliderTest, KeysMoveItAndEachChangeIsNotified) {
    const HWND fader = Fader();
    const HWND balance = Balance();
    const int line = LineStep(GeometryOf(fader));
    const int balanceLine = LineStep(GeometryOf(balance));
    struct Case {
        const char* what;
        HWND slider;
        int start;
        UINT key;
        int expected;
    };
    const Case cases[] = {
        {"up raises a fader", fader, 100, VK_UP, 100 + line},
        {"right raises it too", fader, 100, VK_RIGHT, 100 + line},
        {"down lowers it", fader, 100, VK_DOWN, 100 - line},
        {"page up", fader, 100, VK_PRIOR, 132},
        {"page down", fader, 100, VK_NEXT, 68},
        {"home is the top of a fader", fader, 100, VK_HOME, 255},
        {"end is its bottom", fader, 100, VK_END, 0},
        {"up stops at the top", fader, 254, VK_UP, 255},
        {"page down stops at the bottom", fader, 10, VK_NEXT, 0},
        {"right moves a balance to the right", balance, 128, VK_RIGHT, 128 + balanceLine},
        {"left to the left", balance, 128, VK_LEFT, 128 - balanceLine},
        {"home is the left end", balance, 128, VK_HOME, 0},
        {"end is the right end", balance, 128, VK_END, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(c.slider);
        SendMessage(c.slider, SLM_SETPOS, static_cast<WPARAM>(c.start), 0);
        Notifications().clear();
        Key(c.key);
        EXPECT_EQ(Pos(c.slider), c.expected);
        EXPECT_EQ(Changes(c.slider), 1u);
    }
    // A key that changes nothing says nothing.
    SetFocus(fader);
    SendMessage(fader, SLM_SETPOS, 255, 0);
    Notifications().clear();
    Key(VK_HOME);
    Key(VK_UP);
    EXPECT_EQ(Changes(fader), 0u);
}

TEST_F(SliderTest, TheKnobFollowsTheDragWithoutJumping) {
    const HWND fader = Fader();
    SendMessage(fader, SLM_SETPOS, 128, 0);
    const RECT knob = Knob(fader);
    // Taken near its lower edge, and not moved: nothing changes.
    const POINT grab{Centre(knob).x, knob.bottom - 2};
    Press(fader, grab);
    EXPECT_EQ(GetCapture(), fader);
    EXPECT_EQ(GetFocus(), fader);
    MoveTo(fader, grab);
    EXPECT_EQ(Pos(fader), 128);
    // Up by ten pixels: the knob's edge moves ten pixels, whatever part was taken.
    MoveTo(fader, {grab.x, grab.y - 10});
    EXPECT_EQ(Knob(fader).top, knob.top - 10);
    const size_t during = Changes(fader);
    EXPECT_GE(during, 1u);
    // Far past the top: it stops at 255; sideways moves keep it there.
    MoveTo(fader, {grab.x + 40, grab.y - 200});
    EXPECT_EQ(Pos(fader), 255);
    Release(fader, {grab.x + 40, grab.y - 200});
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(Changes(fader), during + 1) << "the move to the top";
    MoveTo(fader, {grab.x, grab.y + 30});
    EXPECT_EQ(Pos(fader), 255) << "no drag after the release";
}

TEST_F(SliderTest, WithoutTrackNotifyADragIsToldOnceAtTheEnd) {
    const HWND fader = Fader(0);
    SendMessage(fader, SLM_SETPOS, 200, 0);
    const POINT grab = Centre(Knob(fader));
    Press(fader, grab);
    MoveTo(fader, {grab.x, grab.y + 5});
    MoveTo(fader, {grab.x, grab.y + 15});
    EXPECT_EQ(Changes(fader), 0u);
    Release(fader, {grab.x, grab.y + 15});
    EXPECT_EQ(Changes(fader), 1u);
    EXPECT_LT(Pos(fader), 200);
    // A drag that ends where it began says nothing.
    Notifications().clear();
    const POINT again = Centre(Knob(fader));
    Press(fader, again);
    MoveTo(fader, {again.x, again.y - 8});
    MoveTo(fader, again);
    Release(fader, again);
    EXPECT_EQ(Changes(fader), 0u);
}

TEST_F(SliderTest, APressOnTheTrackPagesTowardThePointerAndStopsThere) {
    const HWND fader = Fader();
    SendMessage(fader, SLM_SETPOS, 0, 0);
    // Near the top of the track: one page at once, more while held.
    const POINT target{31, 20};
    Press(fader, target);
    EXPECT_EQ(Pos(fader), 32);
    EXPECT_EQ(Changes(fader), 1u);
    for (int tick = 0; tick < 20; ++tick) SendMessage(fader, WM_TIMER, kPageTimer, 0);
    // It has reached the pointer and gone no further.
    const RECT knob = Knob(fader);
    EXPECT_LE(knob.top, target.y);
    EXPECT_GE(knob.bottom, target.y);
    const int reached = Pos(fader);
    SendMessage(fader, WM_TIMER, kPageTimer, 0);
    EXPECT_EQ(Pos(fader), reached);
    Release(fader, target);
    // A press below the knob pages down; the balance pages toward the pointer as well.
    Press(fader, {31, 54});
    EXPECT_EQ(Pos(fader), reached - 32);
    Release(fader, {31, 54});
    const HWND balance = Balance();
    SendMessage(balance, SLM_SETPOS, 128, 0);
    Press(balance, {58, 9});
    EXPECT_EQ(Pos(balance), 160);
    Release(balance, {58, 9});
    Press(balance, {2, 9});
    EXPECT_EQ(Pos(balance), 128);
    Release(balance, {2, 9});
}

TEST_F(SliderTest, PaintShowsTheKnobWhereThePositionIs) {
    const HWND fader = Fader();
    SendMessage(fader, SLM_SETSCALE, 7, 0);
    for (int position : {255, 128, 0}) {
        SCOPED_TRACE(position);
        SendMessage(fader, SLM_SETPOS, static_cast<WPARAM>(position), 0);
        UpdateWindow(fader);
        const RECT knob = Knob(fader);
        const HDC dc = GetDC(fader);
        // The face of the knob, its black middle line, the black slot beside it, and the
        // parent's grey around.
        EXPECT_EQ(GetPixel(dc, knob.left + 3, knob.top + 2), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(GetPixel(dc, Centre(knob).x, (knob.top + knob.bottom) / 2 - 1), RGB(0, 0, 0));
        const RECT groove = GrooveRect(GeometryOf(fader));
        const int away = position > 128 ? 50 : 5;
        EXPECT_EQ(GetPixel(dc, (groove.left + groove.right) / 2, away), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 1, away), RGB(192, 192, 192));
        ReleaseDC(fader, dc);
    }
    ZqSaveWindowAsPng(parent_, "zqwidg_slider_paint.png");
}

}  // namespace
}  // namespace zq::widg::test
