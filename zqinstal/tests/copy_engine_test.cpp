// The copy engine row by row: the comparison of versions, languages, dates and times on
// real NE and PE files; what each failure shows and leads to; retries, forced installs
// and skips; the temporary files; the wildcard rows over a folder of compressed files.
#include "copy_engine.h"
#include "setup_fixture.h"
#include "setup_memory.h"
#include "setup_ids.h"
#include "setup_script.h"

namespace zq::setup::test {
namespace {

constexpr DWORD kUsEnglish = 0x04E40409;
constexpr DWORD kGerman = 0x04E40407;

class CopyEngine : public SetupTest {
protected:
    FileEntry& Row(const char* name, const char* description = "File", LPSTR destination = nullptr, WORD disk = 1) {
        FileEntry& e = g_setup.fileTable[0];
        e = FileEntry{};
        lstrcpy(e.name, name);
        lstrcpy(e.description, description);
        e.destination = destination ? destination : g_setup.destDir;
        e.disk = disk;
        return e;
    }
    void Script(const std::string& text) {
        Write("DISK1/SETUP.INF", text);
        ASSERT_TRUE(LoadSetupScript("C:\\DISK1\\SETUP.INF"));
    }
    // The .TMP files left in the destination.
    std::vector<std::string> Leftovers(const std::string& dir = "AUDIO") const {
        std::vector<std::string> temps;
        for (const std::string& name : Listing(dir))
            if (name.size() > 4 && (name.substr(name.size() - 4) == ".TMP" || name.substr(name.size() - 4) == ".OLD"))
                temps.push_back(name);
        return temps;
    }
};

// ---- the comparison

struct CompareCase {
    const char* what;
    std::string installed;  // "" for none
    int installedYear, installedMonth, installedDay, installedHour;
    std::string incoming;
    int year, month, day, hour;
    DWORD mask;
};

TEST_F(CopyEngine, TheComparisonOfVersionLanguageDateAndTime) {
    const std::string v20 = NeFile(0x00020000, 0, kUsEnglish), v21 = NeFile(0x00020001, 0, kUsEnglish);
    const CompareCase cases[] = {
        {"version higher but date older", v20, 1995, 3, 1, 12, v21, 1995, 2, 1, 12, COPY_OLDER},
        {"same version, date and time", v20, 1995, 3, 1, 12, v20, 1995, 3, 1, 12, 0},
        {"same version and date, earlier time", v20, 1995, 3, 1, 12, v20, 1995, 3, 1, 10, COPY_OLDER},
        {"same version, later date", v20, 1995, 3, 1, 12, v20, 1995, 4, 1, 12, 0},
        {"lower version, later date", v21, 1995, 3, 1, 12, v20, 1996, 1, 1, 12, COPY_OLDER},
        {"same first half, lower second", NeFile(0x00020000, 5, kUsEnglish), 1995, 1, 1, 12,
         NeFile(0x00020000, 4, kUsEnglish), 1995, 2, 1, 12, COPY_OLDER},
        {"second halves compared unsigned", NeFile(0x00020000, 0x7FFFFFFF, kUsEnglish), 1995, 1, 1, 12,
         NeFile(0x00020000, 0x80000000, kUsEnglish), 1995, 1, 1, 12, 0},
        {"new file without version information", v20, 1995, 3, 1, 12, "plain bytes", 1996, 1, 1, 12, COPY_LANGUAGE},
        {"another language", v20, 1995, 3, 1, 12, NeFile(0x00030000, 0, kGerman), 1996, 1, 1, 12, COPY_LANGUAGE},
        {"installed without version information", "plain", 1999, 1, 1, 12, v20, 1990, 1, 1, 12, 0},
        {"installed without a language", NeFile(0x00090000, 0, 0), 1999, 1, 1, 12, v20, 1990, 1, 1, 12, 0},
        {"nothing installed", "", 0, 0, 0, 0, v20, 1990, 1, 1, 12, 0},
        {"PE over NE, the same", v20, 1995, 3, 1, 12, PeFile(0x00020000, 0, kUsEnglish), 1995, 3, 1, 12, 0},
        {"PE installed newer", PeFile(0x00030000, 0, kUsEnglish), 1995, 3, 1, 12, v21, 1995, 3, 1, 12, COPY_OLDER},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        Remove("AUDIO/VOL.DLL");
        if (!c.installed.empty()) {
            Write("AUDIO/VOL.DLL", c.installed);
            Stamp("AUDIO/VOL.DLL", c.installedYear, c.installedMonth, c.installedDay, c.installedHour);
        }
        Write("DISK1/VOL.DLZ", Gzip(c.incoming, true));
        Stamp("DISK1/VOL.DLZ", c.year, c.month, c.day, c.hour);
        FileEntry& e = Row("vol.dll");
        ExamineInstalledFile(&e);
        char temp[SETUP_PATH_SIZE] = "";
        const DWORD mask = AttemptCopy(&e, FALSE, temp, sizeof temp);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(Read("AUDIO/VOL.DLL"), mask ? c.installed : c.incoming);
        // A mask with bit 0 leaves the temporary file for the caller; 0 leaves nothing.
        EXPECT_EQ(Leftovers().size(), mask ? 1u : 0u);
        if (mask & COPY_TEMP_LEFT) {
            EXPECT_EQ(Read("AUDIO/" + Leftovers()[0]), c.incoming);
            DosDeleteFile(temp);
            EXPECT_TRUE(Leftovers().empty());
        }
        Remove("DISK1/VOL.DLZ");
    }
}

TEST_F(CopyEngine, TheInstalledAndTheNewFileAreExamined) {
    Write("AUDIO/VOL.DLL", PeFile(0x00030000, 0x00000005, kGerman));
    Stamp("AUDIO/VOL.DLL", 1995, 3, 1, 14, 5, 8);
    FileEntry& e = Row("vol.dll");
    e.oldSize = 77, e.flags = FILE_OLD_HAS_VERSION;  // stale facts of an earlier row
    ExamineInstalledFile(&e);
    EXPECT_EQ(e.flags & FILE_OLD_HAS_VERSION, FILE_OLD_HAS_VERSION);
    EXPECT_EQ(e.oldVersionMs, 0x00030000u);
    EXPECT_EQ(e.oldVersionLs, 5u);
    EXPECT_EQ(e.oldLanguage, kGerman);
    EXPECT_EQ(e.oldDate, DosDate(1995, 3, 1));
    EXPECT_EQ(e.oldTime, DosTime(14, 5, 8));
    EXPECT_EQ(e.oldSize, static_cast<DWORD>(fs::file_size(Native("AUDIO/VOL.DLL"))));

    Write("AUDIO/VOL.DLL", "no version here");
    ExamineInstalledFile(&e);
    EXPECT_EQ(e.flags & FILE_OLD_HAS_VERSION, 0);
    EXPECT_EQ(e.oldLanguage, 0u);
    EXPECT_EQ(e.oldSize, 15u);

    Write("DISK1/NEW.DLL", NeFile(0x00010002, 0x00030004, kUsEnglish));
    Stamp("DISK1/NEW.DLL", 1996, 7, 8, 9, 10, 12);
    ExamineNewFile(&e, "C:\\DISK1\\NEW.DLL");
    EXPECT_EQ(e.newVersionMs, 0x00010002u);
    EXPECT_EQ(e.newVersionLs, 0x00030004u);
    EXPECT_EQ(e.newLanguage, kUsEnglish);
    EXPECT_EQ(e.newDate, DosDate(1996, 7, 8));
    EXPECT_EQ(e.newTime, DosTime(9, 10, 12));
    EXPECT_EQ(e.newSize, static_cast<DWORD>(fs::file_size(Native("DISK1/NEW.DLL"))));
    ExamineNewFile(&e, "C:\\DISK1\\GONE.DLL");
    EXPECT_EQ(e.newSize, 0u);
    EXPECT_EQ(e.newVersionMs, 0u);
}

// ---- rows and the dispatcher

TEST_F(CopyEngine, APlainFileBesideItsCompressedFormIsTheOneUsed) {
    Write("DISK1/VOL.DLL", "plain");
    Write("DISK1/VOL.DLZ", Gzip("compressed", true));
    EXPECT_EQ(CopyRow(&Row("vol.dll"), HWND()), ACTION_INSTALL);
    EXPECT_EQ(Read("AUDIO/VOL.DLL"), "plain");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CopyEngine, TheCopyDialogShowsTheRowBeingCopied) {
    const HWND dialog = Owner();
    const HWND text = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, dialog, HMENU(129),
                                   HINSTANCE(), nullptr);
    Write("DISK1/DRIVERS/SND.DRV", "driver");
    fs::create_directories(Native("WINDOWS/SYSTEM/DRIVERS"));
    EXPECT_EQ(CopyRow(&Row("drivers\\snd.drv", "Sound driver", g_setup.systemDir), dialog), ACTION_INSTALL);
    EXPECT_EQ(WindowText(text), "Sound driver (snd.drv)...");
    EXPECT_EQ(Read("WINDOWS/SYSTEM/DRIVERS/SND.DRV"), "driver");
}

TEST_F(CopyEngine, AMissingFileAsksForItsDiskAndTheAnswerDecides) {
    Script("[disks]\r\n2=Disk 2 - Drivers\r\n");
    Write("OTHER/VOL.DLZ", Gzip("from elsewhere", true));
    Write("OTHER/MIX.DLL", "mixer");
    Answer([](const Modal& m) {
        EXPECT_EQ(m.text, "Please insert the Disk 2 - Drivers.");
        SetDlgItemText(m.hwnd, IDC_PATH, "c:\\other");
        Press(m.hwnd, IDOK);
    });
    const int beeps = Beeps();
    EXPECT_EQ(CopyRow(&Row("vol.dll", "Volume", nullptr, 2), HWND()), ACTION_INSTALL);
    EXPECT_GT(Beeps(), beeps);
    EXPECT_EQ(Read("AUDIO/VOL.DLL"), "from elsewhere");
    // The new folder holds for the rows after it.
    EXPECT_STREQ(g_setup.sourceDir, "c:\\other");
    EXPECT_EQ(CopyRow(&Row("mix.dll"), HWND()), ACTION_INSTALL);

    Answer([](const Modal& m) { Press(m.hwnd, IDCANCEL); });
    EXPECT_EQ(CopyRow(&Row("gone.dll"), HWND()), ACTION_CANCEL);
    Answer([](const Modal& m) { Press(m.hwnd, IDC_EXITSETUP); });
    AnswerWith(IDYES, "Are you sure you want to cancel the software installation?");
    EXPECT_EQ(CopyRow(&Row("gone.dll"), HWND()), ACTION_EXIT);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CopyEngine, AFileThatIsThereButCannotBeReadEndsTheInstallation) {
    struct Case {
        const char* what;
        const char* name;  // on the disk
        std::string bytes;
        bool prompt;       // the plain name is missing: the disk prompt
    };
    std::string badCrc = Gzip(Sample(3000), true);
    badCrc[badCrc.size() - 6] ^= 0x10;
    const Case cases[] = {
        {"header flag 0x02, plain name", "VOL.DLL", WithFlags(Gzip("x", true), 0x0A), false},
        {"header flag 0x02, compressed name only", "VOL.DLZ", WithFlags(Gzip("x", true), 0x0A), true},
        {"an empty file", "VOL.DLL", "", false},
        {"a bad CRC, plain name", "VOL.DLL", badCrc, false},
        {"a bad CRC, compressed name only", "VOL.DLZ", badCrc, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(std::string("DISK1/") + c.name, c.bytes);
        if (c.prompt) {
            Answer([](const Modal& m) {
                EXPECT_EQ(m.text, "Please insert the .");
                Press(m.hwnd, IDCANCEL);
            });
        } else {
            AnswerWith(IDOK, "Error reading file vol.dll. Installation cancelled.");
        }
        EXPECT_EQ(CopyRow(&Row("vol.dll"), HWND()), ACTION_CANCEL);
        EXPECT_FALSE(Exists("AUDIO/VOL.DLL"));
        EXPECT_TRUE(Leftovers().empty()) << "a partial copy was left";
        Remove(std::string("DISK1/") + c.name);
    }
}

TEST_F(CopyEngine, TheConflictDialogsAnswers) {
    const std::string installed = NeFile(0x00020000, 0, kUsEnglish);
    const std::string older = NeFile(0x00010000, 0, kUsEnglish);
    Write("DISK1/VOL.DLZ", Gzip(older, true));
    struct Case {
        int button;
        int action;
        bool replaced;
    };
    for (const Case c : {Case{IDC_SKIP, ACTION_SKIP, false}, Case{IDOK, ACTION_INSTALL, true},
                         Case{IDC_EXITSETUP, ACTION_EXIT, false}}) {
        SCOPED_TRACE(c.button);
        Write("AUDIO/VOL.DLL", installed);
        Answer([&](const Modal& m) {
            EXPECT_EQ(m.caption, "Confirm File Install:  vol.dll");
            EXPECT_EQ(ItemText(m.hwnd, IDC_NEWVERSION), "Version 1.00.000");
            EXPECT_EQ(ItemText(m.hwnd, IDC_OLDVERSION), "Version 2.00.000");
            Press(m.hwnd, c.button);
        });
        if (c.button == IDC_EXITSETUP) AnswerWith(IDYES);
        const int beeps = Beeps();
        EXPECT_EQ(CopyRow(&Row("vol.dll"), HWND()), c.action);
        EXPECT_GT(Beeps(), beeps);
        EXPECT_EQ(Read("AUDIO/VOL.DLL"), c.replaced ? older : installed);
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(CopyEngine, ALanguageThatDiffersIsDecidedByTheScript) {
    const std::string installed = NeFile(0x00020000, 0, kUsEnglish);
    const std::string german = NeFile(0x00030000, 0, kGerman);
    Write("DISK1/VOL.DLZ", Gzip(german, true));
    struct Case {
        const char* setting;  // nullptr: no language key
        int action;
    };
    for (const Case c : {Case{nullptr, ACTION_SKIP}, Case{"skip", ACTION_SKIP}, Case{"copy", ACTION_INSTALL},
                         Case{"ask", ACTION_EXIT}}) {
        SCOPED_TRACE(c.setting ? c.setting : "none");
        Script(c.setting ? std::string("[setup]\r\nlanguage=") + c.setting + "\r\n" : "[setup]\r\n");
        Write("AUDIO/VOL.DLL", installed);
        if (c.action == ACTION_EXIT)
            AnswerWith(IDOK, "Unexpected error 0000000b installing file vol.dll to directory c:\\audio.  This file "
                             "cannot be installed.");
        EXPECT_EQ(CopyRow(&Row("vol.dll"), HWND()), c.action);
        EXPECT_EQ(Read("AUDIO/VOL.DLL"), c.action == ACTION_INSTALL ? german : installed);
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(CopyEngine, AFileThatCannotBeReplacedIsKeptAndEndsSetup) {
    Write("AUDIO/VOL.DLL", "installed");
    fs::permissions(Native("AUDIO/VOL.DLL"), fs::perms::owner_read | fs::perms::group_read);  // DOS read-only
    Write("DISK1/VOL.DLZ", Gzip("new", true));
    AnswerWith(IDOK, "Unexpected error 00002001 installing file vol.dll to directory c:\\audio.  This file cannot "
                     "be installed.");
    EXPECT_EQ(CopyRow(&Row("vol.dll"), HWND()), ACTION_EXIT);
    EXPECT_EQ(Read("AUDIO/VOL.DLL"), "installed");
    EXPECT_TRUE(Leftovers().empty());
    fs::permissions(Native("AUDIO/VOL.DLL"), fs::perms::owner_all);
}

TEST_F(CopyEngine, ARenameThatFailsGivesTheInstalledFileBack) {
    // The row's folder lies on another file system than the destination, where the
    // temporary file is made: the new file can be written, but not renamed into place.
    const fs::path elsewhere = fs::path("/dev/shm") / ("zqsetup-" + std::to_string(getpid()));
    struct stat here {}, there {};
    if (stat(root_.dir().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, Native("AUDIO/SUB"));
    Write("AUDIO/SUB/VOL.DLL", "installed");
    Write("DISK1/SUB/VOL.DLZ", Gzip("new", true));
    AnswerWith(IDOK, "Unexpected error 00002001 installing file sub\\vol.dll to directory c:\\audio.  This file "
                     "cannot be installed.");
    EXPECT_EQ(CopyRow(&Row("sub\\vol.dll"), HWND()), ACTION_EXIT);
    EXPECT_EQ(Read("AUDIO/SUB/VOL.DLL"), "installed");
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(Leftovers("AUDIO/SUB").empty());
    fs::remove_all(elsewhere);
}

TEST_F(CopyEngine, AFullDiskAsksToRetryOrCancel) {
    const std::string big = Sample(300000);
    Write("DISK1/BIG.DAZ", Gzip(big, true));
    Write("DISK1/PLAIN.DAT", big);
    const std::string diskFull =
        "Disk full: cannot copy file.  Delete some files to make room, then choose the Retry button.  To cancel "
        "setup, choose the Cancel button.";
    FileSizeLimit limit(100000);
    Answer([&](const Modal& m) {
        EXPECT_EQ(m.text, diskFull);
        // No partial copy takes up the room the user is asked to make.
        EXPECT_TRUE(Leftovers().empty());
        Press(m.hwnd, IDRETRY);
    });
    Answer([&](const Modal& m) {
        EXPECT_EQ(m.text, diskFull);
        limit.Lift();  // the user made room
        Press(m.hwnd, IDRETRY);
    });
    EXPECT_EQ(CopyRow(&Row("big.dat"), HWND()), ACTION_INSTALL);
    EXPECT_TRUE(Read("AUDIO/BIG.DAT") == big);

    FileSizeLimit again(100000);
    AnswerWith(IDCANCEL, diskFull);
    EXPECT_EQ(CopyRow(&Row("plain.dat"), HWND()), ACTION_CANCEL);  // a plain copy, the same way
    again.Lift();
    EXPECT_FALSE(Exists("AUDIO/PLAIN.DAT"));
    EXPECT_TRUE(Leftovers().empty());
}

BOOL NoLargeBlocks(DWORD bytes) { return bytes < 2048; }

TEST_F(CopyEngine, NoMemoryEndsSetup) {
    Write("DISK1/VOL.DLZ", Gzip("x", true));
    Write("DISK1/PLAIN.DAT", "plain");
    for (const char* name : {"vol.dll", "plain.dat"}) {
        SCOPED_TRACE(name);
        AnswerWith(IDOK, "Insufficient memory.  Setup cancelled.");
        SetSetupAllocHook(NoLargeBlocks);
        EXPECT_EQ(CopyRow(&Row(name), HWND()), ACTION_EXIT);
        SetSetupAllocHook(nullptr);
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(CopyEngine, UnexpectedMasksAndTheKindsNoStepRaises) {
    FileEntry& e = Row("vol.dll");
    AnswerWith(IDOK, "Unexpected error 00000800 installing file vol.dll to directory c:\\audio.  This file cannot "
                     "be installed.");
    EXPECT_EQ(DispatchCopyError(COPY_NOTEMP, &e, HWND()), ACTION_EXIT);
    AnswerWith(IDRETRY, "vol.dll\nThis file is currently in use.  Close any applications that might be using it, "
                        "then continue Setup by clicking the Retry button.");
    EXPECT_EQ(DispatchCopyError(COPY_INUSE, &e, HWND()), ACTION_RETRY);
    AnswerWith(IDCANCEL, "vol.dll\nSharing violation - exit application and choose Retry.");
    EXPECT_EQ(DispatchCopyError(COPY_SHARING | COPY_NOMEMORY, &e, HWND()), ACTION_CANCEL);
    EXPECT_EQ(DispatchCopyError(0, &e, HWND()), ACTION_INSTALL);
}

TEST_F(CopyEngine, PathsTooLongForDosAreRefusedNotCut) {
    lstrcpy(g_setup.destDir, ("c:\\" + std::string(120, 'd')).c_str());
    AnswerWith(IDOK);
    EXPECT_EQ(CopyRow(&Row("a-long-name-of-a-file.dll"), HWND()), ACTION_EXIT);  // mask 0x800
    EXPECT_EQ(Shown().back().text.substr(0, 25), "Unexpected error 00000800");
}

// ---- wildcard rows

TEST_F(CopyEngine, AWildcardRowInstallsEveryCompressedMatchUnderItsOwnExtension) {
    Write("DISK1/DRIVERS/SND.DRZ", Gzip("sound", true));
    Write("DISK1/DRIVERS/MIDI.DRZ", Gzip("midi", true));
    Write("DISK1/DRIVERS/PLAIN.DRV", "plain files do not match");
    Write("DISK1/DRIVERS/OTHER.DLZ", Gzip("another extension", true));
    fs::create_directories(Native("AUDIO/DRIVERS"));
    FileEntry& e = Row("drivers\\*.drv", "Drivers");
    EXPECT_EQ(CopyWildcardRow(&e, HWND()), ACTION_INSTALL);
    EXPECT_EQ(Listing("AUDIO/DRIVERS"), (std::vector<std::string>{"midi.drv", "snd.drv"}));
    EXPECT_EQ(Read("AUDIO/DRIVERS/snd.drv"), "sound");
    EXPECT_EQ(Read("AUDIO/DRIVERS/midi.drv"), "midi");
    EXPECT_EQ(std::string(e.name), "drivers\\snd.drv");  // the last file copied
}

TEST_F(CopyEngine, WildcardPatternsForShortAndMissingExtensions) {
    Write("DISK1/READ.TZ", Gzip("short extension", true));
    Write("DISK1/NOTES.Z", Gzip("no extension", true));
    EXPECT_EQ(CopyFileRow(&Row("*.t"), HWND()), ACTION_INSTALL);
    EXPECT_EQ(Read("AUDIO/read.t"), "short extension");
    EXPECT_EQ(CopyFileRow(&Row("note?"), HWND()), ACTION_INSTALL);
    EXPECT_EQ(Read("AUDIO/notes"), "no extension");
    // A pattern that matches nothing installs nothing and counts as done.
    EXPECT_EQ(CopyFileRow(&Row("*.xyz"), HWND()), ACTION_INSTALL);
}

TEST_F(CopyEngine, AWildcardRowStopsAtTheFirstRowThatIsNotInstalled) {
    Write("DISK1/A.DLZ", Gzip(NeFile(0x00010000, 0, kUsEnglish), true));
    Write("DISK1/B.DLZ", Gzip(NeFile(0x00010000, 0, kUsEnglish), true));
    Write("DISK1/C.DLZ", Gzip(NeFile(0x00010000, 0, kUsEnglish), true));
    Write("AUDIO/B.DLL", NeFile(0x00020000, 0, kUsEnglish));
    Answer([](const Modal& m) {
        EXPECT_EQ(m.caption, "Confirm File Install:  b.dll");
        Press(m.hwnd, IDC_SKIP);
    });
    EXPECT_EQ(CopyWildcardRow(&Row("*.dll"), HWND()), ACTION_SKIP);
    EXPECT_TRUE(Exists("AUDIO/a.dll"));
    EXPECT_FALSE(Exists("AUDIO/c.dll"));
}

}  // namespace
}  // namespace zq::setup::test
