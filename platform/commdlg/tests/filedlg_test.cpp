// The Open and Save As dialogs driven as a user drives them: what they list, choosing a
// file by mouse and keyboard, changing directory, drive and filter, and what the caller's
// structure holds afterwards.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "filedlg_fixture.h"

namespace zq::commdlg::test {
namespace {

TEST_F(FileDialogTest, TheOpenDialogListsTheCurrentDirectoryAndAClickAndOkChooseAFile) {
    OPENFILENAME ofn = Ofn();
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(dlg), "Open");
        EXPECT_EQ(Text(Edit(dlg)), "*.wav");
        EXPECT_EQ(Entries(Files(dlg)), (std::vector<std::string>{"bells.wav", "chimes.wav", "gong.wav", "mornin~1.wav"}));
        EXPECT_EQ(Entries(Folders(dlg)), (std::vector<std::string>{"c:\\", "sounds", "classic", "jazz"}));
        EXPECT_EQ(SendMessage(Folders(dlg), LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(Directory(dlg), "c:\\sounds");
        EXPECT_EQ(ComboEntries(Types(dlg)), (std::vector<std::string>{"Wave Files", "Text Files", "All Files (*.*)"}));
        EXPECT_EQ(SendMessage(Types(dlg), CB_GETCURSEL, 0, 0), 0);
        const std::vector<std::string> drives = ComboEntries(Drives(dlg));
        ASSERT_EQ(drives.size(), 3u);  // C:, D: and Z:
        EXPECT_EQ(drives[0], "c: root");
        EXPECT_EQ(drives[1], "d: other");
        EXPECT_EQ(drives[2], "z:");
        EXPECT_EQ(SendMessage(Drives(dlg), CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(GetFocus(), Edit(dlg));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, chx1)));
        Click(ListItemPoint(Files(dlg), 2));
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(Edit(dlg)), "gong.wav");
        Click(CentreOf(GetDlgItem(dlg, IDOK)));
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file_, "c:\\sounds\\gong.wav");
    EXPECT_EQ(ofn.nFileOffset, 10u);
    EXPECT_EQ(ofn.nFileExtension, 15u);
    EXPECT_STREQ(title_, "gong.wav");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(CurrentDirectory(), "C:\\SOUNDS");
}

}  // namespace
}  // namespace zq::commdlg::test

namespace zq::commdlg::test {
namespace {

TEST_F(FileDialogTest, PicturesOfTheOpenAndSaveDialogs) {
    const std::string dir = testing::TempDir();
    OPENFILENAME ofn = Ofn(OFN_SHOWHELP);
    Idle([&](HWND dlg) {
        EXPECT_TRUE(ZqSaveWindowAsPng(dlg, (dir + "commdlg_open.png").c_str()));
        Click(ListItemPoint(Folders(dlg), 2));
    });
    Idle([&](HWND dlg) {
        RECT combo;
        GetWindowRect(Drives(dlg), &combo);
        Click({combo.right - 6, (combo.top + combo.bottom) / 2});
    });
    Idle([&](HWND dlg) {
        RECT combo;
        GetWindowRect(Drives(dlg), &combo);
        const HWND list = WindowFromPoint({combo.left + 4, combo.bottom + 4});
        EXPECT_TRUE(SaveScreenPng({dlg, list}, dir + "commdlg_open_drives.png"));
        InjectKeyPress(VK_ESCAPE);
    });
    Idle([&](HWND) { InjectKeyPress(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    std::printf("pictures in %s\n", dir.c_str());
}

}  // namespace
}  // namespace zq::commdlg::test

namespace zq::commdlg::test {
namespace {

// Each way of moving about ends in a directory whose lists the dialog shows; the process's
// current directory goes along, and stays there after Cancel.
TEST_F(FileDialogTest, DirectoriesAndDrivesChangeByListByTypedPathAndByTheDriveBox) {
    using Step = std::function<void(HWND)>;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* directory;  // the current directory afterwards
        const char* shown;      // the dialog's directory text
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* edit;
    };
    auto dropDrives = [](HWND dlg) {
        RECT combo;
        GetWindowRect(Drives(dlg), &combo);
        Click({combo.right - 6, (combo.top + combo.bottom) / 2});
    };
    auto pickDroppedDrive = [](HWND dlg) {
        RECT combo;
        GetWindowRect(Drives(dlg), &combo);
        const HWND list = WindowFromPoint({combo.left + 4, combo.bottom + 4});
        ASSERT_TRUE(list);
        Click(ListItemPoint(list, 1));
    };
    const std::vector<std::string> classicFolders{"c:\\", "sounds", "classic"};
    const std::vector<std::string> rootFolders{"c:\\", "docs", "sounds"};
    const std::vector<std::string> dFolders{"d:\\", "tunes"};
    const Case cases[] = {
        {"a double click on a subdirectory", {[](HWND dlg) { DoubleClick(ListItemPoint(Folders(dlg), 2)); }},
         "C:\\SOUNDS\\CLASSIC", "c:\\sounds\\classic", {"piano.wav"}, classicFolders, "*.wav"},
        {"a double click on the root", {[](HWND dlg) { DoubleClick(ListItemPoint(Folders(dlg), 0)); }}, "C:\\",
         "c:\\", {}, rootFolders, "*.wav"},
        {"an arrow and Enter in the directory list",
         {[](HWND dlg) {
             SetFocus(Folders(dlg));
             InjectKeyPress(VK_DOWN);
             InjectKeyPress(VK_RETURN);
         }},
         "C:\\SOUNDS\\CLASSIC", "c:\\sounds\\classic", {"piano.wav"}, classicFolders, "*.wav"},
        {"a typed subdirectory", {[this](HWND dlg) { TypeAndEnter(dlg, "jazz"); }}, "C:\\SOUNDS\\JAZZ",
         "c:\\sounds\\jazz", {"sax.wav"}, {"c:\\", "sounds", "jazz"}, "*.wav"},
        {"a typed relative path", {[this](HWND dlg) { TypeAndEnter(dlg, "..\\docs"); }}, "C:\\DOCS", "c:\\docs", {},
         {"c:\\", "docs"}, "*.wav"},
        {"a typed drive", {[this](HWND dlg) { TypeAndEnter(dlg, "d:"); }}, "D:\\", "d:\\", {}, dFolders, "*.wav"},
        {"a typed path with a pattern", {[this](HWND dlg) { TypeAndEnter(dlg, "c:\\docs\\*.txt"); }}, "C:\\DOCS",
         "c:\\docs", {"letter.txt"}, {"c:\\", "docs"}, "*.txt"},
        {"the drive box by keyboard",
         {[](HWND dlg) {
             SetFocus(Drives(dlg));
             InjectKeyPress(VK_DOWN);
         }},
         "D:\\", "d:\\", {}, dFolders, "*.wav"},
        {"the drive box by mouse", {dropDrives, pickDroppedDrive}, "D:\\", "d:\\", {}, dFolders, "*.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DosSetCurrentDirectory("C:\\SOUNDS"), 0u);
        OPENFILENAME ofn = Ofn();
        for (const Step& step : c.steps) Idle(step);
        Idle([&](HWND dlg) {
            EXPECT_EQ(CurrentDirectory(), c.directory);
            EXPECT_EQ(Directory(dlg), c.shown);
            EXPECT_EQ(Entries(Files(dlg)), c.files);
            EXPECT_EQ(Entries(Folders(dlg)), c.folders);
            // The current directory is the last open folder: one entry per level from the root.
            const std::string shown = c.shown;
            const LRESULT depth = shown.size() <= 3 ? 0 : std::count(shown.begin(), shown.end(), '\\');
            EXPECT_EQ(SendMessage(Folders(dlg), LB_GETCURSEL, 0, 0), depth);
            EXPECT_EQ(Text(Edit(dlg)), c.edit);
            InjectKeyPress(VK_ESCAPE);
        });
        EXPECT_FALSE(GetOpenFileName(&ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(CurrentDirectory(), c.directory);
    }
}

}  // namespace
}  // namespace zq::commdlg::test

namespace zq::commdlg::test {
namespace {

TEST_F(FileDialogTest, TheTypeBoxChangesTheFilterAndTheKeyboardChoosesAFile) {
    OPENFILENAME ofn = Ofn();
    Idle([&](HWND dlg) {
        SetFocus(Types(dlg));
        InjectKeyPress(VK_DOWN);
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Entries(Files(dlg)), (std::vector<std::string>{"notes.txt"}));
        EXPECT_EQ(Text(Edit(dlg)), "*.txt");
        SetFocus(Files(dlg));
        InjectKeyPress(VK_DOWN);
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(Edit(dlg)), "notes.txt");
        InjectKeyPress(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds\\notes.txt");
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, ADoubleClickOnAFileChoosesIt) {
    OPENFILENAME ofn = Ofn();
    Idle([&](HWND dlg) { DoubleClick(ListItemPoint(Files(dlg), 1)); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds\\chimes.wav");
}

TEST_F(FileDialogTest, ATypedPatternFiltersTheListAndIsKeptAsTheCustomFilter) {
    char custom[40] = "Mine\0*.doc";
    OPENFILENAME ofn = Ofn();
    ofn.lpstrCustomFilter = custom;
    ofn.nMaxCustFilter = sizeof custom;
    Idle([&](HWND dlg) {
        EXPECT_EQ(ComboEntries(Types(dlg)),
                  (std::vector<std::string>{"Mine", "Wave Files", "Text Files", "All Files (*.*)"}));
        EXPECT_EQ(SendMessage(Types(dlg), CB_GETCURSEL, 0, 0), 1);  // filter 1 is the first of lpstrFilter
        TypeAndEnter(dlg, "*.t?t");
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Entries(Files(dlg)), (std::vector<std::string>{"notes.txt"}));
        EXPECT_EQ(Text(Edit(dlg)), "*.t?t");
        TypeAndEnter(dlg, "notes.txt");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds\\notes.txt");
    EXPECT_STREQ(custom, "Mine");
    EXPECT_STREQ(custom + 5, "*.t?t");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, FilterIndexZeroStartsWithTheCustomFilterAndAFilterMayHoldSeveralPatterns) {
    struct Case {
        const char* what;
        const char* filter;
        DWORD index;
        bool custom;  // a custom filter "*.txt" is given
        std::vector<std::string> files;
        const char* edit;
    };
    const std::vector<std::string> wave{"bells.wav", "chimes.wav", "gong.wav", "mornin~1.wav"};
    const std::vector<std::string> all{"bells.wav", "chimes.wav", "gong.wav", "mornin~1.wav", "notes.txt"};
    const Case cases[] = {
        {"the custom filter", kFilter, 0, true, {"notes.txt"}, "*.txt"},
        {"no filters at all", nullptr, 1, false, all, "*.*"},
        {"only the custom filter", nullptr, 1, true, {"notes.txt"}, "*.txt"},
        {"two patterns", "Sounds and notes\0*.wav;*.TXT\0", 1, false, all, "*.wav;*.TXT"},
        {"an index past the last filter", kFilter, 7, false, wave, "*.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char custom[32] = "\0*.txt";  // no description: the pattern stands for it
        OPENFILENAME ofn = Ofn();
        ofn.lpstrFilter = c.filter;
        ofn.nFilterIndex = c.index;
        if (c.custom) {
            ofn.lpstrCustomFilter = custom;
            ofn.nMaxCustFilter = sizeof custom;
        }
        Idle([&](HWND dlg) {
            EXPECT_EQ(Entries(Files(dlg)), c.files);
            EXPECT_EQ(Text(Edit(dlg)), c.edit);
            InjectKeyPress(VK_ESCAPE);
        });
        EXPECT_FALSE(GetOpenFileName(&ofn));
    }
}

}  // namespace
}  // namespace zq::commdlg::test
