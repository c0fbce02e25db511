// Hooks and the programs' own templates: the hook sees each message first and its answer
// decides whether the dialog does its own work; it hears of selections and may refuse OK;
// a template from the program's resources or from memory brings controls of its own.
#include <functional>

#include "filedlg_fixture.h"
#include "user/dialog_internal.h"

namespace zq::commdlg::test {
namespace {

struct HookCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<HookCall>& HookCalls() {
    static std::vector<HookCall> calls;
    return calls;
}
std::function<UINT(HWND, UINT, WPARAM, LPARAM)>& HookAnswer() {
    static std::function<UINT(HWND, UINT, WPARAM, LPARAM)> answer;
    return answer;
}

UINT CALLBACK TestHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    HookCalls().push_back({message, wParam, lParam});
    return HookAnswer() ? HookAnswer()(dlg, message, wParam, lParam) : 0;
}

class FileDialogHookTest : public FileDialogTest {
protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        HookCalls().clear();
        HookAnswer() = nullptr;
    }
    void TearDown() override {
        HookAnswer() = nullptr;
        FileDialogTest::TearDown();
    }
    OPENFILENAME HookedOfn(DWORD flags = 0) {
        OPENFILENAME ofn = Ofn(flags | OFN_ENABLEHOOK);
        ofn.lpfnHook = TestHook;
        ofn.lCustData = 0x5150;
        return ofn;
    }
    static std::vector<HookCall> CallsOf(UINT message) {
        std::vector<HookCall> out;
        for (const HookCall& c : HookCalls())
            if (c.message == message) out.push_back(c);
        return out;
    }
};

TEST_F(FileDialogHookTest, TheHookStartsWithTheStructureHearsSelectionsAndMayRefuseOk) {
    OPENFILENAME ofn = HookedOfn();
    const UINT fileOk = RegisterWindowMessage(FILEOKSTRING);
    const UINT selChange = RegisterWindowMessage(LBSELCHSTRING);
    int refusals = 1;
    HookAnswer() = [&](HWND dlg, UINT message, WPARAM, LPARAM lParam) -> UINT {
        if (message == WM_INITDIALOG) {
            // The dialog has set itself up before the hook's turn.
            EXPECT_EQ(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData, 0x5150);
            EXPECT_EQ(SendMessage(Files(dlg), LB_GETCOUNT, 0, 0), 4);
            return TRUE;
        }
        if (message == fileOk) {
            EXPECT_STREQ(reinterpret_cast<OPENFILENAME*>(lParam)->lpstrFile, "c:\\sounds\\gong.wav");
            return refusals-- > 0;
        }
        return FALSE;
    };
    Idle([&](HWND dlg) {
        EXPECT_EQ(CallsOf(WM_INITDIALOG).size(), 1u);
        EXPECT_EQ(CallsOf(WM_INITDIALOG)[0].lParam, reinterpret_cast<LPARAM>(&ofn));
        Click(ListItemPoint(Files(dlg), 2));
    });
    Idle([&](HWND dlg) {
        const std::vector<HookCall> changes = CallsOf(selChange);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].wParam, lst1);
        EXPECT_EQ(changes[0].lParam, MAKELPARAM(2, CD_LBSELCHANGE));
        Click(CentreOf(GetDlgItem(dlg, IDOK)));
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(CallsOf(fileOk).size(), 1u);  // refused: the dialog is still there
        Click(CentreOf(GetDlgItem(dlg, IDOK)));
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(CallsOf(fileOk).size(), 2u);
    EXPECT_STREQ(file_, "c:\\sounds\\gong.wav");
}

TEST_F(FileDialogHookTest, ACommandTheHookHandlesIsLeftAloneAndTheHookMayEndTheDialogItself) {
    struct Case {
        const char* what;
        int endWith;  // what the hook ends the dialog with on OK
        BOOL result;
    };
    for (const Case& c : {Case{"with IDOK", IDOK, TRUE}, Case{"with IDCANCEL", IDCANCEL, FALSE}}) {
        SCOPED_TRACE(c.what);
        OPENFILENAME ofn = HookedOfn(OFN_FILEMUSTEXIST);
        bool ending = false;
        HookAnswer() = [&](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> UINT {
            if (message != WM_COMMAND || wParam != IDOK) return FALSE;
            if (ending) EndDialog(dlg, c.endWith);
            return TRUE;
        };
        Idle([&](HWND dlg) { TypeAndEnter(dlg, "nothere.wav"); });  // no message box: OK never reached the dialog
        Idle([&](HWND dlg) {
            EXPECT_EQ(Text(Edit(dlg)), "nothere.wav");
            ending = true;
            InjectKeyPress(VK_RETURN);
        });
        EXPECT_EQ(GetOpenFileName(&ofn), c.result);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_STREQ(file_, "");
    }
}

TEST_F(FileDialogHookTest, ExtendedSelectionTellsTheHookOfEachEntryAddedOrTakenAway) {
    OPENFILENAME ofn = HookedOfn(OFN_ALLOWMULTISELECT);
    const UINT selChange = RegisterWindowMessage(LBSELCHSTRING);
    Idle([&](HWND dlg) {
        Click(ListItemPoint(Files(dlg), 0));
        InjectKey(VK_CONTROL, true);
        Click(ListItemPoint(Files(dlg), 2));
        Click(ListItemPoint(Files(dlg), 0));
        InjectKey(VK_CONTROL, false);
    });
    Idle([&](HWND) {
        std::vector<LPARAM> heard;
        for (const HookCall& c : CallsOf(selChange)) heard.push_back(c.lParam);
        EXPECT_EQ(heard, (std::vector<LPARAM>{MAKELPARAM(0, CD_LBSELADD), MAKELPARAM(2, CD_LBSELADD),
                                              MAKELPARAM(0, CD_LBSELSUB)}));
        InjectKeyPress(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

// The hook sees the owner-drawn entries first; the drive box's field is drawn in the
// dialog's font, as its list is.
TEST_F(FileDialogHookTest, OwnerDrawnEntriesComeWithTheDialogsFont) {
    OPENFILENAME ofn = HookedOfn();
    std::vector<HGDIOBJ> fonts;
    HookAnswer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> UINT {
        if (message == WM_DRAWITEM) {
            const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (dis.CtlID == cmb2) fonts.push_back(GetCurrentObject(dis.hDC, OBJ_FONT));
        }
        return FALSE;
    };
    Idle([&](HWND dlg) {
        const HGDIOBJ dialogFont(static_cast<WORD>(SendMessage(dlg, WM_GETFONT, 0, 0)));
        ASSERT_FALSE(fonts.empty());
        for (const HGDIOBJ font : fonts) EXPECT_EQ(font, dialogFont);
        InjectKeyPress(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

// The players' "Load File" dialog: their template with an extra check box, and a hook that
// looks after it while the dialog does all its usual work.
TEST_F(FileDialogHookTest, AProgramsTemplateBringsItsOwnControlsWhichItsHookServes) {
    OPENFILENAME ofn = HookedOfn(OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST);
    ofn.lpTemplateName = "LOADFILE";
    constexpr int kAudition = 821;
    bool audition = false;
    HookAnswer() = [&](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> UINT {
        if (message == WM_COMMAND && wParam == kAudition) audition = IsDlgButtonChecked(dlg, kAudition) != 0;
        return FALSE;
    };
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(dlg), "Load File");
        EXPECT_EQ(Entries(Files(dlg)), (std::vector<std::string>{"bells.wav", "chimes.wav", "gong.wav", "mornin~1.wav"}));
        EXPECT_EQ(Directory(dlg), "c:\\sounds");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
        Click(CentreOf(GetDlgItem(dlg, kAudition)));
    });
    Idle([&](HWND dlg) {
        EXPECT_TRUE(audition);
        TypeAndEnter(dlg, "classic");
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Directory(dlg), "c:\\sounds\\classic");
        DoubleClick(ListItemPoint(Files(dlg), 0));
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds\\classic\\piano.wav");
}

TEST_F(FileDialogHookTest, ATemplateInMemoryIsTakenByItsHandle) {
    user::DialogTemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION, 10, 10, 200, 100, "From Memory", {}, 8,
                                 "MS Sans Serif");
    const DWORD child = WS_CHILD | WS_VISIBLE;
    t.Item(0x81, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 100, 12, edt1, "");
    t.Item(0x83, child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, 4, 20, 100, 60, lst1, "");
    t.Item(0x82, child, 110, 20, 80, 9, 900, "Extra");
    t.Item(0x80, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 4, 50, 14, IDOK, "OK");
    t.Item(0x80, child | BS_PUSHBUTTON | WS_TABSTOP, 140, 60, 50, 14, IDCANCEL, "Cancel");
    const std::vector<uint8_t>& bytes = t.Bytes();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);

    OPENFILENAME ofn = Ofn(OFN_ENABLETEMPLATEHANDLE);
    ofn.hInstance = HINSTANCE(static_cast<WORD>(block));
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(dlg), "From Memory");
        EXPECT_EQ(Text(GetDlgItem(dlg, 900)), "Extra");
        EXPECT_EQ(SendMessage(Files(dlg), LB_GETCOUNT, 0, 0), 4);
        DoubleClick(ListItemPoint(Files(dlg), 0));
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds\\bells.wav");
    GlobalFree(block);
}

}  // namespace
}  // namespace zq::commdlg::test
