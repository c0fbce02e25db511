// A whole installation from prepared disk folders: drive A: holds the first disk (gzip
// files under their compressed names, plain files, a folder of compressed drivers), a
// second disk lies elsewhere and is found through the disk prompt, and the destination is
// a drive of its own. The script is read, its directories made, and the rows copied one
// after the other as the copy dialog copies them, with every answer a user can give.
#include "copy_engine.h"
#include "install_model.h"
#include "setup_fixture.h"
#include "setup_ids.h"
#include "setup_script.h"

namespace zq::setup::test {
namespace {

constexpr DWORD kUsEnglish = 0x04E40409;
constexpr DWORD kGerman = 0x04E40407;

class InstallDisk : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        const std::string base = root_.dir();
        fs::create_directories(base + "/floppy");
        fs::create_directories(base + "/target");
        root_.WriteFile("../platform.ini", "[drives]\nA=" + base + "/floppy,removable\nD=" + base + "/target\n");
        kernel::ReloadPathConfiguration();
        lstrcpy(g_setup.sourceDir, "A:\\");
        lstrcpy(g_setup.destDir, "d:\\audio");
    }

    // Files of the disks, by drive: "A" is the first disk, "C" the data root.
    void Put(const std::string& where, const std::string& bytes, int year = 1995, int month = 6, int day = 1) {
        const std::string native = NativeOf(where);
        fs::create_directories(fs::path(native).parent_path());
        std::ofstream(native, std::ios::binary) << bytes;
        const kernel::DosDateTime dos{DosDate(year, month, day), DosTime(10, 0, 0)};
        time_t moment = 0;
        kernel::TimeFromDosDateTime(dos, moment);
        fs::last_write_time(native, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(moment)));
    }
    // A DOS path of any drive as a native one (created or not).
    static std::string NativeOf(const std::string& dos) {
        std::string native;
        EXPECT_TRUE(kernel::DosToNative(dos, native)) << dos;
        return native;
    }
    static std::string ReadDos(const std::string& dos) {
        std::ifstream in(NativeOf(dos), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static bool ExistsDos(const std::string& dos) { return fs::exists(NativeOf(dos)); }
    static WORD DateOf(const std::string& dos) {
        DOSFINDDATA found{};
        EXPECT_EQ(DosFindFirst(dos.c_str(), _A_NORMAL, &found), 0u) << dos;
        DosFindClose(&found);
        return found.wr_date;
    }
    // Every .TMP or .OLD file under a native folder.
    static std::vector<std::string> Leftovers(const std::string& native) {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(native)) {
            const std::string ext = entry.path().extension();
            if (ext == ".TMP" || ext == ".OLD") found.push_back(entry.path());
        }
        return found;
    }

    // The copy dialog's loop: row after row until one ends the installation.
    std::vector<int> CopyAll(HWND dialog, const std::function<void(UINT)>& beforeRow = nullptr) {
        std::vector<int> actions;
        for (UINT i = 0; i < g_setup.fileCount; ++i) {
            if (beforeRow) beforeRow(i);
            const int action = CopyFileRow(&g_setup.fileTable[i], dialog);
            actions.push_back(action);
            if (action == ACTION_CANCEL || action == ACTION_EXIT) break;
        }
        return actions;
    }
};

TEST_F(InstallDisk, EveryKindOfRowIsInstalledSkippedRetriedOrEndsTheInstallation) {
    const std::string mixer = NeFile(0x00020001, 0x0000001E, kUsEnglish) + Sample(40000, 2);
    const std::string big = Sample(400000, 3);
    Put("A:\\SETUP.INF",
        "; the first disk's script\r\n"
        "[setup]\r\n"
        "language=skip\r\n"
        "[disks]\r\n"
        "1=Setup Disk\r\n"
        "2=Disk 2 - Drivers\r\n"
        "[dirs]\r\n"
        "drivers\r\n"
        "sounds\r\n"
        "[files]\r\n"
        "zqmixer.exe=Mixer\r\n"
        "readme.txt=Read me\r\n"
        "vol.dll=Volume library,S\r\n"
        "..\\win.ini=Not ours\r\n"
        "drivers\\*.drv=Drivers\r\n"
        "sounds\\*.wav=Sounds\r\n"
        "older.dll=Older library\r\n"
        "newer.dll=Newer library\r\n"
        "german.dll=Translated library\r\n"
        "big.dat=Samples\r\n"
        "2:drivers\\opl.drv=FM driver\r\n"
        "2:manual.hlp=Manual,W\r\n"
        "2:locked.dll=Locked library\r\n"
        "2:never.dll=Never reached\r\n");
    Put("A:\\ZQMIXER.EXZ", Gzip(mixer, false, "zqmixer.exe"), 1995, 2, 1);
    Put("A:\\README.TXT", "Read me first.\r\n", 1995, 2, 2);
    Put("A:\\VOL.DLL", "the plain volume library");
    Put("A:\\VOL.DLZ", Gzip("the compressed volume library", true));
    Put("A:\\DRIVERS\\SND.DRZ", Gzip("sound driver", true));
    Put("A:\\DRIVERS\\MIDI.DRZ", Gzip("midi driver", true));
    Put("A:\\OLDER.DLZ", Gzip(NeFile(0x00010000, 0, kUsEnglish), true), 1995, 1, 1);
    Put("A:\\NEWER.DLZ", Gzip(PeFile(0x00020001, 0, kUsEnglish), true), 1995, 2, 1);
    Put("A:\\GERMAN.DLZ", Gzip(NeFile(0x00030000, 0, kGerman), true));
    Put("A:\\BIG.DAZ", Gzip(big, true));
    Put("C:\\DISK2\\DRIVERS\\OPL.DRZ", Gzip("fm driver", true));
    Put("C:\\DISK2\\MANUAL.HLZ", Gzip("manual", true));
    Put("C:\\DISK2\\LOCKED.DLZ", Gzip("new locked", true));
    Put("C:\\DISK2\\NEVER.DLZ", Gzip("never", true));
    // What is installed already.
    Put("D:\\AUDIO\\OLDER.DLL", NeFile(0x00020000, 0, kUsEnglish), 1995, 5, 1);
    Put("D:\\AUDIO\\NEWER.DLL", NeFile(0x00020000, 0, kUsEnglish), 1995, 3, 1);  // newer date, lower version
    Put("D:\\AUDIO\\GERMAN.DLL", NeFile(0x00020000, 0, kUsEnglish));
    Put("D:\\AUDIO\\LOCKED.DLL", "installed and read-only");
    fs::permissions(NativeOf("D:\\AUDIO\\LOCKED.DLL"), fs::perms::owner_read | fs::perms::group_read);

    ASSERT_TRUE(LoadSetupScript("A:\\setup.inf"));
    ASSERT_TRUE(ExpandScriptMacros());
    AnswerWith(IDOK, "The file ..\\win.ini would be installed outside its directory d:\\audio.  Setup does not "
                     "install it.");
    ReadFileList();
    ASSERT_EQ(g_setup.fileCount, 13u);
    ASSERT_TRUE(MakeDirList());
    EXPECT_TRUE(fs::is_directory(NativeOf("D:\\AUDIO\\DRIVERS")));
    EXPECT_TRUE(fs::is_directory(NativeOf("D:\\AUDIO\\SOUNDS")));

    // The user's answers, in the order the questions come.
    Answer([](const Modal& m) {  // older.dll: the installed one is newer
        EXPECT_EQ(m.caption, "Confirm File Install:  older.dll");
        Press(m.hwnd, IDC_SKIP);
    });
    Answer([](const Modal& m) {  // newer.dll: a higher version, but an older date
        EXPECT_EQ(m.caption, "Confirm File Install:  newer.dll");
        EXPECT_EQ(ItemText(m.hwnd, IDC_NEWVERSION), "Version 2.01.000");
        EXPECT_EQ(ItemText(m.hwnd, IDC_OLDVERSION), "Version 2.00.000");
        Press(m.hwnd, IDOK);
    });
    std::unique_ptr<FileSizeLimit> fullDisk;
    Answer([&](const Modal& m) {  // big.dat: the disk is full, the user makes room
        EXPECT_EQ(m.text.substr(0, 28), "Disk full: cannot copy file.");
        fullDisk->Lift();
        Press(m.hwnd, IDRETRY);
    });
    Answer([](const Modal& m) {  // opl.drv: on the second disk, which is elsewhere
        EXPECT_EQ(m.text, "Please insert the Disk 2 - Drivers.");
        EXPECT_EQ(ItemText(m.hwnd, IDC_PATH), "A:\\");
        SetDlgItemText(m.hwnd, IDC_PATH, "c:\\disk2");
        Press(m.hwnd, IDOK);
    });
    AnswerWith(IDOK, "Unexpected error 00002001 installing file locked.dll to directory d:\\audio.  This file cannot "
                     "be installed.");

    const HWND dialog = Owner();
    const HWND current = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, dialog,
                                      HMENU(IDC_COPYFILE), HINSTANCE(), nullptr);
    const std::vector<int> actions = CopyAll(dialog, [&](UINT row) {
        if (std::string(g_setup.fileTable[row].name) == "big.dat") fullDisk = std::make_unique<FileSizeLimit>(150000);
    });
    EXPECT_EQ(actions, (std::vector<int>{ACTION_INSTALL, ACTION_INSTALL, ACTION_INSTALL, ACTION_INSTALL,
                                         ACTION_INSTALL, ACTION_SKIP, ACTION_INSTALL, ACTION_SKIP, ACTION_INSTALL,
                                         ACTION_INSTALL, ACTION_INSTALL, ACTION_EXIT}));
    EXPECT_EQ(WindowText(current), "Locked library (locked.dll)...");

    // What the destination holds now.
    EXPECT_EQ(ReadDos("D:\\AUDIO\\ZQMIXER.EXE"), mixer);
    EXPECT_EQ(DateOf("D:\\AUDIO\\ZQMIXER.EXE"), DosDate(1995, 2, 1));  // the disk file's date
    EXPECT_EQ(ReadDos("D:\\AUDIO\\README.TXT"), "Read me first.\r\n");
    EXPECT_EQ(DateOf("D:\\AUDIO\\README.TXT"), DosDate(1995, 2, 2));
    EXPECT_EQ(ReadDos("C:\\WINDOWS\\SYSTEM\\VOL.DLL"), "the plain volume library");
    EXPECT_EQ(ReadDos("D:\\AUDIO\\DRIVERS\\SND.DRV"), "sound driver");
    EXPECT_EQ(ReadDos("D:\\AUDIO\\DRIVERS\\MIDI.DRV"), "midi driver");
    EXPECT_TRUE(fs::is_empty(NativeOf("D:\\AUDIO\\SOUNDS")));
    EXPECT_EQ(ReadDos("D:\\AUDIO\\OLDER.DLL"), NeFile(0x00020000, 0, kUsEnglish));  // skipped
    EXPECT_EQ(ReadDos("D:\\AUDIO\\NEWER.DLL"), PeFile(0x00020001, 0, kUsEnglish));  // installed anyway
    EXPECT_EQ(ReadDos("D:\\AUDIO\\GERMAN.DLL"), NeFile(0x00020000, 0, kUsEnglish));  // language: skip
    EXPECT_TRUE(ReadDos("D:\\AUDIO\\BIG.DAT") == big);
    EXPECT_EQ(ReadDos("D:\\AUDIO\\DRIVERS\\OPL.DRV"), "fm driver");
    EXPECT_EQ(ReadDos("C:\\WINDOWS\\MANUAL.HLP"), "manual");
    EXPECT_EQ(ReadDos("D:\\AUDIO\\LOCKED.DLL"), "installed and read-only");
    EXPECT_FALSE(ExistsDos("D:\\AUDIO\\NEVER.DLL"));
    EXPECT_FALSE(ExistsDos("D:\\WIN.INI"));
    EXPECT_STREQ(g_setup.sourceDir, "c:\\disk2");
    EXPECT_TRUE(Leftovers(root_.dir() + "/target").empty());
    EXPECT_TRUE(Leftovers(root_.root() + "/WINDOWS").empty());
    fs::permissions(NativeOf("D:\\AUDIO\\LOCKED.DLL"), fs::perms::owner_all);
}

TEST_F(InstallDisk, AnInstallationEndsAtAFileThatCannotBeReadOrADiskThatIsNotGiven) {
    Put("A:\\SETUP.INF",
        "[files]\r\none.dll=One\r\nbroken.dll=Broken\r\ntwo.dll=Two\r\n3:three.dll=Three\r\nfour.dll=Four\r\n");
    Put("A:\\ONE.DLZ", Gzip("one", true));
    std::string broken = Gzip(Sample(5000), true);
    broken.resize(broken.size() - 4);  // the trailer's length is missing
    Put("A:\\BROKEN.DLL", broken);
    Put("A:\\TWO.DLZ", Gzip("two", true));
    Put("A:\\FOUR.DLZ", Gzip("four", true));
    ASSERT_TRUE(LoadSetupScript("A:\\SETUP.INF"));
    ReadFileList();
    ASSERT_EQ(g_setup.fileCount, 5u);
    fs::create_directories(NativeOf("D:\\AUDIO"));

    AnswerWith(IDOK, "Error reading file broken.dll. Installation cancelled.");
    EXPECT_EQ(CopyAll(HWND()), (std::vector<int>{ACTION_INSTALL, ACTION_CANCEL}));
    EXPECT_EQ(ReadDos("D:\\AUDIO\\ONE.DLL"), "one");
    EXPECT_FALSE(ExistsDos("D:\\AUDIO\\BROKEN.DLL"));
    EXPECT_FALSE(ExistsDos("D:\\AUDIO\\TWO.DLL"));

    // Once the broken file is mended, the run goes on to the disk that is not there.
    Put("A:\\BROKEN.DLL", Gzip("mended", true));
    Answer([](const Modal& m) {
        EXPECT_EQ(m.text, "Please insert the .");
        Press(m.hwnd, IDCANCEL);
    });
    EXPECT_EQ(CopyAll(HWND()), (std::vector<int>{ACTION_INSTALL, ACTION_INSTALL, ACTION_INSTALL, ACTION_CANCEL}));
    EXPECT_EQ(ReadDos("D:\\AUDIO\\TWO.DLL"), "two");
    EXPECT_FALSE(ExistsDos("D:\\AUDIO\\FOUR.DLL"));
    EXPECT_TRUE(Leftovers(root_.dir() + "/target").empty());
}

}  // namespace
}  // namespace zq::setup::test
