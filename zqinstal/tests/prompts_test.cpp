// The disk prompt and the file-conflict dialog as a user meets them: their texts, the edit
// that changes the source folder, the buttons and their results, Exit Setup's question.
#include <cstdlib>

#include "prompts.h"
#include "setup_fixture.h"
#include "setup_ids.h"
#include "setup_script.h"

namespace zq::setup::test {
namespace {

class Prompts : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        Write("DISK1/SETUP.INF", "[disks]\r\n1=Setup Disk\r\n3=Disk 3 - Drivers\r\n");
        ASSERT_TRUE(LoadSetupScript("C:\\DISK1\\SETUP.INF"));
        WriteProfileString("intl", "sShortDate", "M/d/yy");
        WriteProfileString("intl", "iTime", "0");
        WriteProfileString("intl", "sTime", ":");
        WriteProfileString("intl", "s1159", "AM");
        WriteProfileString("intl", "s2359", "PM");
    }
    // Pictures of the dialogs for a person to look at, when ZQ_SETUP_SHOTS names a folder.
    static void Shot(HWND hwnd, const char* name) {
        if (const char* dir = std::getenv("ZQ_SETUP_SHOTS")) {
            const std::string path = std::string(dir) + "/" + name + ".png";
            ZqSaveWindowAsPng(hwnd, path.c_str());
        }
    }
    static DWORD Selection(HWND edit) { return static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)); }
};

TEST_F(Prompts, TheDiskPromptNamesTheDiskAndStartsWithTheSourceFolder) {
    lstrcpy(g_setup.title, "Tunestack Setup");
    const HWND owner = Owner({100, 80, 600, 480});
    Answer([&](const Modal& m) {
        EXPECT_EQ(m.caption, "Tunestack Setup");
        EXPECT_EQ(m.text, "Please insert the Disk 3 - Drivers.");
        const HWND edit = GetDlgItem(m.hwnd, IDC_PATH);
        EXPECT_EQ(WindowText(edit), "C:\\DISK1\\");
        EXPECT_EQ(Selection(edit), MAKELONG(0, 9));  // all of it selected
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m.hwnd, IDOK)));
        RECT dialog, around;
        GetWindowRect(m.hwnd, &dialog);
        GetWindowRect(owner, &around);
        EXPECT_NEAR((dialog.left + dialog.right) / 2, (around.left + around.right) / 2, 1);
        EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (around.top + around.bottom) / 2, 1);
        Shot(m.hwnd, "disk_prompt");
        Press(m.hwnd, IDCANCEL);
    });
    EXPECT_EQ(PromptForDisk(owner, 3), PROMPT_CANCEL);
    EXPECT_STREQ(g_setup.sourceDir, "C:\\DISK1\\");
}

TEST_F(Prompts, TypingADriveAndOkGivesItsRootAsTheSourceFolder) {
    Answer([](const Modal&) { TypeText("a:"); });  // replaces the selected text
    Answer([](const Modal& m) {
        EXPECT_EQ(ItemText(m.hwnd, IDC_PATH), "a:");
        Press(m.hwnd, IDOK);
    });
    EXPECT_EQ(PromptForDisk(HWND(), 1), PROMPT_RETRY);
    EXPECT_STREQ(g_setup.sourceDir, "a:\\");
}

TEST_F(Prompts, EveryChangeOfTheEditGoesToTheSourceFolderAndAnEmptyOneDisablesOk) {
    Answer([](const Modal& m) {
        SetDlgItemText(m.hwnd, IDC_PATH, "");
        EXPECT_STREQ(g_setup.sourceDir, "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m.hwnd, IDOK)));
        SetDlgItemText(m.hwnd, IDC_PATH, "d:\\disk2");
        EXPECT_STREQ(g_setup.sourceDir, "d:\\disk2");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m.hwnd, IDOK)));
        Press(m.hwnd, IDCANCEL);
    });
    EXPECT_EQ(PromptForDisk(HWND(), 2), PROMPT_CANCEL);
    EXPECT_STREQ(g_setup.sourceDir, "d:\\disk2");  // Cancel does not take the change back
    EXPECT_EQ(Shown().front().text, "Please insert the .");  // disk 2 has no label
}

TEST_F(Prompts, TheEditTakesAtMost127Characters) {
    Answer([](const Modal&) { TypeText("c:\\" + std::string(130, 'x')); });
    Answer([](const Modal& m) { Press(m.hwnd, IDOK); });
    EXPECT_EQ(PromptForDisk(HWND(), 1), PROMPT_RETRY);
    EXPECT_EQ(std::string(g_setup.sourceDir).size(), 127u);
}

TEST_F(Prompts, ExitSetupAsksFirst) {
    Answer([](const Modal& m) { Press(m.hwnd, IDC_EXITSETUP); });
    AnswerWith(IDNO, "Are you sure you want to cancel the software installation?");
    Answer([](const Modal& m) {
        EXPECT_EQ(m.text, "Please insert the Setup Disk.");  // still open
        Press(m.hwnd, IDC_EXITSETUP);
    });
    AnswerWith(IDYES);
    EXPECT_EQ(PromptForDisk(HWND(), 1), PROMPT_EXIT);
}

class Conflict : public Prompts {
protected:
    FileEntry Entry() {
        FileEntry e{};
        lstrcpy(e.name, "vol.dll");
        e.destination = g_setup.destDir;
        e.newVersionMs = 0x00020001, e.newVersionLs = 0x0000001E;  // 2.1.0.30
        e.oldVersionMs = 0x00030000, e.oldVersionLs = 0x00000005;  // 3.0.0.5
        e.newDate = DosDate(1995, 2, 1), e.newTime = DosTime(14, 5, 8);
        e.oldDate = DosDate(1995, 3, 1), e.oldTime = DosTime(0, 30, 0);
        e.newSize = 12345, e.oldSize = 999;
        return e;
    }
};

TEST_F(Conflict, BothFilesAreShownWithVersionsDatesAndTimes) {
    FileEntry e = Entry();
    Answer([](const Modal& m) {
        EXPECT_EQ(m.caption, "Confirm File Install:  vol.dll");
        EXPECT_EQ(m.text, "A newer version of this file appears to have been installed:");
        EXPECT_EQ(ItemText(m.hwnd, IDC_NEWVERSION), "Version 2.01.030");
        EXPECT_EQ(ItemText(m.hwnd, IDC_OLDVERSION), "Version 3.00.005");
        EXPECT_EQ(ItemText(m.hwnd, IDC_NEWSTAMP), "2/1/95  2:05:08 PM");
        EXPECT_EQ(ItemText(m.hwnd, IDC_OLDSTAMP), "3/1/95  12:30:00 AM");
        Shot(m.hwnd, "file_conflict");
        Press(m.hwnd, IDOK);
    });
    EXPECT_EQ(ConfirmFileConflict(HWND(), &e), PROMPT_INSTALL);
}

TEST_F(Conflict, WithoutVersionsTheSizesAreShown) {
    FileEntry e = Entry();
    e.newVersionMs = e.oldVersionMs = 0;
    e.newVersionLs = 7;  // the second halves alone do not count
    Answer([](const Modal& m) {
        EXPECT_EQ(ItemText(m.hwnd, IDC_NEWVERSION), "12345 bytes");
        EXPECT_EQ(ItemText(m.hwnd, IDC_OLDVERSION), "999 bytes");
        Press(m.hwnd, IDC_SKIP);
    });
    EXPECT_EQ(ConfirmFileConflict(HWND(), &e), PROMPT_SKIP);
    // One version of the two is enough for both to be shown as versions.
    e.oldVersionMs = 0x00010000;
    Answer([](const Modal& m) {
        EXPECT_EQ(ItemText(m.hwnd, IDC_NEWVERSION), "Version 0.00.007");
        EXPECT_EQ(ItemText(m.hwnd, IDC_OLDVERSION), "Version 1.00.005");
        Press(m.hwnd, IDC_EXITSETUP);
    });
    AnswerWith(IDNO);
    Answer([](const Modal& m) { Press(m.hwnd, IDC_EXITSETUP); });
    AnswerWith(IDYES);
    EXPECT_EQ(ConfirmFileConflict(HWND(), &e), PROMPT_EXIT);
}

}  // namespace
}  // namespace zq::setup::test
