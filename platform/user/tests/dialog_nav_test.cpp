// The dialog keyboard: Tab order, arrows in a group, Enter and the default button, Escape,
// and mnemonics, each key carried through IsDialogMessage as a program's loop does.
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace zq::user::test {
namespace {

using DialogKeys = DialogFixture;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

int FocusId() { return GetDlgCtrlID(GetFocus()); }

// 101 and 105-106 are tab stops; 102 is disabled, 103 hidden, 104 no tab stop.
DialogTemplateWriter TabTemplate() {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 90, "Tabs");
    t.Item(ProbeClass(), kChild | WS_TABSTOP, 4, 4, 30, 10, 101, "");
    t.Item(ProbeClass(), kChild | WS_TABSTOP | WS_DISABLED, 4, 16, 30, 10, 102, "");
    t.Item(ProbeClass(), WS_CHILD | WS_TABSTOP, 4, 28, 30, 10, 103, "");
    t.Item(ProbeClass(), kChild, 4, 40, 30, 10, 104, "");
    t.Item(ProbeClass(), kChild | WS_TABSTOP, 4, 52, 30, 10, 105, "");
    t.Item(ProbeClass(), kChild | WS_TABSTOP, 4, 64, 30, 10, 106, "");
    return t;
}

TEST_F(DialogKeys, TabWalksTheShownEnabledTabStopsBothWaysAndWraps) {
    const HWND dialog = Modeless(TabTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    ASSERT_EQ(FocusId(), 101);
    struct Step {
        bool back;
        int focus;
    };
    for (const Step s : {Step{false, 105}, Step{false, 106}, Step{false, 101}, Step{true, 106}, Step{true, 105},
                         Step{true, 101}}) {
        if (s.back) PressWith(dialog, VK_SHIFT, VK_TAB);
        else Press(dialog, VK_TAB);
        EXPECT_EQ(FocusId(), s.focus) << (s.back ? "Shift+Tab" : "Tab");
    }
    // The dialog took the keys: the controls never saw them.
    for (const Recorded& r : Log()) EXPECT_FALSE(r.message == WM_KEYDOWN && r.wParam == VK_TAB);
}

TEST_F(DialogKeys, AControlThatWantsTabKeepsIt) {
    ProbeCodes()[101] = DLGC_WANTTAB;
    const HWND dialog = Modeless(TabTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    Log().clear();
    Press(dialog, VK_TAB);
    EXPECT_EQ(FocusId(), 101);
    EXPECT_EQ(Received(GetDlgItem(dialog, 101), WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Received(GetDlgItem(dialog, 101), WM_CHAR).size(), 1u);
}

TEST_F(DialogKeys, TheNextTabAndGroupItemsOfTheApi) {
    DialogTemplateWriter t = TabTemplate();
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    auto id = [](HWND hwnd) { return hwnd ? GetDlgCtrlID(hwnd) : 0; };
    auto item = [&](int i) { return i ? GetDlgItem(dialog, i) : HWND(); };
    struct Case {
        int from;
        bool previous;
        int tab;
    };
    for (const Case c : {Case{0, false, 101}, Case{0, true, 106}, Case{104, false, 105}, Case{104, true, 101},
                         Case{106, false, 101}, Case{101, true, 106}}) {
        EXPECT_EQ(id(GetNextDlgTabItem(dialog, item(c.from), c.previous)), c.tab)
            << "from " << c.from << (c.previous ? " back" : "");
    }
    // With no group marks the whole dialog is one group; hidden and disabled ones are skipped.
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(101), FALSE)), 104);
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(101), TRUE)), 106);
    EXPECT_FALSE(GetNextDlgGroupItem(dialog, HWND(), FALSE));
    // A dialog without tab stops gives its control back.
    DialogTemplateWriter none(WS_POPUP, 0, 0, 50, 20, "");
    none.Item(ProbeClass(), kChild, 0, 0, 10, 10, 201, "");
    const HWND plain = Modeless(none);
    EXPECT_FALSE(GetNextDlgTabItem(plain, HWND(), FALSE));
    EXPECT_EQ(GetNextDlgTabItem(plain, GetDlgItem(plain, 201), FALSE), GetDlgItem(plain, 201));
}

// Two groups: three automatic radio buttons (the middle one disabled in one case) and two
// check boxes.
DialogTemplateWriter RadioTemplate(DWORD radioType) {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 90, "Radio", "", 8, "MS Sans Serif");
    t.Item(0x80, kChild | WS_GROUP | WS_TABSTOP | radioType, 4, 4, 60, 10, 101, "One");
    t.Item(0x80, kChild | radioType, 4, 16, 60, 10, 102, "Two");
    t.Item(0x80, kChild | radioType, 4, 28, 60, 10, 103, "Three");
    t.Item(0x80, kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 44, 60, 10, 104, "Check");
    t.Item(0x80, kChild | BS_AUTOCHECKBOX, 4, 56, 60, 10, 105, "Check 2");
    return t;
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndCheckTheRadioButtonTheyReach) {
    const HWND dialog = Modeless(RadioTemplate(BS_AUTORADIOBUTTON));
    ASSERT_TRUE(dialog);
    CheckDlgButton(dialog, 101, 1);
    PumpDialog(dialog);
    ASSERT_EQ(FocusId(), 101);
    struct Step {
        UINT key;
        int focus;
    };
    for (const Step s : {Step{VK_DOWN, 102}, Step{VK_RIGHT, 103}, Step{VK_DOWN, 101}, Step{VK_UP, 103},
                         Step{VK_LEFT, 102}}) {
        SCOPED_TRACE(testing::Message() << "key " << s.key);
        Log().clear();
        Press(dialog, s.key);
        EXPECT_EQ(FocusId(), s.focus);
        for (int id = 101; id <= 103; ++id) EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == s.focus ? 1u : 0u) << id;
        // One click each, notified once.
        EXPECT_EQ(Commands(dialog), (std::vector<std::pair<int, WORD>>{{s.focus, BN_CLICKED}}));
    }
    // A disabled button of the group is passed over.
    EnableWindow(GetDlgItem(dialog, 103), FALSE);
    Press(dialog, VK_DOWN);
    EXPECT_EQ(FocusId(), 101);
    // In the check boxes' group the arrows move without clicking.
    SetFocus(GetDlgItem(dialog, 104));
    Press(dialog, VK_DOWN);
    EXPECT_EQ(FocusId(), 105);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 105), 0u);
}

TEST_F(DialogKeys, ArrowsClickPlainRadioButtonsSoTheProgramChecksThem) {
    CurrentDialogHandler() = [](HWND hwnd, UINT m, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (m == WM_COMMAND && HIWORD(lParam) == BN_CLICKED && wParam >= 101 && wParam <= 103) {
            CheckRadioButton(hwnd, 101, 103, wParam);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    const HWND dialog = Modeless(RadioTemplate(BS_RADIOBUTTON));
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    Press(dialog, VK_DOWN);
    EXPECT_EQ(FocusId(), 102);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 1u);
}

TEST_F(DialogKeys, AControlThatWantsArrowsKeepsThem) {
    DialogTemplateWriter t(WS_POPUP | WS_VISIBLE, 10, 10, 120, 40, "");
    t.Item(ProbeClass(), kChild | WS_TABSTOP | WS_GROUP, 4, 4, 30, 10, 101, "");
    t.Item(ProbeClass(), kChild | WS_TABSTOP, 4, 16, 30, 10, 102, "");
    ProbeCodes()[101] = DLGC_WANTARROWS;
    const HWND dialog = Modeless(t);
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    Press(dialog, VK_DOWN);
    EXPECT_EQ(FocusId(), 101);
    EXPECT_EQ(Received(GetDlgItem(dialog, 101), WM_KEYDOWN).size(), 1u);
}

// An edit-like probe, the default OK button and another push button.
DialogTemplateWriter ButtonsTemplate(bool withDefault = true) {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 160, 40, "Buttons", "", 8, "MS Sans Serif");
    t.Item(ProbeClass(), kChild | WS_TABSTOP, 4, 4, 40, 12, 101, "");
    t.Item(0x80, kChild | WS_TABSTOP | (withDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 50, 4, 40, 14, IDOK, "OK");
    t.Item(0x80, kChild | WS_TABSTOP | BS_PUSHBUTTON, 100, 4, 40, 14, 105, "Other");
    return t;
}

TEST_F(DialogKeys, EnterPressesTheDefaultButtonWhichMovesWithTheFocus) {
    ProbeCodes()[101] = DLGC_WANTCHARS | DLGC_HASSETSEL;
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    const HWND dialog = Modeless(ButtonsTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    const HWND ok = GetDlgItem(dialog, IDOK), other = GetDlgItem(dialog, 105);
    auto type = [](HWND b) { return GetWindowLong(b, GWL_STYLE) & 0x0F; };
    struct Step {
        const char* where;
        std::function<void()> go;
        HWND defaultButton;
        int command;
    };
    const std::vector<Step> steps{
        {"on the edit field", [] {}, ok, IDOK},
        {"Tab to OK", [&] { Press(dialog, VK_TAB); }, ok, IDOK},
        {"Tab to the other button", [&] { Press(dialog, VK_TAB); }, other, 105},
        {"Tab back to the edit field", [&] { Press(dialog, VK_TAB); }, ok, IDOK},
        {"a click on the other button",
         [&] {
             RECT r;
             GetWindowRect(other, &r);
             InjectClick({r.left + 4, r.top + 4});
             PumpDialog(dialog);
         },
         other, 105},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        s.go();
        Log().clear();
        EXPECT_EQ(type(s.defaultButton), BS_DEFPUSHBUTTON);
        EXPECT_EQ(type(s.defaultButton == ok ? other : ok), BS_PUSHBUTTON);
        Press(dialog, VK_RETURN);
        const auto commands = Received(dialog, WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, s.command);
        EXPECT_EQ(commands[0].lParam, MAKELPARAM(GetDlgItem(dialog, s.command), BN_CLICKED));
    }
    // DM_GETDEFID keeps naming the dialog's own default meanwhile.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST_F(DialogKeys, TheDefaultFollowsTheFocusThatTheProcedureMovesOnACommand) {
    ProbeCodes()[101] = DLGC_WANTCHARS | DLGC_HASSETSEL;
    CurrentDialogHandler() = [](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> BOOL {
        if (m == WM_COMMAND && wParam == 105) {
            SetFocus(GetDlgItem(hwnd, 101));  // as a program does with a field it found wrong
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    const HWND dialog = Modeless(ButtonsTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    Press(dialog, VK_TAB);
    Press(dialog, VK_TAB);
    ASSERT_EQ(FocusId(), 105);
    Press(dialog, VK_RETURN);
    EXPECT_EQ(FocusId(), 101);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDOK), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, 105), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
}

TEST_F(DialogKeys, EnterWithoutADefaultButtonIsIDOKAndAControlMayWantIt) {
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    const HWND dialog = Modeless(ButtonsTemplate(false));
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    Press(dialog, VK_RETURN);
    EXPECT_EQ(Commands(dialog), (std::vector<std::pair<int, WORD>>{{IDOK, BN_CLICKED}}));

    ProbeCodes()[101] = DLGC_WANTALLKEYS;
    Log().clear();
    Press(dialog, VK_RETURN);
    EXPECT_TRUE(Commands(dialog).empty());
    EXPECT_EQ(Received(GetDlgItem(dialog, 101), WM_KEYDOWN).size(), 1u);
    Press(dialog, VK_ESCAPE);  // all keys: Escape too
    EXPECT_TRUE(Commands(dialog).empty());
}

TEST_F(DialogKeys, EnterOnADisabledDefaultButtonBeeps) {
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    const HWND dialog = Modeless(ButtonsTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    const int beeps = backend_->beeps;
    Press(dialog, VK_RETURN);
    EXPECT_TRUE(Commands(dialog).empty());
    EXPECT_EQ(backend_->beeps, beeps + 1);
}

TEST_F(DialogKeys, EscapeIsTheCancelCommandWithOrWithoutACancelButton) {
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    for (bool withButton : {false, true}) {
        SCOPED_TRACE(withButton ? "Cancel button" : "no Cancel button");
        DialogTemplateWriter t = ButtonsTemplate();
        if (withButton) t.Item(0x80, kChild | WS_TABSTOP, 4, 20, 40, 14, IDCANCEL, "Cancel");
        const HWND dialog = Modeless(t);
        ASSERT_TRUE(dialog);
        PumpDialog(dialog);
        Log().clear();
        Press(dialog, VK_ESCAPE);
        const auto commands = Received(dialog, WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, IDCANCEL);
        EXPECT_EQ(commands[0].lParam, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        DestroyWindow(dialog);
    }
}

// A label and its field, a check box, two buttons sharing a mnemonic, a label without one.
DialogTemplateWriter MnemonicTemplate() {
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 60, "Keys", "", 8, "MS Sans Serif");
    t.Item(0x82, kChild | SS_LEFT, 4, 6, 30, 8, 100, "&Name:");
    t.Item(ProbeClass(), kChild | WS_TABSTOP, 36, 4, 60, 12, 101, "");
    t.Item(0x80, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 20, 60, 10, 102, "&Loud");
    t.Item(0x80, kChild | WS_TABSTOP | BS_PUSHBUTTON, 100, 4, 40, 14, 103, "&Go");
    t.Item(0x80, kChild | WS_TABSTOP | BS_PUSHBUTTON, 100, 22, 40, 14, 104, "&Get");
    t.Item(0x82, kChild | SS_LEFT | SS_NOPREFIX, 4, 40, 60, 8, 105, "&Quiet");
    t.Item(0x80, kChild | WS_TABSTOP | BS_PUSHBUTTON, 150, 4, 40, 14, 106, "R&&D");
    return t;
}

TEST_F(DialogKeys, MnemonicsFocusAndClickTheirControls) {
    ProbeCodes()[101] = DLGC_WANTCHARS | DLGC_HASSETSEL;
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    const HWND dialog = Modeless(MnemonicTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    ASSERT_EQ(FocusId(), 101);
    using Commanded = std::vector<std::pair<int, WORD>>;
    struct Step {
        const char* what;
        UINT modifier;  // 0: the letter alone
        UINT key;
        int focus;
        Commanded commands;
    };
    const std::vector<Step> steps{
        {"Alt+L checks the box", VK_MENU, 'L', 102, {{102, BN_CLICKED}}},
        {"G alone from a check box", 0, 'G', 103, {{103, BN_CLICKED}}},
        {"Alt+G again goes on to the next", VK_MENU, 'G', 104, {{104, BN_CLICKED}}},
        {"Alt+G wraps round", VK_MENU, 'G', 103, {{103, BN_CLICKED}}},
        {"a label gives the focus to its field", VK_MENU, 'N', 101, {}},
        {"a letter in a field that wants characters is typed", 0, 'G', 101, {}},
        {"a label without prefixes has no mnemonic", VK_MENU, 'Q', 101, {}},
        {"a doubled ampersand is none", VK_MENU, 'D', 101, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Log().clear();
        if (s.modifier) PressWith(dialog, s.modifier, s.key);
        else Press(dialog, s.key);
        EXPECT_EQ(FocusId(), s.focus);
        EXPECT_EQ(Commands(dialog), s.commands);
    }
    EXPECT_EQ(IsDlgButtonChecked(dialog, 102), 1u);
}

TEST_F(DialogKeys, TheFieldGetsTheLetterItWantsAndTheSelectionComesWithTabbingIn) {
    ProbeCodes()[101] = DLGC_WANTCHARS | DLGC_HASSETSEL;
    CurrentDialogHandler() = [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; };
    const HWND dialog = Modeless(MnemonicTemplate());
    ASSERT_TRUE(dialog);
    PumpDialog(dialog);
    const HWND field = GetDlgItem(dialog, 101);
    Log().clear();
    Press(dialog, 'G');
    const auto chars = Received(field, WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 'g');
    EXPECT_TRUE(Commands(dialog).empty());
    // Tabbing round into the field selects its text again.
    Log().clear();
    for (int i = 0; i < 5; ++i) Press(dialog, VK_TAB);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(Received(field, EM_SETSEL).size(), 1u);
}

}  // namespace
}  // namespace zq::user::test
