// MessageBox: its buttons, default button and result for each type, Escape, mnemonics, the
// icon and beep, the text's wrapping, the modes, and a picture of each kind of box.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace zq::user::test {
namespace {

class MessageBoxes : public DialogFixture {
public:
    // For a timer that drives a box which has no owner to send it idle messages.
    bool IdleEmpty() const { return idleSteps_.empty(); }
    void Step(HWND box) { RunIdleStep(box); }

protected:
    // The buttons of a box, left to right.
    static std::vector<int> ButtonIds(HWND box) {
        std::vector<std::pair<int, int>> found;  // (x, id)
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char name[16];
            GetClassName(c, name, sizeof name);
            if (std::string(name) != "BUTTON") continue;
            RECT r = RectInParent(c);
            found.emplace_back(r.left, GetDlgCtrlID(c));
        }
        std::sort(found.begin(), found.end());
        std::vector<int> ids;
        for (const auto& f : found) ids.push_back(f.second);
        return ids;
    }
    static int DefaultButton(HWND box) {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(c);
        return 0;
    }
    static std::string Text(HWND hwnd) {
        std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
        return text;
    }
};

struct TypeCase {
    UINT type;
    std::vector<int> buttons;
    int defaultButton;
};

const std::vector<TypeCase>& TypeCases() {
    static const std::vector<TypeCase> cases{
        {MB_OK, {IDOK}, IDOK},
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK},  // past the last button: the first
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {IDRETRY, IDCANCEL}, IDCANCEL},
    };
    return cases;
}

TEST_F(MessageBoxes, EachTypeHasItsButtonsAndEnterGivesTheDefault) {
    const HWND owner = Owner();
    for (const TypeCase& c : TypeCases()) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        Idle([&](HWND box) {
            EXPECT_EQ(ButtonIds(box), c.buttons);
            EXPECT_EQ(DefaultButton(box), c.defaultButton);
            EXPECT_EQ(GetFocus(), GetDlgItem(box, c.defaultButton));
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
            Type({VK_RETURN});
        });
        EXPECT_EQ(MessageBox(owner, "Overwrite the alarm?", "Alarm", c.type), c.defaultButton);
        EXPECT_TRUE(idleSteps_.empty());
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

TEST_F(MessageBoxes, EscapeIsCancelWhereThereIsOneOKInABoxOfOnlyOKAndNothingElsewhere) {
    const HWND owner = Owner();
    struct Case {
        UINT type;
        bool ignored;  // then Enter gives the result, the default button
        int result;
    };
    for (const Case c : {Case{MB_OK, false, IDOK}, Case{MB_OKCANCEL, false, IDCANCEL},
                         Case{MB_YESNOCANCEL, false, IDCANCEL}, Case{MB_RETRYCANCEL, false, IDCANCEL},
                         Case{MB_YESNO, true, IDYES}, Case{MB_ABORTRETRYIGNORE, true, IDABORT}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Idle([](HWND) { Type({VK_ESCAPE}); });
        if (c.ignored) {
            Idle([](HWND box) {
                EXPECT_TRUE(IsWindowVisible(box));
                // Closing it from its system menu is ignored the same way.
                SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            });
            Idle([](HWND box) {
                EXPECT_TRUE(IsWindowVisible(box));
                Type({VK_RETURN});
            });
        }
        EXPECT_EQ(MessageBox(owner, "Stop?", "Escape", c.type), c.result);
        EXPECT_TRUE(idleSteps_.empty());
    }
}

TEST_F(MessageBoxes, MnemonicsTabsAndClicksChooseOtherButtons) {
    const HWND owner = Owner();
    using Step = std::function<void(HWND)>;
    struct Case {
        const char* what;
        UINT type;
        std::vector<Step> steps;
        int result;
    };
    const std::vector<Case> cases{
        {"Alt+N", MB_YESNO, {[](HWND) { TypeWith(VK_MENU, 'N'); }}, IDNO},
        {"I alone", MB_ABORTRETRYIGNORE, {[](HWND) { Type({'I'}); }}, IDIGNORE},
        {"Tab then Enter", MB_YESNOCANCEL, {[](HWND) { Type({VK_TAB, VK_RETURN}); }}, IDNO},
        {"Shift+Tab then Space", MB_RETRYCANCEL,
         {[](HWND) { TypeWith(VK_SHIFT, VK_TAB); }, [](HWND) { Type({VK_SPACE}); }},
         IDCANCEL},
        {"a click on Cancel", MB_OKCANCEL,
         {[](HWND box) {
             RECT r;
             GetWindowRect(GetDlgItem(box, IDCANCEL), &r);
             InjectClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
         }},
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) Idle(step);
        EXPECT_EQ(MessageBox(owner, "Choose.", "Keys", c.type), c.result);
        EXPECT_TRUE(idleSteps_.empty());
        idleSteps_.clear();
    }
}

TEST_F(MessageBoxes, TheIconOfTheTypeIsShownAndItsBeepSounds) {
    const HWND owner = Owner();
    struct Case {
        UINT icon;
        LPCSTR stock;
    };
    for (const Case c : {Case{0, nullptr}, Case{MB_ICONSTOP, IDI_HAND}, Case{MB_ICONQUESTION, IDI_QUESTION},
                         Case{MB_ICONEXCLAMATION, IDI_EXCLAMATION}, Case{MB_ICONINFORMATION, IDI_ASTERISK}}) {
        SCOPED_TRACE(testing::Message() << "icon " << c.icon);
        const int beeps = backend_->beeps;
        Idle([&](HWND box) {
            EXPECT_EQ(backend_->beeps, beeps + 1);
            const HWND icon = GetDlgItem(box, 20);
            ASSERT_EQ(static_cast<bool>(icon), c.stock != nullptr);
            if (!icon) return Type({VK_RETURN});
            EXPECT_EQ(HICON(static_cast<WORD>(SendMessage(icon, STM_GETICON, 0, 0))), LoadIcon(HINSTANCE(), c.stock));
            // The text stands beside the icon.
            const RECT i = RectInParent(icon), t = RectInParent(GetDlgItem(box, 0xFFFF));
            EXPECT_GE(t.left, i.right);
            Type({VK_RETURN});
        });
        EXPECT_EQ(MessageBox(owner, "Done.", "Icons", MB_OK | c.icon), IDOK);
    }
}

TEST_F(MessageBoxes, TheTextWrapsWithinTwoThirdsOfTheScreenAndTheBoxIsCentred) {
    const HWND owner = Owner();
    const std::string shortText = "Saved.";
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "The alarm will sound at the time you set. ";
    for (const std::string& text : {shortText, longText}) {
        Idle([&](HWND box) {
            const HWND label = GetDlgItem(box, 0xFFFF);
            EXPECT_EQ(Text(label), text);
            RECT box_r, label_r = RectInParent(label);
            GetWindowRect(box, &box_r);
            const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
            EXPECT_LE(label_r.right - label_r.left, screenWidth * 2 / 3);
            const int lineHeight = HIWORD(GetDialogBaseUnits());
            if (text == shortText) {
                EXPECT_EQ(label_r.bottom - label_r.top, lineHeight);
            } else {
                EXPECT_GT(label_r.bottom - label_r.top, 3 * lineHeight);
                EXPECT_GT(box_r.right - box_r.left, screenWidth / 2);
            }
            EXPECT_LE(std::abs((box_r.left + box_r.right) - screenWidth), 1);
            EXPECT_LE(std::abs((box_r.top + box_r.bottom) - screenHeight), 1);
            // The buttons sit below the text, centred.
            RECT ok = RectInParent(GetDlgItem(box, IDOK)), client;
            GetClientRect(box, &client);
            EXPECT_GE(ok.top, label_r.bottom);
            EXPECT_LE(std::abs((ok.left + ok.right) - client.right), 1);
            Type({VK_RETURN});
        });
        EXPECT_EQ(MessageBox(owner, text.c_str(), "Wrap", MB_OK), IDOK);
    }
}

TEST_F(MessageBoxes, WithoutACaptionTheBoxSaysError) {
    const HWND owner = Owner();
    std::string caption;
    Idle([&](HWND box) {
        caption = Text(box);
        Type({VK_RETURN});
    });
    EXPECT_EQ(MessageBox(owner, "Something went wrong.", nullptr, MB_OK), IDOK);
    EXPECT_EQ(caption, "Error");
}

// Boxes without an owner have no idle messages to be driven by: a task timer drives them.
MessageBoxes* g_driving = nullptr;
void DriveBox(HWND, UINT, UINT, DWORD) {
    if (!g_driving || g_driving->IdleEmpty()) return;
    if (HWND box = GetActiveWindow()) g_driving->Step(box);
}

TEST_F(MessageBoxes, ATaskOrSystemModalBoxWithoutOwnerDisablesTheProgramsWindows) {
    const HWND one = Owner({100, 80, 300, 200});
    const HWND two = Owner({400, 80, 600, 200});
    struct Case {
        UINT mode;
        bool disables;
    };
    for (const Case c : {Case{MB_TASKMODAL, true}, Case{MB_APPLMODAL, false}, Case{MB_SYSTEMMODAL, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Idle([&](HWND box) {
            EXPECT_EQ(IsWindowEnabled(one), !c.disables);
            EXPECT_EQ(IsWindowEnabled(two), !c.disables);
            EXPECT_EQ((GetWindowLong(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.mode == MB_SYSTEMMODAL);
            EXPECT_FALSE(GetWindow(box, GW_OWNER));
            Type({VK_RETURN});
        });
        g_driving = this;
        const UINT timer = SetTimer(HWND(), 0, 5, DriveBox);
        EXPECT_EQ(MessageBox(HWND(), "Alone.", "Modes", MB_OK | c.mode), IDOK);
        KillTimer(HWND(), timer);
        g_driving = nullptr;
        EXPECT_TRUE(idleSteps_.empty());
        idleSteps_.clear();
        EXPECT_TRUE(IsWindowEnabled(one));
        EXPECT_TRUE(IsWindowEnabled(two));
    }
}

TEST_F(MessageBoxes, PicturesOfEachKind) {
    const HWND owner = Owner();
    struct Case {
        const char* file;
        UINT type;
        const char* text;
    };
    const Case cases[] = {
        {"msgbox_ok", MB_OK, "The file has been saved."},
        {"msgbox_okcancel_question", MB_OKCANCEL | MB_ICONQUESTION, "Start playing the next clip?"},
        {"msgbox_abortretryignore_stop", MB_ABORTRETRYIGNORE | MB_ICONSTOP,
         "The sound device is in use by another program. Close it and choose Retry, or choose Ignore to go on "
         "without sound."},
        {"msgbox_yesnocancel_exclamation", MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3,
         "Save the changes to ALARMS.INI?"},
        {"msgbox_yesno_question", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Delete the alarm set for 7:30?"},
        {"msgbox_retrycancel_information", MB_RETRYCANCEL | MB_ICONINFORMATION,
         "No MIDI device answered.\nCheck that it is switched on."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Idle([&](HWND box) {
            const std::string path = testing::TempDir() + c.file + ".png";
            EXPECT_TRUE(ZqSaveWindowAsPng(box, path.c_str()));
            // The face is the dialog grey, the text black on it.
            RECT client;
            GetClientRect(box, &client);
            EXPECT_EQ(ClientPixel(box, 1, client.bottom - 2), GetSysColor(COLOR_BTNFACE));
            Type({VK_RETURN});
        });
        MessageBox(owner, c.text, "Alarm Clock", c.type);
        EXPECT_TRUE(idleSteps_.empty());
        idleSteps_.clear();
    }
}

}  // namespace
}  // namespace zq::user::test
