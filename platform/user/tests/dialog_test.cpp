// Dialogs made of templates: layout in dialog units, fonts, creation failures, the
// WM_INITDIALOG focus rule, DefDlgProc's answers, the modal loop, a dialog-class main
// window, and the helpers that reach controls by ID.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "kernel/handles.h"
#include "testsupport/temp_root.h"

namespace zq::user::test {
namespace {

using Dialogs = DialogFixture;

// Dialog units to pixels, rounded half up (all values here are positive).
int Px(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

// The base units the rule gives a font: the average width of the 52 letters, rounded, and
// the cell height.
SIZE ExpectedUnits(HFONT font) {
    HDC dc = GetDC(HWND());
    HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
    SIZE letters{};
    GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    return {(letters.cx + 26) / 52, tm.tmHeight};
}

TEST_F(Dialogs, TemplatesAreLaidOutInTheBaseUnitsOfTheirFont) {
    struct Case {
        const char* name;
        bool font;
    };
    const HWND owner = Owner();
    for (const Case c : {Case{"DlgLayoutFont", true}, Case{"DlgLayoutSystem", false}}) {
        SCOPED_TRACE(c.name);
        Log().clear();
        const HWND dialog = Keep(CreateDialog(Instance(), c.name, owner, TestDialogProc));
        ASSERT_TRUE(dialog);
        const HFONT font(static_cast<WORD>(SendMessage(dialog, WM_GETFONT, 0, 0)));
        EXPECT_EQ(static_cast<bool>(font), c.font);
        if (c.font) {
            // 8 points at 96 dots per inch, the em asked for, bold, in the template's face.
            LOGFONT lf{};
            ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
            EXPECT_EQ(lf.lfHeight, -11);
            EXPECT_EQ(lf.lfWeight, FW_BOLD);
            EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
        }
        const SIZE u = ExpectedUnits(font);
        EXPECT_GE(u.cx, 4);
        EXPECT_LE(u.cx, 10);
        if (!c.font) {
            EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(u.cx, u.cy)));
        }

        // The template's rectangle is the client area, placed from the owner's client area.
        POINT origin{0, 0}, ownerOrigin{0, 0};
        ClientToScreen(dialog, &origin);
        ClientToScreen(owner, &ownerOrigin);
        EXPECT_EQ(origin.x - ownerOrigin.x, Px(9, u.cx, 4));
        EXPECT_EQ(origin.y - ownerOrigin.y, Px(5, u.cy, 8));
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, Px(161, u.cx, 4));
        EXPECT_EQ(client.bottom, Px(91, u.cy, 8));

        struct Item {
            int id, x, y, cx, cy;
        };
        for (const Item& i : {Item{101, 7, 6, 110, 13}, Item{102, 3, 25, 33, 17}, Item{103, 1, 70, 155, 9}}) {
            const RECT r = RectInParent(GetDlgItem(dialog, i.id));
            const RECT want{Px(i.x, u.cx, 4), Px(i.y, u.cy, 8), Px(i.x, u.cx, 4) + Px(i.cx, u.cx, 4),
                            Px(i.y, u.cy, 8) + Px(i.cy, u.cy, 8)};
            EXPECT_TRUE(EqualRect(&r, &want)) << "control " << i.id << ": " << r.left << "," << r.top << ","
                                              << r.right << "," << r.bottom;
        }
        RECT mapped{7, 6, 117, 19};
        MapDialogRect(dialog, &mapped);
        const RECT wantMapped{Px(7, u.cx, 4), Px(6, u.cy, 8), Px(117, u.cx, 4), Px(19, u.cy, 8)};
        EXPECT_TRUE(EqualRect(&mapped, &wantMapped));

        // The font goes to the dialog before its controls exist, then to each control.
        const HWND first = GetDlgItem(dialog, 101);
        int setFonts = 0, dialogSetFont = -1, firstControlMessage = -1;
        for (size_t k = 0; k < Log().size(); ++k) {
            const Recorded& r = Log()[k];
            if (r.message == WM_SETFONT) {
                ++setFonts;
                EXPECT_EQ(r.wParam, static_cast<WPARAM>(font));
                EXPECT_EQ(r.lParam, FALSE);
                if (r.hwnd == dialog && dialogSetFont < 0) dialogSetFont = static_cast<int>(k);
            }
            if (r.hwnd == first && firstControlMessage < 0) firstControlMessage = static_cast<int>(k);
        }
        EXPECT_EQ(setFonts, c.font ? 4 : 0);
        if (c.font) {
            EXPECT_LT(dialogSetFont, firstControlMessage);
        }
    }
}

TEST_F(Dialogs, TheClientAreaIsPlacedFromTheOwnersClientAreaOrTheScreenAndKeptOnIt) {
    const HWND owner = Owner({100, 80, 500, 400});
    POINT ownerClient{0, 0};
    ClientToScreen(owner, &ownerClient);
    const DWORD units = GetDialogBaseUnits();
    const int ux = LOWORD(units), uy = HIWORD(units);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    enum class Where { OwnerClient, Screen, RightBottomEdge, LeftTopEdge };
    struct Case {
        const char* what;
        bool owned;
        DWORD style;
        int x, y;
        Where where;
    };
    constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    const Case cases[] = {
        {"owned", true, kPopup, 20, 17, Where::OwnerClient},
        {"owned, DS_ABSALIGN", true, kPopup | DS_ABSALIGN, 20, 17, Where::Screen},
        {"without owner", false, kPopup, 20, 17, Where::Screen},
        {"a child in its parent", true, WS_CHILD, 20, 17, Where::OwnerClient},
        {"past the bottom right", true, kPopup, 4000, 4000, Where::RightBottomEdge},
        {"before the top left", false, kPopup, -50, -50, Where::LeftTopEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND dialog = Modeless(DialogTemplateWriter(c.style, c.x, c.y, 60, 30, "Placed"), c.owned ? owner : HWND());
        ASSERT_TRUE(dialog);
        POINT client{0, 0};
        ClientToScreen(dialog, &client);
        RECT window;
        GetWindowRect(dialog, &window);
        switch (c.where) {
        case Where::OwnerClient:
            EXPECT_EQ(client.x, ownerClient.x + Px(c.x, ux, 4));
            EXPECT_EQ(client.y, ownerClient.y + Px(c.y, uy, 8));
            break;
        case Where::Screen:
            EXPECT_EQ(client.x, Px(c.x, ux, 4));
            EXPECT_EQ(client.y, Px(c.y, uy, 8));
            break;
        case Where::RightBottomEdge:
            EXPECT_EQ(window.right, screenWidth);
            EXPECT_EQ(window.bottom, screenHeight);
            break;
        case Where::LeftTopEdge:
            EXPECT_EQ(window.left, 0);
            EXPECT_EQ(window.top, 0);
            break;
        }
        DestroyWindow(dialog);
    }
}

TEST_F(Dialogs, ATemplatesMenuIsTheMenuBarAboveItsClientArea) {
    const unsigned menus = kernel::CountHandles(kernel::HandleKind::Menu);
    const HWND dialog = CreateDialog(Instance(), "DlgWithMenu", HWND(), TestDialogProc);
    ASSERT_TRUE(dialog);
    const HMENU menu = GetMenu(dialog);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    const DWORD units = GetDialogBaseUnits();
    RECT client, window;
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    EXPECT_EQ(client.right, Px(120, LOWORD(units), 4));
    EXPECT_EQ(client.bottom, Px(40, HIWORD(units), 8));
    RECT framed = client;
    AdjustWindowRectEx(&framed, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)));
    EXPECT_EQ(window.bottom - window.top, framed.bottom - framed.top);
    DestroyWindow(dialog);
    EXPECT_EQ(kernel::CountHandles(kernel::HandleKind::Menu), menus);
}

TEST_F(Dialogs, TheTemplatesFontGoesWithTheDialogAFontTheProgramGaveItStays) {
    const HFONT own = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const HWND dialog = CreateDialog(Instance(), "DlgLayoutFont", HWND(), TestDialogProc);
    ASSERT_TRUE(dialog);
    const HFONT made(static_cast<WORD>(SendMessage(dialog, WM_GETFONT, 0, 0)));
    SendMessage(dialog, WM_SETFONT, static_cast<WPARAM>(own), FALSE);
    EXPECT_EQ(HFONT(static_cast<WORD>(SendMessage(dialog, WM_GETFONT, 0, 0))), own);
    DestroyWindow(dialog);
    LOGFONT lf{};
    EXPECT_EQ(GetObject(made, sizeof lf, &lf), 0);
    EXPECT_GT(GetObject(own, sizeof lf, &lf), 0);
    DeleteObject(own);
}

TEST_F(Dialogs, TheTabOrderAndGetWindowFollowTheTemplate) {
    const HWND dialog = Keep(CreateDialog(Instance(), "DlgLayoutFont", HWND(), TestDialogProc));
    ASSERT_TRUE(dialog);
    std::vector<int> order;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) order.push_back(GetDlgCtrlID(c));
    EXPECT_EQ(order, (std::vector<int>{101, 102, 103}));
}

TEST_F(Dialogs, ADialogThatCannotBeMadeLeavesNoWindowBehind) {
    const HWND owner = Owner();
    const unsigned before = kernel::CountHandles(kernel::HandleKind::Window);
    EXPECT_FALSE(CreateDialog(Instance(), "DlgBadControl", owner, TestDialogProc));
    EXPECT_EQ(DialogBox(Instance(), "DlgBadControl", owner, TestDialogProc), -1);
    EXPECT_EQ(DialogBox(Instance(), "NoSuchDialog", owner, TestDialogProc), -1);
    EXPECT_FALSE(CreateDialog(Instance(), "NoSuchDialog", owner, TestDialogProc));
    // A class without room for the dialog's extra bytes cannot be a dialog.
    const DialogTemplateWriter noRoom(WS_POPUP, 0, 0, 40, 20, "", RecordingClass());
    EXPECT_FALSE(CreateDialogIndirect(Instance(), noRoom.Bytes().data(), owner, TestDialogProc));
    // A template cut short.
    const DialogTemplateWriter whole(WS_POPUP, 0, 0, 40, 20, "Cut");
    HGLOBAL cut = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(cut), whole.Bytes().data(), 6);
    GlobalUnlock(cut);
    EXPECT_EQ(DialogBoxIndirect(Instance(), cut, owner, TestDialogProc), -1);
    GlobalFree(cut);
    EXPECT_EQ(kernel::CountHandles(kernel::HandleKind::Window), before);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(Received(owner, WM_ENABLE).empty());
}

// Tab stops: 101 disabled, 102 without WS_TABSTOP, 103 an edit-like probe, 104.
DialogTemplateWriter FocusTemplate() {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 60, "Focus");
    t.Item(ProbeClass(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 4, 4, 30, 10, 101, "");
    t.Item(ProbeClass(), WS_CHILD | WS_VISIBLE, 4, 16, 30, 10, 102, "");
    t.Item(ProbeClass(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 28, 30, 10, 103, "");
    t.Item(ProbeClass(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 40, 30, 10, 104, "");
    return t;
}

TEST_F(Dialogs, InitDialogTrueGivesTheFirstTabStopTheFocusFalseLeavesItToTheProcedure) {
    ProbeCodes()[103] = DLGC_HASSETSEL | DLGC_WANTCHARS;
    struct Case {
        bool answer;
        int procedureFocus;  // what the procedure focuses itself, 0 for nothing
        int focused;
    };
    for (const Case c : {Case{true, 0, 103}, Case{false, 104, 104}, Case{true, 104, 103}, Case{false, 0, 103}}) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", procedure focus " << c.procedureFocus);
        Log().clear();
        WPARAM firstTabStop = 0;
        LPARAM param = 0;
        CurrentDialogHandler() = [&](HWND hwnd, UINT m, WPARAM wParam, LPARAM lParam) -> BOOL {
            if (m != WM_INITDIALOG) return FALSE;
            firstTabStop = wParam;
            param = lParam;
            if (c.procedureFocus) SetFocus(GetDlgItem(hwnd, c.procedureFocus));
            return c.answer;
        };
        const HWND dialog = Modeless(FocusTemplate(), HWND(), 1234);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(firstTabStop, static_cast<WPARAM>(GetDlgItem(dialog, 103)));
        EXPECT_EQ(param, 1234);
        PumpDialog(dialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focused));
        // The dialog manager selects an edit field's text as it gives it the focus.
        const auto selections = Received(GetDlgItem(dialog, 103), EM_SETSEL);
        ASSERT_EQ(selections.size(), c.focused == 103 ? 1u : 0u);
        if (!selections.empty()) {
            EXPECT_EQ(selections[0].lParam, MAKELPARAM(0, -1));
        }
        DestroyWindow(dialog);
    }
}

TEST_F(Dialogs, HandledMessagesAnswerWithTheMessageResultOrTheProcedureValue) {
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    CurrentDialogHandler() = [&](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> BOOL {
        switch (m) {
        case WM_USER + 7:
            SetWindowLong(hwnd, DWL_MSGRESULT, 42);
            return TRUE;
        case WM_USER + 8: return TRUE;  // handled, no result set
        case WM_USER + 9:
            SetWindowLong(hwnd, DWL_MSGRESULT, 42);
            return FALSE;  // not handled: the default answers
        case WM_CTLCOLOR: return wParam ? static_cast<BOOL>(static_cast<WORD>(red)) : FALSE;
        default: return m == WM_INITDIALOG;
        }
    };
    const HWND dialog = Modeless(DialogTemplateWriter(WS_POPUP, 0, 0, 50, 20, ""));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessage(dialog, WM_USER + 7, 0, 0), 42);
    EXPECT_EQ(SendMessage(dialog, WM_USER + 8, 0, 0), 0);
    EXPECT_EQ(SendMessage(dialog, WM_USER + 9, 0, 0), 0);
    EXPECT_EQ(SendMessage(dialog, WM_CTLCOLOR, 1, MAKELPARAM(dialog, CTLCOLOR_DLG)), static_cast<WORD>(red));
    // The program's own bytes.
    SetWindowLong(dialog, DWL_USER, 0x12345678);
    EXPECT_EQ(GetWindowLong(dialog, DWL_USER), 0x12345678);
    DestroyWindow(dialog);
    DeleteObject(red);
}

TEST_F(Dialogs, ControlColoursGiveTheButtonFaceToStaticsButtonsAndTheDialog) {
    const HWND dialog = Modeless(DialogTemplateWriter(WS_POPUP, 0, 0, 50, 20, ""));
    ASSERT_TRUE(dialog);
    struct Case {
        int type;
        bool face;
    };
    HDC dc = CreateCompatibleDC(HDC());
    for (const Case c : {Case{CTLCOLOR_DLG, true}, Case{CTLCOLOR_STATIC, true}, Case{CTLCOLOR_BTN, true},
                         Case{CTLCOLOR_MSGBOX, true}, Case{CTLCOLOR_EDIT, false}, Case{CTLCOLOR_LISTBOX, false}}) {
        SCOPED_TRACE(c.type);
        SetBkMode(dc, OPAQUE);
        const HBRUSH brush(static_cast<WORD>(
            SendMessage(dialog, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(dialog, c.type))));
        LOGBRUSH lb{};
        ASSERT_GT(GetObject(brush, sizeof lb, &lb), 0);
        EXPECT_EQ(lb.lbColor, GetSysColor(c.face ? COLOR_BTNFACE : COLOR_WINDOW));
        EXPECT_EQ(GetBkMode(dc), c.face ? TRANSPARENT : OPAQUE);
        EXPECT_EQ(GetBkColor(dc), GetSysColor(c.face ? COLOR_BTNFACE : COLOR_WINDOW));
    }
    DeleteDC(dc);
}

TEST_F(Dialogs, TheFaceIsErasedWithTheBrushTheDialogAnswersForItself) {
    const HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    for (bool own : {false, true}) {
        CurrentDialogHandler() = [&](HWND, UINT m, WPARAM, LPARAM lParam) -> BOOL {
            if (m == WM_CTLCOLOR && own && HIWORD(lParam) == CTLCOLOR_DLG) return static_cast<WORD>(green);
            return m == WM_INITDIALOG;
        };
        DialogTemplateWriter t(WS_POPUP | WS_VISIBLE, 10, 10, 80, 40, "");
        t.Item(ProbeClass(), WS_CHILD | WS_VISIBLE, 4, 4, 20, 10, 101, "");
        const HWND dialog = Modeless(t);
        ASSERT_TRUE(dialog);
        PumpDialog(dialog);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(ClientPixel(dialog, client.right - 2, client.bottom - 2),
                  own ? RGB(0, 128, 0) : GetSysColor(COLOR_BTNFACE));
        DestroyWindow(dialog);
    }
    DeleteObject(green);
}

TEST_F(Dialogs, CloseIsTheCancelCommandUnlessTheCancelButtonIsDisabled) {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 80, 40, "Close");
    t.Item(0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 4, 40, 14, IDCANCEL, "Cancel");
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    SendMessage(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(Commands(dialog), (std::vector<std::pair<int, WORD>>{{IDCANCEL, BN_CLICKED}}));
    EXPECT_EQ(LOWORD(Received(dialog, WM_COMMAND)[0].lParam), static_cast<WORD>(cancel));
    EXPECT_TRUE(IsWindow(dialog));  // the procedure decides; DefDlgProc destroys nothing
    Log().clear();
    EnableWindow(cancel, FALSE);
    const int beeps = backend_->beeps;
    SendMessage(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Commands(dialog).empty());
    EXPECT_EQ(backend_->beeps, beeps + 1);
}

TEST_F(Dialogs, SetDefIdMovesTheDefaultButtonStyleAndGetDefIdReportsIt) {
    DialogTemplateWriter t(WS_POPUP, 0, 0, 120, 40, "");
    t.Item(ProbeClass(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 4, 4, 20, 10, 106, "");
    t.Item(0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 4, 40, 14, IDOK, "OK");
    t.Item(0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 75, 4, 40, 14, 105, "Other");
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    auto type = [&](int id) { return GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F; };
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_TRUE(SendMessage(dialog, DM_SETDEFID, 105, 0));
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(105, DC_HASDEFID));
    EXPECT_EQ(type(105), BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(IDOK), BS_PUSHBUTTON);

    const HWND plain = Modeless(DialogTemplateWriter(WS_POPUP, 0, 0, 50, 20, ""));
    EXPECT_EQ(SendMessage(plain, DM_GETDEFID, 0, 0), 0);
}

DialogTemplateWriter ModalTemplate(DWORD extraStyle = 0) {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | DS_MODALFRAME | extraStyle, 10, 10, 120, 50, "Modal", "", 8,
                           "MS Sans Serif");
    t.Item(0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 20, 40, 14, IDOK, "OK");
    t.Item(0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 60, 20, 40, 14, IDCANCEL, "Cancel");
    return t;
}

HGLOBAL InGlobalMemory(const DialogTemplateWriter& t) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(t.Bytes().size()));
    std::memcpy(GlobalLock(mem), t.Bytes().data(), t.Bytes().size());
    GlobalUnlock(mem);
    return mem;
}

TEST_F(Dialogs, TheModalLoopDisablesTheOwnerAndReturnsTheEndDialogResult) {
    const HWND owner = Owner();
    HWND dialog{};
    BOOL ownerEnabledAtDestroy = FALSE;
    CurrentDialogHandler() = [&](HWND, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_DESTROY) ownerEnabledAtDestroy = IsWindowEnabled(owner);
        return m == WM_INITDIALOG;
    };
    Idle([&](HWND d) {
        dialog = d;
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_EQ(GetActiveWindow(), d);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
        EXPECT_EQ(GetWindow(d, GW_OWNER), owner);
        EndDialog(d, 77);
        EXPECT_TRUE(IsWindow(d));  // EndDialog only flags the end
    });
    HGLOBAL mem = InGlobalMemory(ModalTemplate());
    EXPECT_EQ(DialogBoxIndirectParam(Instance(), mem, owner, TestDialogProc, 5), 77);
    GlobalFree(mem);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(ownerEnabledAtDestroy);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Dialogs, TheModalLoopCarriesKeysAndClicksToTheDialog) {
    const HWND owner = Owner();
    using Step = std::function<void(HWND)>;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int result;
    };
    const std::vector<Case> cases{
        {"Enter", {[](HWND) { Type({VK_RETURN}); }}, IDOK},
        {"Escape", {[](HWND) { Type({VK_ESCAPE}); }}, IDCANCEL},
        {"Tab then Enter", {[](HWND) { Type({VK_TAB}); }, [](HWND) { Type({VK_RETURN}); }}, IDCANCEL},
        {"a click on Cancel",
         {[](HWND d) {
             RECT r;
             GetWindowRect(GetDlgItem(d, IDCANCEL), &r);
             InjectClick({r.left + 5, r.top + 5});
         }},
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) Idle(step);
        HGLOBAL mem = InGlobalMemory(ModalTemplate());
        EXPECT_EQ(DialogBoxIndirect(Instance(), mem, owner, TestDialogProc), c.result);
        GlobalFree(mem);
        EXPECT_TRUE(idleSteps_.empty());
        idleSteps_.clear();
    }
}

TEST_F(Dialogs, EndDialogDuringInitDialogEndsItBeforeItIsShown) {
    const HWND owner = Owner();
    CurrentDialogHandler() = [](HWND hwnd, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) EndDialog(hwnd, 9);
        return TRUE;
    };
    Log().clear();
    HGLOBAL mem = InGlobalMemory(ModalTemplate(WS_VISIBLE));
    EXPECT_EQ(DialogBoxIndirect(Instance(), mem, owner, TestDialogProc), 9);
    GlobalFree(mem);
    for (const Recorded& r : Log()) EXPECT_NE(r.message, WM_SHOWWINDOW);
    EXPECT_TRUE(Received(owner, WM_ENABLE).empty());
}

TEST_F(Dialogs, AQuitMessageEndsTheModalLoopAndIsPostedAgain) {
    const HWND owner = Owner();
    Idle([](HWND) { PostQuitMessage(5); });
    EXPECT_EQ(DialogBox(Instance(), "DlgLayoutFont", owner, TestDialogProc), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5);
}

TEST_F(Dialogs, TheModalLoopEndsWhenTheDialogIsDestroyedUnderIt) {
    const HWND owner = Owner();
    HWND dialog{};
    Idle([&](HWND d) {
        dialog = d;
        DestroyWindow(owner);  // takes the dialog it owns with it
    });
    EXPECT_EQ(DialogBox(Instance(), "DlgLayoutFont", owner, TestDialogProc), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(owner));
}

TEST_F(Dialogs, TheFocusReturnsToItsControlWhenTheDialogIsActivatedAgain) {
    const HWND other = Owner({600, 80, 800, 200});
    const HWND dialog = Modeless(FocusTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 103));
    SetFocus(GetDlgItem(dialog, 104));
    SetActiveWindow(other);
    EXPECT_FALSE(IsChild(dialog, GetFocus()));
    SetActiveWindow(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
    // Focus given to the dialog itself passes to its control.
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
}

TEST_F(Dialogs, NextDlgCtlMovesTheFocusToAControlOrTheNextOrPreviousTabStop) {
    const HWND dialog = Modeless(FocusTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
    SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);  // wraps past the disabled 101
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 103));
    SendMessage(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
    SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, 102)), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
}

// ---- a program's main window that is a dialog of its own class

LRESULT MainDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (message == WM_INITDIALOG) return TRUE;
    return DefDlgProc(hwnd, message, wParam, lParam);
}

TEST_F(Dialogs, AMainWindowCanBeADialogOfTheProgramsOwnClass) {
    WNDCLASS wc{};
    wc.lpfnWndProc = MainDialogProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "ZqDlgMainClass";
    RegisterClass(&wc);

    const HWND main = Keep(CreateDialog(Instance(), "DlgMainWindow", HWND(), nullptr));
    ASSERT_TRUE(main);
    char name[32];
    GetClassName(main, name, sizeof name);
    EXPECT_STREQ(name, "ZqDlgMainClass");
    EXPECT_EQ(Received(main, WM_INITDIALOG).size(), 1u);
    PumpDialog(main);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetFocus(), GetDlgItem(main, 201));
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(ClientPixel(main, client.right - 2, client.bottom - 2), GetSysColor(COLOR_BTNFACE));

    // The program's loop sends its messages through IsDialogMessage.
    Press(main, VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(main, 202));
    Log().clear();
    Press(main, VK_RETURN);  // the focused push button is the default for the while
    EXPECT_EQ(Commands(main), (std::vector<std::pair<int, WORD>>{{202, BN_CLICKED}}));
    SetWindowLong(main, DWL_USER, 99);
    EXPECT_EQ(GetWindowLong(main, DWL_USER), 99);
    DestroyWindow(main);
    UnregisterClass("ZqDlgMainClass", Instance());
}

// ---- the sample dialog, with the real controls

TEST_F(Dialogs, TheSampleDialogLooksAndWalksLikeAProgramsDialog) {
    const HWND owner = Owner({60, 60, 620, 460});
    CurrentDialogHandler() = [](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetDlgItemText(hwnd, 401, "Wake up");
            for (const char* tune : {"Westminster", "Cuckoo", "Beep"})
                SendDlgItemMessage(hwnd, 407, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tune));
            SendDlgItemMessage(hwnd, 407, LB_SETCURSEL, 1, 0);
            CheckRadioButton(hwnd, 402, 404, 403);
            CheckDlgButton(hwnd, 405, 1);
            SetDlgItemInt(hwnd, 408, 5, FALSE);
            return TRUE;
        }
        if (m == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(hwnd, wParam);
            return TRUE;
        }
        return FALSE;
    };
    Idle([](HWND d) {
        const std::string path = testing::TempDir() + "dialog_sample.png";
        EXPECT_TRUE(ZqSaveWindowAsPng(d, path.c_str()));
        RECT client;
        GetClientRect(d, &client);
        EXPECT_EQ(ClientPixel(d, client.right - 3, client.bottom - 3), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(GetFocus(), GetDlgItem(d, 401));
        EXPECT_EQ(SendDlgItemMessage(d, 401, EM_GETSEL, 0, 0), MAKELRESULT(0, 7));
        Type({VK_TAB});
    });
    // Into the radio group at its checked button, leaving the choice as it was.
    Idle([](HWND d) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 403);
        EXPECT_EQ(IsDlgButtonChecked(d, 403), 1u);
        Type({VK_TAB});
    });
    Idle([](HWND) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 405);
        TypeWith(VK_MENU, 'W');
    });
    Idle([](HWND d) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 404);
        EXPECT_EQ(IsDlgButtonChecked(d, 403), 0u);
        EXPECT_EQ(IsDlgButtonChecked(d, 404), 1u);
        TypeWith(VK_MENU, 'T');  // the label's mnemonic: its list box
    });
    Idle([](HWND) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 407);
        Type({VK_RETURN});
    });
    EXPECT_EQ(DialogBox(Instance(), "DlgSample", owner, TestDialogProc), IDOK);
    EXPECT_TRUE(idleSteps_.empty());
}

// ---- controls reached by ID

TEST_F(Dialogs, GetDlgItemIntReadsDecimalNumbersBetweenBlanks) {
    DialogTemplateWriter t(WS_POPUP, 0, 0, 50, 20, "");
    t.Item(ProbeClass(), WS_CHILD, 0, 0, 10, 10, 101, "");
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    struct Case {
        const char* text;
        bool isSigned;
        bool ok;
        UINT value;
    };
    const Case cases[] = {
        {"123", false, true, 123},
        {"  42  ", false, true, 42},
        {"0", true, true, 0},
        {"-17", true, true, static_cast<UINT>(-17)},
        {"-17", false, false, 0},  // a sign only for a signed number
        {"+5", true, false, 0},
        {"", false, false, 0},
        {"   ", true, false, 0},
        {"12a", false, false, 0},
        {"1 2", false, false, 0},
        {"- 1", true, false, 0},
        {"4294967295", false, true, 4294967295u},
        {"4294967296", false, false, 0},
        {"2147483647", true, true, 2147483647u},
        {"2147483648", true, false, 0},
        {"-2147483648", true, true, 0x80000000u},
        {"-2147483649", true, false, 0},
        {"00000000000000000000000000000000000000000000000000000000000000007", false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" signed " << c.isSigned);
        SetDlgItemText(dialog, 101, c.text);
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.ok ? TRUE : FALSE);
        EXPECT_EQ(GetDlgItemInt(dialog, 101, nullptr, c.isSigned), c.value);  // the flag may be left out
    }
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 999, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
}

TEST_F(Dialogs, SetDlgItemIntAndTheTextHelpersWriteAndReadTheControlsText) {
    DialogTemplateWriter t(WS_POPUP, 0, 0, 50, 20, "");
    t.Item(ProbeClass(), WS_CHILD, 0, 0, 10, 10, 101, "");
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    char text[8];
    SetDlgItemInt(dialog, 101, static_cast<UINT>(-250), TRUE);
    EXPECT_EQ(GetDlgItemText(dialog, 101, text, sizeof text), 4);
    EXPECT_STREQ(text, "-250");
    SetDlgItemInt(dialog, 101, static_cast<UINT>(-250), FALSE);
    EXPECT_EQ(GetDlgItemText(dialog, 101, text, sizeof text), 7);  // cut to the buffer
    EXPECT_STREQ(text, "4294967");
    EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SendDlgItemMessage(dialog, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, 101, WM_GETTEXTLENGTH, 0, 0), 10);
}

TEST_F(Dialogs, CheckRadioButtonChecksOneAndClearsTheRestOfTheRange) {
    DialogTemplateWriter t(WS_POPUP, 0, 0, 100, 60, "");
    for (int id = 101; id <= 104; ++id)
        t.Item(0x80, WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 4, (id - 101) * 12, 60, 10, id, "Radio");
    t.Item(0x80, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 4, 50, 60, 10, 105, "Check");
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    CheckDlgButton(dialog, 104, 1);
    CheckDlgButton(dialog, 105, 1);
    CheckRadioButton(dialog, 101, 103, 102);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 101), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 103), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), 1u);  // outside the range: left alone
    CheckRadioButton(dialog, 101, 104, 101);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 101), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 105), 1u);
    CheckDlgButton(dialog, 105, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 105), 0u);
}

TEST_F(Dialogs, DlgDirListFillsTheListAndChangesDirectoryDlgDirSelectReadsTheChoice) {
    zq::test::TempRoot root;
    for (const char* file : {"SOUNDS/CHIME.WAV", "SOUNDS/BELL.WAV", "SOUNDS/README.TXT", "SOUNDS/LOOPS/A.WAV"})
        root.WriteFile(file, "x");
    char saved[4096];
    ASSERT_TRUE(getcwd(saved, sizeof saved));
    DialogTemplateWriter t(WS_POPUP, 0, 0, 120, 100, "");
    t.Item(0x83, WS_CHILD | WS_VISIBLE | LBS_SORT, 4, 4, 60, 80, 101, "");
    t.Item(0x82, WS_CHILD | WS_VISIBLE, 70, 4, 50, 8, 102, "");
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    auto items = [&] {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendDlgItemMessage(dialog, 101, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[32];
            SendDlgItemMessage(dialog, 101, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    };
    auto select = [&](const char* item) {
        SendDlgItemMessage(dialog, 101, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    };
    char label[64], path[128];

    char spec[32] = "C:\\SOUNDS\\*.WAV";
    EXPECT_TRUE(DlgDirList(dialog, spec, 101, 102, DDL_READWRITE));
    EXPECT_STREQ(spec, "*.WAV");  // the file part is left
    EXPECT_EQ(items(), (std::vector<std::string>{"BELL.WAV", "CHIME.WAV"}));
    GetDlgItemText(dialog, 102, label, sizeof label);
    EXPECT_STREQ(label, "c:\\sounds");
    select("CHIME.WAV");
    EXPECT_FALSE(DlgDirSelect(dialog, path, 101));
    EXPECT_STREQ(path, "CHIME.WAV");

    // A directory named without a pattern lists all of it; directories and drives come as
    // asked, and selecting one gives a path to list next.
    char whole[32] = "C:\\SOUNDS";
    EXPECT_TRUE(DlgDirList(dialog, whole, 101, 0, DDL_DIRECTORY | DDL_DRIVES));
    EXPECT_STREQ(whole, "*.*");
    const std::vector<std::string> listed = items();
    for (const char* want : {"README.TXT", "[LOOPS]", "[..]", "[-c-]"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), want), listed.end()) << want;
    select("[LOOPS]");
    EXPECT_TRUE(DlgDirSelect(dialog, path, 101));
    EXPECT_STREQ(path, "LOOPS\\");
    EXPECT_TRUE(DlgDirList(dialog, path, 101, 102, DDL_READWRITE));
    GetDlgItemText(dialog, 102, label, sizeof label);
    EXPECT_STREQ(label, "c:\\sounds\\loops");
    EXPECT_EQ(items(), (std::vector<std::string>{"A.WAV"}));
    char drives[8] = "*.*";
    EXPECT_TRUE(DlgDirList(dialog, drives, 101, 0, DDL_DRIVES | DDL_EXCLUSIVE));
    select("[-c-]");
    EXPECT_TRUE(DlgDirSelect(dialog, path, 101));
    EXPECT_STREQ(path, "c:");

    // A directory that is not there changes nothing.
    char missing[32] = "C:\\NOPE\\*.*";
    EXPECT_FALSE(DlgDirList(dialog, missing, 101, 102, DDL_READWRITE));
    EXPECT_STREQ(missing, "C:\\NOPE\\*.*");
    GetDlgItemText(dialog, 102, label, sizeof label);
    EXPECT_STREQ(label, "c:\\sounds\\loops");
    EXPECT_EQ(chdir(saved), 0);
}

TEST_F(Dialogs, HelpersOnAWindowThatIsGoneFailQuietly) {
    const HWND gone = Modeless(DialogTemplateWriter(WS_POPUP, 0, 0, 50, 20, ""));
    DestroyWindow(gone);
    char text[4] = "xyz";
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemText(gone, 1, text, sizeof text), 0);
    EXPECT_EQ(GetDlgItemInt(gone, 1, &translated, TRUE), 0u);
    EXPECT_FALSE(translated);
    EXPECT_EQ(SendDlgItemMessage(gone, 1, WM_USER, 0, 0), 0);
    EXPECT_EQ(DefDlgProc(gone, WM_GETFONT, 0, 0), 0);
    EXPECT_FALSE(IsDialogMessage(gone, nullptr));
    EXPECT_FALSE(GetNextDlgTabItem(gone, HWND(), FALSE));
    EXPECT_FALSE(GetNextDlgGroupItem(gone, HWND(), FALSE));
    RECT r{1, 2, 3, 4};
    MapDialogRect(gone, &r);
    EXPECT_EQ(r.right, 3);
    EndDialog(gone, 1);
    CheckRadioButton(gone, 1, 2, 1);
    EXPECT_FALSE(DlgDirSelect(gone, text, 1));
}

}  // namespace
}  // namespace zq::user::test
