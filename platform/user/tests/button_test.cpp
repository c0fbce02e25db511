// Buttons: pressing by mouse and by Space, check states and their cycles, radio groups,
// the owner-drawn sequence, the BM_ messages, dialog codes, and what each kind draws.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "button_static_fixture.h"
#include "user/draw3d.h"

namespace zq::user::test {
namespace {

using Codes = std::vector<WORD>;

class Buttons : public ControlsFixture {
protected:
    HWND Button(DWORD style, const char* text = "Button", RECT r = {20, 20, 120, 44}, int id = 100) {
        return Control("BUTTON", text, style, r, id);
    }
    static bool Pushed(HWND b) { return (SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004) != 0; }
    static UINT Check(HWND b) { return static_cast<UINT>(SendMessage(b, BM_GETCHECK, 0, 0)); }
    // A click at a client point, far enough in time from the last one not to make a double click.
    static void Click(HWND b, int x = 10, int y = 10) {
        Advance(1000);
        InjectClick(OnScreen(b, x, y));
        PumpMessages();
    }
    // The parent answers WM_CTLCOLOR with a brush of this colour and sets this text colour.
    void ParentColours(COLORREF background, COLORREF text) {
        brush_ = CreateSolidBrush(background);
        CurrentHandler() = [this, text](HWND h, UINT m, WPARAM wParam, LPARAM, LRESULT& result) {
            if (h != parent || m != WM_CTLCOLOR) return false;
            SetTextColor(HDC(wParam), text);
            result = static_cast<uint16_t>(brush_);
            return true;
        };
    }
    void TearDown() override {
        ControlsFixture::TearDown();
        if (brush_) DeleteObject(brush_);
    }
    HBRUSH brush_;
};

struct Kind {
    const char* name;
    DWORD style;
    UINT checkAfterClick;
};
const Kind kClickable[] = {
    {"push button", BS_PUSHBUTTON, 0},     {"default push button", BS_DEFPUSHBUTTON, 0},
    {"check box", BS_CHECKBOX, 0},         {"automatic check box", BS_AUTOCHECKBOX, 1},
    {"three-state box", BS_3STATE, 0},     {"automatic three-state box", BS_AUTO3STATE, 1},
    {"radio button", BS_RADIOBUTTON, 0},   {"automatic radio button", BS_AUTORADIOBUTTON, 1},
    {"owner-drawn button", BS_OWNERDRAW, 0},
};

TEST_F(Buttons, APressShowsPushedWhileInsideAndOnlyAReleaseInsideClicks) {
    for (const Kind& k : kClickable) {
        SCOPED_TRACE(k.name);
        const HWND b = Button(k.style);
        const POINT inside = OnScreen(b, 10, 10), outside = OnScreen(b, -10, 10);
        Log().clear();
        Advance(1000);
        InjectMouseButton(MouseButton::Left, true, inside);
        PumpMessages();
        EXPECT_TRUE(Pushed(b));
        EXPECT_EQ(GetFocus(), b);
        EXPECT_EQ(GetCapture(), b);
        InjectMouseMove(outside);
        PumpMessages();
        EXPECT_FALSE(Pushed(b));
        InjectMouseMove(inside);
        PumpMessages();
        EXPECT_TRUE(Pushed(b));
        InjectMouseMove(outside);
        InjectMouseButton(MouseButton::Left, false, outside);
        PumpMessages();
        EXPECT_FALSE(Pushed(b));
        EXPECT_EQ(GetCapture(), HWND());
        EXPECT_EQ(Notifications(b), Codes{});
        EXPECT_EQ(Check(b), 0u);

        Click(b);
        EXPECT_EQ(Notifications(b), Codes{BN_CLICKED});
        EXPECT_EQ(Check(b), k.checkAfterClick);
        EXPECT_FALSE(Pushed(b));
        EXPECT_EQ(GetCapture(), HWND());
        DestroyWindow(b);
    }
}

TEST_F(Buttons, SpaceDownPushesAndSpaceUpClicks) {
    for (const Kind& k : kClickable) {
        SCOPED_TRACE(k.name);
        const HWND b = Button(k.style);
        SetFocus(b);
        PumpMessages();
        Log().clear();
        InjectKey(VK_SPACE, true);
        InjectKey(VK_SPACE, true);  // the key repeating changes nothing
        PumpMessages();
        EXPECT_TRUE(Pushed(b));
        EXPECT_EQ(Notifications(b), Codes{});
        InjectKey(VK_SPACE, false);
        PumpMessages();
        EXPECT_FALSE(Pushed(b));
        EXPECT_EQ(Notifications(b), Codes{BN_CLICKED});
        EXPECT_EQ(Check(b), k.checkAfterClick);
        DestroyWindow(b);
    }
}

TEST_F(Buttons, AnInterruptedPressReleasesWithoutAClick) {
    const HWND b = Button(BS_AUTOCHECKBOX), other = Button(BS_PUSHBUTTON, "Other", {20, 60, 120, 84}, 101);
    SetFocus(b);
    // Released by the program while Space is held.
    InjectKey(VK_SPACE, true);
    PumpMessages();
    SendMessage(b, BM_SETSTATE, 0, 0);
    InjectKey(VK_SPACE, false);
    PumpMessages();
    // The focus lost while Space is held, then while the mouse button is.
    InjectKey(VK_SPACE, true);
    PumpMessages();
    ASSERT_TRUE(Pushed(b));
    SetFocus(other);
    EXPECT_FALSE(Pushed(b));
    InjectKey(VK_SPACE, false);
    PumpMessages();

    InjectMouseButton(MouseButton::Left, true, OnScreen(b, 10, 10));
    PumpMessages();
    ASSERT_EQ(GetCapture(), b);
    SetFocus(other);
    EXPECT_FALSE(Pushed(b));
    EXPECT_EQ(GetCapture(), HWND());
    InjectMouseButton(MouseButton::Left, false, OnScreen(b, 10, 10));
    PumpMessages();
    EXPECT_EQ(Notifications(b), Codes{});
    EXPECT_EQ(Notifications(other), Codes{});
    EXPECT_EQ(Check(b), 0u);
}

TEST_F(Buttons, AutomaticBoxesToggleAndCycleThePlainOnesOnlyNotify) {
    const struct {
        const char* name;
        DWORD style;
        std::vector<UINT> checks;  // after each click
    } cases[] = {
        {"automatic check box", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"automatic three-state box", BS_AUTO3STATE, {1, 2, 0, 1}},
        {"check box", BS_CHECKBOX, {0, 0}},
        {"three-state box", BS_3STATE, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND b = Button(c.style);
        Log().clear();
        for (UINT expected : c.checks) {
            Click(b);
            EXPECT_EQ(Check(b), expected);
        }
        EXPECT_EQ(Notifications(b), Codes(c.checks.size(), BN_CLICKED));
        DestroyWindow(b);
    }
}

TEST_F(Buttons, ADoubleClickNotifiesRadioAndOwnerDrawnButtonsAndIsAClickToTheOthers) {
    const struct {
        const char* name;
        DWORD style;
        Codes codes;
        UINT check;
    } cases[] = {
        {"push button", BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}, 0},
        {"automatic check box", BS_AUTOCHECKBOX, {BN_CLICKED, BN_CLICKED}, 0},
        {"automatic radio button", BS_AUTORADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}, 1},
        {"radio button", BS_RADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}, 0},
        {"owner-drawn button", BS_OWNERDRAW, {BN_CLICKED, BN_DOUBLECLICKED}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND b = Button(c.style);
        Log().clear();
        Advance(1000);
        InjectClick(OnScreen(b, 10, 10));
        InjectClick(OnScreen(b, 10, 10));
        PumpMessages();
        EXPECT_EQ(Notifications(b), c.codes);
        EXPECT_EQ(Check(b), c.check);
        EXPECT_FALSE(Pushed(b));
        DestroyWindow(b);
    }
}

class RadioGroups : public Buttons {
protected:
    // Made in tab order: each control goes below those made before it, as in a dialog.
    HWND Radio(const char* text, DWORD style, int y, int id) {
        const HWND h = Button(style, text, {20, y, 160, y + 20}, id);
        SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return h;
    }
};

TEST_F(RadioGroups, AnAutomaticRadioButtonClearsTheOtherRadioButtonsOfItsGroupOnly) {
    const HWND a = Radio("A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 1), b = Radio("B", BS_AUTORADIOBUTTON, 30, 2),
               c = Radio("C", BS_RADIOBUTTON, 50, 3), box = Radio("Box", BS_AUTOCHECKBOX, 70, 4);
    const HWND d = Radio("D", BS_AUTORADIOBUTTON | WS_GROUP, 100, 5), e = Radio("E", BS_AUTORADIOBUTTON, 120, 6);
    for (HWND h : {c, box, d}) SendMessage(h, BM_SETCHECK, 1, 0);
    auto checks = [&] {
        std::vector<UINT> out;
        for (HWND h : {a, b, c, box, d, e}) out.push_back(Check(h));
        return out;
    };
    Log().clear();
    Click(b);
    EXPECT_EQ(checks(), (std::vector<UINT>{0, 1, 0, 1, 1, 0}));  // the check box is no radio button
    EXPECT_EQ(Notifications(b), Codes{BN_CLICKED});
    EXPECT_EQ(Notifications(c), Codes{});
    Click(a);
    EXPECT_EQ(checks(), (std::vector<UINT>{1, 0, 0, 1, 1, 0}));
    Click(e);
    EXPECT_EQ(checks(), (std::vector<UINT>{1, 0, 0, 1, 0, 1}));
    // A plain radio button is left to its parent to check.
    Click(c);
    EXPECT_EQ(checks(), (std::vector<UINT>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(Notifications(c), Codes{BN_CLICKED});
}

TEST_F(RadioGroups, AnAutomaticRadioButtonGivenTheFocusByTheKeyboardSelectsItself) {
    const HWND a = Radio("A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 1), b = Radio("B", BS_AUTORADIOBUTTON, 30, 2);
    const HWND plain = Radio("C", BS_RADIOBUTTON | WS_GROUP, 60, 3);
    SendMessage(a, BM_SETCHECK, 1, 0);
    Log().clear();
    SetFocus(b);
    EXPECT_EQ(Check(b), 1u);
    EXPECT_EQ(Check(a), 0u);
    EXPECT_EQ(Notifications(b), Codes{BN_CLICKED});
    SetFocus(a);
    EXPECT_EQ(Check(a), 1u);
    EXPECT_EQ(Check(b), 0u);
    // A checked one, and a plain radio button, stay as they are.
    SetFocus(plain);
    SetFocus(a);
    EXPECT_EQ(Check(plain), 0u);
    EXPECT_EQ(Notifications(a), Codes{BN_CLICKED});
    EXPECT_EQ(Notifications(plain), Codes{});
}

TEST_F(Buttons, AnOwnerDrawnButtonIsToldWhatChangedAndItsStateAtEachStep) {
    std::vector<DRAWITEMSTRUCT> items;
    std::vector<size_t> at;  // where in the log each came
    CurrentHandler() = [&](HWND h, UINT m, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (h != parent || m != WM_DRAWITEM) return false;
        items.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        at.push_back(Log().size() - 1);
        EXPECT_EQ(wParam, 7);
        result = TRUE;
        return true;
    };
    const HWND b = Button(BS_OWNERDRAW, "Owner", {20, 20, 120, 44}, 7);
    const HWND other = Button(BS_PUSHBUTTON, "Other", {20, 60, 120, 84}, 8);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(items[0].CtlID, 7u);
    EXPECT_EQ(items[0].hwndItem, b);
    EXPECT_TRUE(items[0].hDC);
    EXPECT_EQ(items[0].rcItem.right, 100);
    EXPECT_EQ(items[0].rcItem.bottom, 24);
    EXPECT_EQ(items[0].rcItem.left | items[0].rcItem.top, 0);

    using Steps = std::vector<std::pair<UINT, UINT>>;  // (itemAction, itemState)
    auto take = [&] {
        Steps out;
        for (const DRAWITEMSTRUCT& i : items) out.push_back({i.itemAction, i.itemState});
        items.clear();
        return out;
    };
    EXPECT_EQ(take(), (Steps{{ODA_DRAWENTIRE, 0}}));
    const POINT inside = OnScreen(b, 10, 10), outside = OnScreen(b, -10, 10);
    InjectMouseButton(MouseButton::Left, true, inside);
    PumpMessages();
    EXPECT_EQ(take(), (Steps{{ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
    InjectMouseMove(outside);
    PumpMessages();
    EXPECT_EQ(take(), (Steps{{ODA_SELECT, ODS_FOCUS}}));
    InjectMouseMove(inside);
    PumpMessages();
    EXPECT_EQ(take(), (Steps{{ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
    Log().clear();
    at.clear();
    InjectMouseButton(MouseButton::Left, false, inside);
    PumpMessages();
    ASSERT_EQ(take(), (Steps{{ODA_SELECT, ODS_FOCUS}}));
    // Drawn released before the parent hears of the click.
    ASSERT_EQ(Notifications(b), Codes{BN_CLICKED});
    EXPECT_LT(static_cast<int>(at[0]), IndexOf(parent, WM_COMMAND));

    // The Space bar presses it as the mouse does.
    Log().clear();
    at.clear();
    InjectKey(VK_SPACE, true);
    PumpMessages();
    EXPECT_EQ(take(), (Steps{{ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
    InjectKey(VK_SPACE, false);
    PumpMessages();
    ASSERT_EQ(take(), (Steps{{ODA_SELECT, ODS_FOCUS}}));
    ASSERT_EQ(Notifications(b), Codes{BN_CLICKED});
    EXPECT_LT(static_cast<int>(at[0]), IndexOf(parent, WM_COMMAND));
    // Losing the focus while held: released first, then the focus goes.
    InjectKey(VK_SPACE, true);
    PumpMessages();
    take();
    SetFocus(other);
    EXPECT_EQ(take(), (Steps{{ODA_SELECT, ODS_FOCUS}, {ODA_FOCUS, 0}}));
    InjectKey(VK_SPACE, false);
    PumpMessages();
    EXPECT_EQ(take(), Steps{});
    // A repaint while focused says so.
    SetFocus(b);
    EXPECT_EQ(take(), (Steps{{ODA_FOCUS, ODS_FOCUS}}));
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    EXPECT_EQ(take(), (Steps{{ODA_DRAWENTIRE, ODS_FOCUS}}));
    SetFocus(other);
    EXPECT_EQ(take(), (Steps{{ODA_FOCUS, 0}}));
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    EXPECT_EQ(take(), (Steps{{ODA_DRAWENTIRE, 0}}));
    EnableWindow(b, FALSE);
    PumpMessages();
    EXPECT_EQ(take(), (Steps{{ODA_DRAWENTIRE, ODS_DISABLED}}));
    SendMessage(b, BM_SETSTATE, 1, 0);
    EXPECT_EQ(take(), (Steps{{ODA_SELECT, ODS_SELECTED | ODS_DISABLED}}));
}

TEST_F(Buttons, SetCheckKeepsToTheStatesEachKindHasAndRepaintsOnlyOnAChange) {
    const struct {
        const char* name;
        DWORD style;
        WPARAM set;
        UINT got;
    } cases[] = {
        {"push button: no check state", BS_PUSHBUTTON, 1, 0},
        {"check box", BS_CHECKBOX, 1, 1},
        {"check box given 2: checked", BS_AUTOCHECKBOX, 2, 1},
        {"three-state box", BS_3STATE, 2, 2},
        {"automatic three-state box", BS_AUTO3STATE, 1, 1},
        {"radio button given 2: checked", BS_RADIOBUTTON, 2, 1},
        {"group box: no check state", BS_GROUPBOX, 1, 0},
        {"owner-drawn: no check state", BS_OWNERDRAW, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND b = Button(c.style);
        EXPECT_EQ(SendMessage(b, BM_SETCHECK, c.set, 0), 0);
        EXPECT_EQ(Check(b), c.got);
        EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0003, static_cast<LRESULT>(c.got));
        DestroyWindow(b);
    }

    const HWND box = Button(BS_AUTO3STATE);
    auto paintsFor = [&](WPARAM check) {
        Log().clear();
        SendMessage(box, BM_SETCHECK, check, 0);
        return MessagesTo(parent, WM_CTLCOLOR);
    };
    EXPECT_EQ(paintsFor(1), 1);
    EXPECT_EQ(paintsFor(1), 0);
    EXPECT_EQ(paintsFor(2), 1);
    EXPECT_EQ(paintsFor(0), 1);
    EXPECT_EQ(paintsFor(0), 0);
}

TEST_F(Buttons, GetStateReportsCheckPushedAndFocusAndSetStatePushesTheFace) {
    const HWND box = Button(BS_3STATE, "Box", {20, 60, 120, 84}, 101);
    SendMessage(box, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0x0002);
    SetFocus(box);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0x000A);
    SendMessage(box, BM_SETSTATE, 1, 0);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0x000E);
    SendMessage(box, BM_SETSTATE, 0, 0);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0x000A);

    // A push button's face: white on its top-left edge when up, grey when pushed in.
    const HWND push = Button(BS_PUSHBUTTON);
    EXPECT_EQ(ClientPixel(push, 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    SendMessage(push, BM_SETSTATE, 1, 0);
    EXPECT_EQ(SendMessage(push, BM_GETSTATE, 0, 0), 0x0004);
    EXPECT_EQ(ClientPixel(push, 1, 10), GetSysColor(COLOR_BTNSHADOW));
    SendMessage(push, BM_SETSTATE, 0, 0);
    EXPECT_EQ(ClientPixel(push, 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(Buttons, APushButtonsFaceIsOutlinedLitFromTheTopLeftAndPressedIn) {
    // Pixels of a 100 x 24 button: (x, y, system colour; -1 for the parent's brush).
    struct Spot {
        int x, y, colour;
    };
    const int black = COLOR_WINDOWFRAME, white = COLOR_BTNHIGHLIGHT, shadow = COLOR_BTNSHADOW, face = COLOR_BTNFACE;
    const struct {
        const char* name;
        DWORD style;
        bool pressed;
        std::vector<Spot> spots;
    } cases[] = {
        {"up",
         BS_PUSHBUTTON,
         false,
         {{0, 0, -1}, {99, 23, -1}, {1, 0, black}, {0, 12, black}, {99, 12, black}, {50, 23, black},
          {1, 12, white}, {50, 1, white}, {2, 12, face}, {98, 12, shadow}, {97, 12, shadow}, {96, 12, face},
          {50, 22, shadow}, {50, 21, shadow}, {50, 20, face}, {98, 1, shadow}, {97, 1, white}}},
        {"default, up",
         BS_DEFPUSHBUTTON,
         false,
         {{0, 0, -1}, {1, 1, black}, {0, 12, black}, {1, 12, black}, {50, 1, black}, {98, 12, black},
          {2, 12, white}, {50, 2, white}, {97, 12, shadow}, {96, 12, shadow}, {95, 12, face}, {50, 21, shadow}}},
        {"pressed",
         BS_PUSHBUTTON,
         true,
         {{0, 0, -1}, {0, 12, black}, {1, 12, shadow}, {50, 1, shadow}, {2, 12, face}, {50, 2, face},
          {98, 12, face}, {50, 22, face}}},
        {"default, pressed",
         BS_DEFPUSHBUTTON,
         true,
         {{1, 12, black}, {2, 12, shadow}, {50, 2, shadow}, {97, 12, face}, {50, 21, face}}},
    };
    const COLORREF parentBrush = RGB(0, 128, 128);
    ParentColours(parentBrush, RGB(0, 0, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND b = Button(c.style, "");
        SendMessage(b, BM_SETSTATE, c.pressed, 0);
        for (const Spot& spot : c.spots)
            EXPECT_EQ(ClientPixel(b, spot.x, spot.y), spot.colour < 0 ? parentBrush : GetSysColor(spot.colour))
                << spot.x << "," << spot.y;
        DestroyWindow(b);
    }
}

TEST_F(Buttons, PressingMovesTheCaptionByExactlyOnePixelDownAndRight) {
    // Two widths, so that the room beside the caption is odd once and even once.
    for (int width : {100, 101}) {
        SCOPED_TRACE(width);
        const HWND b = Button(BS_PUSHBUTTON, "Play", {20, 20, 20 + width, 44});
        const RECT inside{3, 3, width - 3, 21};
        const RECT up = InkBox(b, GetSysColor(COLOR_BTNFACE), &inside);
        SendMessage(b, BM_SETSTATE, 1, 0);
        const RECT down = InkBox(b, GetSysColor(COLOR_BTNFACE), &inside);
        ASSERT_LT(up.left, up.right);
        EXPECT_EQ(down.left - up.left, 1);
        EXPECT_EQ(down.top - up.top, 1);
        EXPECT_EQ(down.right - down.left, up.right - up.left);
        EXPECT_EQ(down.bottom - down.top, up.bottom - up.top);
        DestroyWindow(b);
    }
}

TEST_F(Buttons, SetStyleMakesAndUnmakesTheDefaultButton) {
    const HWND b = Button(BS_PUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(ClientPixel(b, 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // The default button's outline is two pixels thick.
    EXPECT_EQ(ClientPixel(b, 1, 10), GetSysColor(COLOR_WINDOWFRAME));
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(ClientPixel(b, 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The word parameter is the whole button style; without a redraw the face waits.
    SendMessage(b, BM_SETSTYLE, BS_AUTOCHECKBOX | BS_LEFTTEXT, FALSE);
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0xFFFF, BS_AUTOCHECKBOX | BS_LEFTTEXT);
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(ClientPixel(b, 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    Click(b);
    EXPECT_EQ(Check(b), 1u);
}

TEST_F(Buttons, DialogCodesTellTheDialogManagerWhatEachKindIs) {
    const struct {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
        {BS_AUTOCHECKBOX | BS_LEFTTEXT, DLGC_BUTTON},
    };
    for (const auto& c : cases) {
        const HWND b = Button(c.style);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
}

TEST_F(Buttons, ABoxShowsItsCheckStateInsideTheSunkenSquare) {
    const HWND b = Button(BS_AUTO3STATE, "Box");
    // 13 x 13 at the left, centred: its white inside is 9 x 9 within the two-pixel border.
    const int top = (24 - 13) / 2;
    const RECT inside{2, top + 2, 11, top + 11};
    const COLORREF white = GetSysColor(COLOR_WINDOW), black = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), grey = GetSysColor(COLOR_BTNSHADOW);
    const int area = 9 * 9;
    EXPECT_EQ(ClientPixel(b, 0, top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(b, 12, top + 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(CountPixels(b, white, &inside), area);
    SendMessage(b, BM_SETCHECK, 1, 0);
    // The mark is a cross from corner to corner of the inside.
    const int mark = CountPixels(b, black, &inside);
    EXPECT_EQ(mark, 2 * 9 - 1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(ClientPixel(b, inside.left + i, inside.top + i), black) << i;
        EXPECT_EQ(ClientPixel(b, inside.right - 1 - i, inside.top + i), black) << i;
    }
    EXPECT_EQ(CountPixels(b, white, &inside), area - mark);
    SendMessage(b, BM_SETCHECK, 2, 0);
    EXPECT_EQ(CountPixels(b, grey, &inside), mark);
    EXPECT_EQ(CountPixels(b, face, &inside), area - mark);
    // Held down, the inside greys.
    SendMessage(b, BM_SETCHECK, 0, 0);
    SendMessage(b, BM_SETSTATE, 1, 0);
    EXPECT_EQ(CountPixels(b, face, &inside), area);
}

TEST_F(Buttons, ARadioButtonShowsADotWhenCheckedAndLeftTextPutsTheBoxOnTheRight) {
    const HWND radio = Button(BS_RADIOBUTTON, "Radio");
    const int top = (24 - 12) / 2;
    const RECT dot{4, top + 4, 8, top + 8};
    EXPECT_EQ(CountPixels(radio, GetSysColor(COLOR_WINDOW), &dot), 16);
    SendMessage(radio, BM_SETCHECK, 1, 0);
    EXPECT_EQ(CountPixels(radio, GetSysColor(COLOR_WINDOWTEXT), &dot), 12);  // round: its corners cut
    // The ring is round too: the square's corners show the background.
    EXPECT_EQ(ClientPixel(radio, 0, top), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ClientPixel(radio, 4, top), GetSysColor(COLOR_BTNSHADOW));

    const HWND left = Button(BS_AUTOCHECKBOX | BS_LEFTTEXT, "Left", {20, 60, 120, 84}, 101);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const RECT textSide{0, 0, 100 - 13 - 4, 24}, boxSide{100 - 13, 0, 100, 24};
    const RECT ink = InkBox(left, white, &textSide);
    EXPECT_LT(ink.left, 3);  // the text starts at the left edge
    EXPECT_EQ(ClientPixel(left, 100 - 13, (24 - 13) / 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(left, 0, (24 - 13) / 2), white);
    EXPECT_GT(CountPixels(left, GetSysColor(COLOR_BTNSHADOW), &boxSide), 20);
}

TEST_F(Buttons, APushButtonCentresItsCaptionUnderlinesItsMnemonicAndGreysWhenDisabled) {
    const HWND plain = Button(BS_PUSHBUTTON, "Hello", {20, 20, 120, 44}, 101);
    const HWND marked = Button(BS_PUSHBUTTON, "&Hello", {20, 60, 120, 84}, 102);
    const RECT face{3, 3, 97, 21};  // inside the outline and the bevel
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    const RECT a = InkBox(plain, background, &face), b = InkBox(marked, background, &face);
    // Glyphs' side bearings and the line's leading leave the ink a little off the centre.
    EXPECT_LE(std::abs((a.left - face.left) - (face.right - a.right)), 3);
    EXPECT_LE(std::abs((a.top - face.top) - (face.bottom - a.bottom)), 4);
    // No '&' shown; the underline spans the H's whole advance, below it.
    EXPECT_LE(std::abs(b.left - a.left), 1);
    EXPECT_LE(std::abs(b.right - a.right), 1);
    EXPECT_GT(b.bottom, a.bottom);

    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(CountPixels(plain, text, &face), 20);
    EnableWindow(plain, FALSE);
    PumpMessages();
    EXPECT_EQ(CountPixels(plain, text, &face), 0);
    EXPECT_GT(CountPixels(plain, GetSysColor(COLOR_BTNSHADOW), &face), 20);
    EXPECT_GT(CountPixels(plain, GetSysColor(COLOR_BTNHIGHLIGHT), &face), 20);
}

TEST_F(Buttons, DisabledBoxesAndGroupBoxesGreyTheirCaptions) {
    for (DWORD style : {BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_GROUPBOX}) {
        SCOPED_TRACE(style);
        const HWND b = Button(style, "Greyed caption", {20, 20, 180, 44});
        const RECT text{20, 0, 160, 24};  // right of a box; the group box's caption row
        const COLORREF black = GetSysColor(COLOR_WINDOWTEXT), grey = GetSysColor(COLOR_GRAYTEXT);
        const int ink = CountPixels(b, black, &text);
        EXPECT_GT(ink, 20);
        EnableWindow(b, FALSE);
        PumpMessages();
        EXPECT_EQ(CountPixels(b, black, &text), 0);
        EXPECT_GE(CountPixels(b, grey, &text), ink);
        DestroyWindow(b);
    }
}

TEST_F(Buttons, TheFocusRectangleSurroundsTheCaptionAndGoesWithTheFocus) {
    const struct {
        const char* name;
        DWORD style;
        COLORREF background;
    } cases[] = {
        {"push button", BS_PUSHBUTTON, GetSysColor(COLOR_BTNFACE)},
        {"check box", BS_CHECKBOX, GetSysColor(COLOR_WINDOW)},
        {"radio button", BS_RADIOBUTTON, GetSysColor(COLOR_WINDOW)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND b = Button(c.style, "Caption", {20, 20, 140, 46});
        auto snapshot = [&] {
            std::vector<COLORREF> pixels;
            for (int y = 0; y < 26; ++y)
                for (int x = 0; x < 120; ++x) pixels.push_back(ClientPixel(b, x, y));
            return pixels;
        };
        const std::vector<COLORREF> before = snapshot();
        const RECT textSide{17, 0, 120, 26}, face{3, 3, 117, 23};  // right of a box; inside the bevel
        const RECT caption = InkBox(b, c.background, c.style == BS_PUSHBUTTON ? &face : &textSide);
        SetFocus(b);
        const std::vector<COLORREF> focused = snapshot();
        RECT changed{120, 26, 0, 0};
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 120; ++x)
                if (before[y * 120 + x] != focused[y * 120 + x]) {
                    changed = {std::min<int>(changed.left, x), std::min<int>(changed.top, y),
                               std::max<int>(changed.right, x + 1), std::max<int>(changed.bottom, y + 1)};
                }
        ASSERT_LT(changed.left, changed.right);
        EXPECT_LT(changed.left, caption.left);
        EXPECT_GT(changed.right, caption.right);
        EXPECT_LE(changed.top, caption.top);
        EXPECT_GE(changed.bottom, caption.bottom);
        EXPECT_LT(changed.right - changed.left, c.style == BS_PUSHBUTTON ? 110 : 100);
        SetFocus(parent);
        EXPECT_EQ(snapshot(), before);
        DestroyWindow(b);
    }
}

TEST_F(Buttons, EachKindButTheOwnerDrawnOneAsksTheParentForItsColours) {
    const COLORREF green = RGB(0, 160, 0), red = RGB(200, 0, 0);
    ParentColours(green, red);
    const struct {
        const char* name;
        DWORD style;
        bool asks;
        bool textInParentColour;  // push buttons keep their own face and caption colours
    } cases[] = {
        {"check box", BS_CHECKBOX, true, true},
        {"radio button", BS_RADIOBUTTON, true, true},
        {"group box", BS_GROUPBOX, true, true},
        {"push button", BS_PUSHBUTTON, true, false},
        {"owner-drawn button", BS_OWNERDRAW, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        const HWND b = Button(c.style, "Coloured", {20, 20, 160, 60});
        const auto asked = Received(parent, WM_CTLCOLOR);
        EXPECT_EQ(CountPixels(b, red) > 20, c.textInParentColour);
        if (!c.asks) {
            EXPECT_TRUE(asked.empty());
            DestroyWindow(b);
            continue;
        }
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(HDC(asked[0].wParam));
        EXPECT_EQ(asked[0].lParam, MAKELPARAM(static_cast<WORD>(b), CTLCOLOR_BTN));
        if (c.textInParentColour) {
            EXPECT_GT(CountPixels(b, green), 20);
        } else {
            // Only the corners the rounded outline leaves out show the parent's brush.
            EXPECT_EQ(CountPixels(b, green), 4);
            for (POINT corner : {POINT{0, 0}, POINT{139, 0}, POINT{0, 39}, POINT{139, 39}})
                EXPECT_EQ(ClientPixel(b, corner.x, corner.y), green) << corner.x << "," << corner.y;
        }
        DestroyWindow(b);
    }
}

TEST_F(Buttons, AGroupBoxFramesItsControlsLeavesThemVisibleAndLetsClicksThrough) {
    FillClient(parent, RGB(0, 0, 200));
    const HWND group = Button(BS_GROUPBOX, "Group", {10, 10, 210, 110});
    const HWND radio = Button(BS_AUTORADIOBUTTON, "Inside", {30, 40, 150, 60}, 101);
    SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FillClient(parent, RGB(0, 0, 200));
    InvalidateRect(group, nullptr, TRUE);
    UpdateWindow(group);

    HDC dc = GetDC(group);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(group, dc);
    const int line = tm.tmHeight / 2;
    EXPECT_EQ(ClientPixel(group, 3, line), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(group, 3, line + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ClientPixel(group, 0, 50), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(group, 1, 50), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ClientPixel(group, 199, 50), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ClientPixel(group, 198, 50), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(group, 100, 80), RGB(0, 0, 200));  // the inside is not painted over
    // The text sits on the top line, the line broken behind it.
    const RECT textRow{8, 0, 100, tm.tmHeight};
    EXPECT_GT(CountPixels(group, GetSysColor(COLOR_WINDOWTEXT), &textRow), 10);
    EXPECT_NE(ClientPixel(group, 10, line), GetSysColor(COLOR_BTNSHADOW));

    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    Click(radio);
    EXPECT_EQ(Check(radio), 1u);
    EXPECT_EQ(Notifications(radio), Codes{BN_CLICKED});
    EXPECT_NE(GetFocus(), group);
}

TEST_F(Buttons, AGroupBoxGivenANewCaptionOrFontLeavesNothingOfTheOld) {
    const HWND group = Button(BS_GROUPBOX, "A long group caption", {10, 10, 250, 110});
    const HWND inside = Button(BS_AUTOCHECKBOX, "Inside", {30, 50, 150, 70}, 101);
    const COLORREF background = ClientPixel(group, 100, 60);  // the parent's, through the box
    const RECT strip{0, 0, 240, 4};  // above the frame's top line
    ASSERT_LT(CountPixels(group, background, &strip), 240 * 4);
    SetWindowText(group, "B");
    RECT beyond{30, 0, 240, 4};  // right of the short caption
    EXPECT_EQ(CountPixels(group, background, &beyond), 210 * 4);
    EXPECT_GT(CountPixels(group, GetSysColor(COLOR_WINDOWTEXT), &strip), 0);
    EXPECT_EQ(ClientPixel(inside, 0, 0), GetSysColor(COLOR_WINDOW));  // the box inside it is back

    HDC dc = GetDC(group);
    TEXTMETRIC small{}, large{};
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(dc, &small);
    const HFONT big = CreateFont(36, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    SelectObject(dc, big);
    GetTextMetrics(dc, &large);
    ReleaseDC(group, dc);
    ASSERT_GT(large.tmHeight / 2, small.tmHeight / 2 + 2);
    SendMessage(group, WM_SETFONT, static_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(ClientPixel(group, 200, small.tmHeight / 2), background);
    EXPECT_EQ(ClientPixel(group, 200, large.tmHeight / 2), GetSysColor(COLOR_BTNSHADOW));
    DestroyWindow(group);
    DeleteObject(big);
}

TEST_F(Buttons, SetFontChangesTheCaptionAndGetFontReportsIt) {
    const HWND b = Button(BS_CHECKBOX, "Font", {20, 20, 200, 70});
    EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), 0);  // the system font
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    const RECT textSide{17, 0, 180, 50};
    const RECT small = InkBox(b, white, &textSide);
    const HFONT big = CreateFont(36, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    SendMessage(b, WM_SETFONT, static_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), static_cast<uint16_t>(big));
    const RECT large = InkBox(b, white, &textSide);
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top + 6);
    DestroyWindow(b);
    DeleteObject(big);
}

TEST_F(Buttons, AParentThatDestroysTheButtonMidwayLeavesNothingBehind) {
    const struct {
        const char* name;
        DWORD style;
        UINT message;
    } cases[] = {
        {"on BN_CLICKED", BS_AUTOCHECKBOX, WM_COMMAND},
        {"on the first WM_DRAWITEM of a press", BS_OWNERDRAW, WM_DRAWITEM},
        {"on WM_CTLCOLOR of a press", BS_AUTORADIOBUTTON, WM_CTLCOLOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND b = Button(c.style);
        CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (h == parent && m == c.message) DestroyWindow(b);
            return false;
        };
        Click(b);
        EXPECT_FALSE(IsWindow(b));
        EXPECT_EQ(GetCapture(), HWND());
        CurrentHandler() = nullptr;
    }
}

TEST_F(Buttons, AWindowWithEveryKindLooksLikeAThreeDimensionalDialog) {
    const char* grey = RecordingClass("ZQ:GreyFace", 0, HBRUSH(COLOR_BTNFACE + 1));
    parent = Top({60, 60, 440, 360}, WS_POPUP | WS_VISIBLE | WS_DLGFRAME, grey);
    CurrentHandler() = [this](HWND h, UINT m, WPARAM wParam, LPARAM, LRESULT& result) {
        if (h != parent || m != WM_CTLCOLOR) return false;
        SetTextColor(HDC(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
        result = static_cast<uint16_t>(SysColorBrush(COLOR_BTNFACE));
        return true;
    };
    Button(BS_GROUPBOX, "&Options", {10, 8, 180, 120}, 10);
    const HWND radio = Button(BS_AUTORADIOBUTTON | WS_GROUP, "&Left", {20, 30, 170, 50}, 11);
    Button(BS_AUTORADIOBUTTON, "&Right", {20, 52, 170, 72}, 12);
    const HWND disabledRadio = Button(BS_AUTORADIOBUTTON, "Centre", {20, 74, 170, 94}, 13);
    EnableWindow(disabledRadio, FALSE);
    SendMessage(radio, BM_SETCHECK, 1, 0);
    const HWND check = Button(BS_AUTOCHECKBOX | WS_GROUP, "&Wrap lines", {195, 16, 360, 36}, 14);
    SendMessage(check, BM_SETCHECK, 1, 0);
    Button(BS_AUTOCHECKBOX, "&Tabs", {195, 38, 360, 58}, 15);
    const HWND three = Button(BS_AUTO3STATE, "&Mixed", {195, 60, 360, 80}, 16);
    SendMessage(three, BM_SETCHECK, 2, 0);
    Button(BS_AUTOCHECKBOX | BS_LEFTTEXT, "Left text", {195, 82, 300, 102}, 17);
    Control("STATIC", "&Name:", SS_LEFT, {10, 132, 70, 150}, 20);
    Control("STATIC", "Centred text that wraps onto a second line", SS_CENTER, {80, 128, 250, 162}, 21);
    Control("STATIC", "Right", SS_RIGHT, {260, 132, 360, 150}, 22);
    Control("STATIC", MAKEINTRESOURCE(32516), SS_ICON, {10, 170, 0, 0}, 23);  // IDI_ASTERISK
    Control("STATIC", "", SS_BLACKFRAME, {60, 172, 110, 200}, 24);
    Control("STATIC", "", SS_GRAYRECT, {120, 172, 170, 200}, 25);
    Control("STATIC", "", SS_BLACKRECT, {180, 172, 230, 200}, 26);
    Control("STATIC", "", SS_WHITEFRAME, {240, 172, 290, 200}, 27);
    const HWND ok = Button(BS_DEFPUSHBUTTON, "OK", {70, 220, 150, 244}, IDOK);
    Button(BS_PUSHBUTTON, "&Cancel", {160, 220, 240, 244}, IDCANCEL);
    const HWND disabled = Button(BS_PUSHBUTTON, "&Help", {250, 220, 330, 244}, 30);
    EnableWindow(disabled, FALSE);
    SetFocus(ok);
    const HWND pushed = Button(BS_PUSHBUTTON, "Pushed", {70, 252, 150, 276}, 31);
    SendMessage(pushed, BM_SETSTATE, 1, 0);
    EXPECT_EQ(GetFocus(), ok);

    const std::string path = testing::TempDir() + "buttons_and_statics.png";
    ASSERT_TRUE(ZqSaveWindowAsPng(parent, path.c_str()));
    // Every control drew something besides the face colour; the grey rectangle is in the
    // desktop colour, which is the face's grey by default.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 25) continue;
        const RECT ink = InkBox(child, GetSysColor(COLOR_BTNFACE));
        EXPECT_LT(ink.left, ink.right) << "control " << GetDlgCtrlID(child);
    }
}

}  // namespace
}  // namespace zq::user::test
