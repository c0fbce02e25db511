// What the file dialogs check before they end with a name: the flags' messages and
// prompts, the default extension, 8.3 and long names, the caller's buffer, several names
// at once, the caller's settings at the start, and the errors that keep the dialog away.
#include <functional>

#include "filedlg_fixture.h"

namespace zq::commdlg::test {
namespace {

TEST_F(FileDialogTest, ATypedNameIsCheckedByTheFlagsBeforeTheDialogEnds) {
    root_.WriteFile("SOUNDS/PLAIN", "no extension");
    struct Case {
        const char* what;
        DWORD flags;
        const char* typed;
        const char* message;  // what the box says, or null when the name is taken
        const char* result;
    };
    const Case cases[] = {
        {"a file that must exist", OFN_FILEMUSTEXIST, "nothere",
         "C:\\SOUNDS\\NOTHERE.WAV\nFile not found.\nPlease verify the correct filename was given.", nullptr},
        {"an existing file", OFN_FILEMUSTEXIST, "gong", nullptr, "c:\\sounds\\gong.wav"},
        {"a name whose file exists only without the default extension", OFN_FILEMUSTEXIST, "plain", nullptr,
         "c:\\sounds\\plain"},
        {"a new file", 0, "nothere", nullptr, "c:\\sounds\\nothere.wav"},
        {"a path that must exist", OFN_PATHMUSTEXIST, "nodir\\x.wav",
         "C:\\SOUNDS\\NODIR\\X.WAV\nPath not found.\nPlease verify the correct path was given.", nullptr},
        {"a path that need not exist", 0, "nodir\\x.wav", nullptr, "c:\\sounds\\nodir\\x.wav"},
        {"a new name longer than 8.3", 0, "toolongname.wav", "C:\\SOUNDS\\TOOLONGNAME.WAV\nThis filename is not valid.",
         nullptr},
        {"a long name where long names are asked for", OFN_LONGNAMES, "Too Long Name.wav", nullptr,
         "c:\\SOUNDS\\Too Long Name.wav"},
        {"a name in another case", 0, "BeLLs.WaV", nullptr, "c:\\sounds\\bells.wav"},
        {"an absolute path elsewhere", OFN_FILEMUSTEXIST, "c:\\docs\\letter.txt", nullptr, "c:\\docs\\letter.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OPENFILENAME ofn = Ofn(c.flags);
        ofn.lpstrDefExt = "wav";
        Idle([&](HWND dlg) { TypeAndEnter(dlg, c.typed); });
        if (c.message) {
            Idle([&](HWND box) {
                EXPECT_EQ(BoxText(box), c.message);
                EXPECT_EQ(Text(box), "Open");
                InjectKeyPress(VK_RETURN);
            });
            Idle([&](HWND dlg) {
                EXPECT_EQ(GetFocus(), Edit(dlg));
                EXPECT_EQ(SendMessage(Edit(dlg), EM_GETSEL, 0, 0), MAKELRESULT(0, Text(Edit(dlg)).size()));
                InjectKeyPress(VK_ESCAPE);
            });
            EXPECT_FALSE(GetOpenFileName(&ofn));
            EXPECT_EQ(CommDlgExtendedError(), 0u);
        } else {
            ASSERT_TRUE(GetOpenFileName(&ofn));
            EXPECT_STREQ(file_, c.result);
        }
    }
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFileAndNoKeepsTheDialogOpen) {
    struct Case {
        const char* what;
        DWORD flags;
        std::vector<UINT> answers;  // one key for each prompt
        BOOL result;
    };
    const Case cases[] = {
        {"answered yes", OFN_OVERWRITEPROMPT, {'Y'}, TRUE},
        {"answered no, then yes", OFN_OVERWRITEPROMPT, {'N', 'Y'}, TRUE},
        {"answered no, then cancelled", OFN_OVERWRITEPROMPT, {'N'}, FALSE},
        {"no prompt asked for", 0, {}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OPENFILENAME ofn = Ofn(c.flags | OFN_HIDEREADONLY);
        ofn.lpstrDefExt = "wav";
        Idle([&](HWND dlg) {
            EXPECT_EQ(Text(dlg), "Save As");
            EXPECT_EQ(Text(GetDlgItem(dlg, stc2)), "Save File as &Type:");
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, chx1)));
            TypeAndEnter(dlg, "bells");
        });
        for (size_t i = 0; i < c.answers.size(); ++i) {
            Idle([&, i](HWND box) {
                EXPECT_EQ(BoxText(box), "C:\\SOUNDS\\BELLS.WAV already exists.\nDo you want to replace it?");
                EXPECT_EQ(Text(box), "Save As");
                InjectKeyPress(c.answers[i]);
            });
            if (c.answers[i] == 'N')
                Idle([&, i](HWND) {
                    if (i + 1 < c.answers.size()) InjectKeyPress(VK_RETURN);  // the name is still there
                    else InjectKeyPress(VK_ESCAPE);
                });
        }
        EXPECT_EQ(GetSaveFileName(&ofn), c.result);
        if (c.result) {
            EXPECT_STREQ(file_, "c:\\sounds\\bells.wav");
        }
    }
}

TEST_F(FileDialogTest, ABufferTooSmallForThePathEndsTheDialogWithTheSizeItNeeds) {
    OPENFILENAME ofn = Ofn();
    ofn.nMaxFile = 10;
    std::memset(file_, 'x', sizeof file_);
    file_[0] = '\0';
    Idle([&](HWND dlg) { TypeAndEnter(dlg, "gong.wav"); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // "c:\sounds\gong.wav" and its terminator.
    EXPECT_EQ(static_cast<unsigned char>(file_[0]) | static_cast<unsigned char>(file_[1]) << 8, 19);
    for (size_t i = 2; i < sizeof file_; ++i) ASSERT_EQ(file_[i], 'x') << "byte " << i;
}

TEST_F(FileDialogTest, ErrorsInTheCallersStructureKeepTheDialogAway) {
    struct Case {
        const char* what;
        std::function<void(OPENFILENAME&)> spoil;
        DWORD error;
    };
    const Case cases[] = {
        {"a wrong size", [](OPENFILENAME& o) { o.lStructSize = 12; }, CDERR_STRUCTSIZE},
        {"a hook asked for but missing", [](OPENFILENAME& o) { o.Flags |= OFN_ENABLEHOOK; }, CDERR_NOHOOK},
        {"a template not in the module",
         [](OPENFILENAME& o) {
             o.Flags |= OFN_ENABLETEMPLATE;
             o.lpTemplateName = "NOSUCHTEMPLATE";
         },
         CDERR_FINDRESFAILURE},
        {"a template without a module",
         [](OPENFILENAME& o) {
             o.Flags |= OFN_ENABLETEMPLATE;
             o.hInstance = HINSTANCE();
             o.lpTemplateName = "LOADFILE";
         },
         CDERR_NOHINSTANCE},
        {"an initial name DOS cannot hold", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "a<b"); },
         FNERR_INVALIDFILENAME},
        {"an owner that is gone", [](OPENFILENAME& o) { o.hwndOwner = HWND(0x7FF0); }, CDERR_DIALOGFAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OPENFILENAME ofn = Ofn();
        c.spoil(ofn);
        EXPECT_FALSE(GetOpenFileName(&ofn));
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
    EXPECT_FALSE(GetOpenFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(FileDialogTest, TheSixteenBitStructureSizeIsTakenToo) {
    OPENFILENAME ofn = Ofn();
    ofn.lStructSize = OPENFILENAME_SIZE16;
    Idle([&](HWND dlg) { DoubleClick(ListItemPoint(Files(dlg), 0)); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds\\bells.wav");
}

TEST_F(FileDialogTest, SeveralFilesChosenComeBackAsTheDirectoryAndTheirNames) {
    OPENFILENAME ofn = Ofn(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_LONGNAMES);
    Idle([&](HWND dlg) {
        EXPECT_TRUE(GetWindowLong(Files(dlg), GWL_STYLE) & LBS_EXTENDEDSEL);
        EXPECT_EQ(Entries(Files(dlg)),
                  (std::vector<std::string>{"BELLS.WAV", "CHIMES.WAV", "GONG.WAV", "Morning Birds.wav"}));
        Click(ListItemPoint(Files(dlg), 0));
        InjectKey(VK_SHIFT, true);
        Click(ListItemPoint(Files(dlg), 1));
        InjectKey(VK_SHIFT, false);
        InjectKey(VK_CONTROL, true);
        Click(ListItemPoint(Files(dlg), 3));
        InjectKey(VK_CONTROL, false);
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(Edit(dlg)), "BELLS.WAV CHIMES.WAV mornin~1.wav");
        Click(CentreOf(GetDlgItem(dlg, IDOK)));
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\SOUNDS BELLS.WAV CHIMES.WAV mornin~1.wav");
    EXPECT_EQ(ofn.nFileOffset, 10u);
    EXPECT_EQ(ofn.nFileExtension, 0u);
}

TEST_F(FileDialogTest, SeveralTypedNamesMustEachExistInTheCurrentDirectory) {
    OPENFILENAME ofn = Ofn(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    Idle([&](HWND dlg) { TypeAndEnter(dlg, "gong.wav nothere.wav"); });
    Idle([&](HWND box) {
        EXPECT_EQ(BoxText(box), "C:\\SOUNDS\\NOTHERE.WAV\nFile not found.\nPlease verify the correct filename was given.");
        InjectKeyPress(VK_RETURN);
    });
    Idle([&](HWND dlg) { TypeAndEnter(dlg, "gong.wav c:\\docs\\letter.txt"); });
    Idle([&](HWND box) {
        EXPECT_EQ(BoxText(box), "C:\\DOCS\\LETTER.TXT\nThis filename is not valid.");
        InjectKeyPress(VK_RETURN);
    });
    Idle([&](HWND dlg) { TypeAndEnter(dlg, "gong.wav bells.wav"); });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file_, "c:\\sounds gong.wav bells.wav");
}

TEST_F(FileDialogTest, LongNamesAreShownAndReturnedAsOnDisk) {
    root_.WriteFile("SOUNDS/Field Recordings/RAIN.WAV", "RIFF");
    for (const bool longNames : {false, true}) {
        SCOPED_TRACE(longNames ? "long names" : "8.3 names");
        OPENFILENAME ofn = Ofn(longNames ? OFN_LONGNAMES : 0);
        Idle([&](HWND dlg) {
            const std::vector<std::string> files = Entries(Files(dlg));
            const std::vector<std::string> folders = Entries(Folders(dlg));
            EXPECT_EQ(files.back(), longNames ? "Morning Birds.wav" : "mornin~1.wav");
            EXPECT_EQ(folders[3], longNames ? "Field Recordings" : "fieldr~1");
            DoubleClick(ListItemPoint(Folders(dlg), 3));
        });
        Idle([&](HWND dlg) {
            EXPECT_EQ(Directory(dlg), longNames ? "c:\\SOUNDS\\Field Recordings" : "c:\\sounds\\fieldr~1");
            DoubleClick(ListItemPoint(Files(dlg), 0));
        });
        ASSERT_TRUE(GetOpenFileName(&ofn));
        EXPECT_STREQ(file_, longNames ? "c:\\SOUNDS\\Field Recordings\\RAIN.WAV" : "c:\\sounds\\fieldr~1\\rain.wav");
        EXPECT_STREQ(title_, longNames ? "RAIN.WAV" : "rain.wav");
        ASSERT_EQ(DosSetCurrentDirectory("C:\\SOUNDS"), 0u);
    }
}

TEST_F(FileDialogTest, TheCallersTitleDirectoryInitialNameAndButtonsShowAtTheStart) {
    struct Case {
        const char* what;
        std::function<void(OPENFILENAME&)> set;
        std::function<void(HWND)> check;
    };
    const Case cases[] = {
        {"a title", [](OPENFILENAME& o) { o.lpstrTitle = "Set Alarm Sound"; },
         [](HWND dlg) { EXPECT_EQ(Text(dlg), "Set Alarm Sound"); }},
        {"an initial directory", [](OPENFILENAME& o) { o.lpstrInitialDir = "c:\\docs"; },
         [](HWND dlg) {
             EXPECT_EQ(Directory(dlg), "c:\\docs");
             EXPECT_EQ(CurrentDirectory(), "C:\\DOCS");
         }},
        {"an initial pattern", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "*.txt"); },
         [](HWND dlg) {
             EXPECT_EQ(Text(Edit(dlg)), "*.txt");
             EXPECT_EQ(Entries(Files(dlg)), (std::vector<std::string>{"notes.txt"}));
         }},
        {"an initial pattern in another directory", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "c:\\docs\\*.txt"); },
         [](HWND dlg) {
             EXPECT_EQ(Text(Edit(dlg)), "*.txt");
             EXPECT_EQ(Entries(Files(dlg)), (std::vector<std::string>{"letter.txt"}));
         }},
        {"an initial directory as the name", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "..\\docs"); },
         [](HWND dlg) {
             EXPECT_EQ(Directory(dlg), "c:\\docs");
             EXPECT_EQ(Text(Edit(dlg)), "*.wav");
         }},
        {"an initial name", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "c:\\sounds\\gong.wav"); },
         [](HWND dlg) { EXPECT_EQ(Text(Edit(dlg)), "c:\\sounds\\gong.wav"); }},
        {"read only checked", [](OPENFILENAME& o) { o.Flags |= OFN_READONLY; },
         [](HWND dlg) { EXPECT_TRUE(IsDlgButtonChecked(dlg, chx1)); }},
        {"read only hidden", [](OPENFILENAME& o) { o.Flags |= OFN_HIDEREADONLY; },
         [](HWND dlg) { EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, chx1))); }},
        {"help shown", [](OPENFILENAME& o) { o.Flags |= OFN_SHOWHELP; },
         [](HWND dlg) { EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, pshHelp))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DosSetCurrentDirectory("C:\\SOUNDS"), 0u);
        OPENFILENAME ofn = Ofn();
        c.set(ofn);
        Idle([&](HWND dlg) {
            c.check(dlg);
            InjectKeyPress(VK_ESCAPE);
        });
        EXPECT_FALSE(GetOpenFileName(&ofn));
    }
}

TEST_F(FileDialogTest, TheReadOnlyBoxAndHelpButtonReportToTheCaller) {
    OPENFILENAME ofn = Ofn(OFN_SHOWHELP | OFN_READONLY);
    user::test::Log().clear();
    Idle([&](HWND dlg) {
        Click(CentreOf(GetDlgItem(dlg, pshHelp)));
        Click(CentreOf(GetDlgItem(dlg, chx1)));
    });
    Idle([&](HWND dlg) {
        const std::vector<user::test::Recorded> help = Received(owner_, RegisterWindowMessage(HELPMSGSTRING));
        ASSERT_EQ(help.size(), 1u);
        EXPECT_EQ(help[0].lParam, reinterpret_cast<LPARAM>(&ofn));
        EXPECT_FALSE(IsDlgButtonChecked(dlg, chx1));
        TypeAndEnter(dlg, "gong.wav");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_FALSE(ofn.Flags & OFN_READONLY);
}

TEST_F(FileDialogTest, NoChangeDirPutsTheCurrentDirectoryBackWhateverTheUserVisited) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        OPENFILENAME ofn = Ofn(OFN_NOCHANGEDIR);
        Idle([&](HWND dlg) { TypeAndEnter(dlg, "c:\\docs"); });
        Idle([&](HWND dlg) {
            EXPECT_EQ(CurrentDirectory(), "C:\\DOCS");
            if (ok) TypeAndEnter(dlg, "letter.txt");
            else InjectKeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(GetOpenFileName(&ofn), ok ? TRUE : FALSE);
        EXPECT_EQ(CurrentDirectory(), "C:\\SOUNDS");
        if (ok) {
            EXPECT_STREQ(file_, "c:\\docs\\letter.txt");
        }
    }
}

}  // namespace
}  // namespace zq::commdlg::test
