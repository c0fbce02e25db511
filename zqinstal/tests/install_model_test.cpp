// The install model: the file table of [files] with its messages and limits, the names
// that would climb out of their destination, the directories of [dirs], and the path
// helpers under them.
#include <cstring>

#include "install_model.h"
#include "setup_fixture.h"
#include "setup_paths.h"
#include "setup_script.h"

namespace zq::setup::test {
namespace {

class InstallModel : public SetupTest {
protected:
    void Load(const std::string& script) {
        Write("DISK1/SETUP.INF", script);
        ASSERT_TRUE(LoadSetupScript("C:\\DISK1\\SETUP.INF"));
    }
    const FileEntry& Row(UINT i) const { return g_setup.fileTable[i]; }
};

TEST_F(InstallModel, FilesLinesGiveDiskNameDescriptionAndDestination) {
    Load("[files]\r\n"
         "2:drivers\\snd.drv=Sound driver,S\r\n"
         "0:x.dll=X\r\n"
         "mixer.exe=Mixer\r\n"
         "win.hlp=Help, w\r\n"
         "3:tools\\conv.exe=Converter, C:\\Tools\\Bin\r\n"
         "70000:big.dat=Big\r\n");
    ReadFileList();
    ASSERT_EQ(g_setup.fileCount, 6u);
    struct Expect {
        WORD disk;
        const char* name;
        const char* description;
        const char* destination;
    };
    const Expect expected[] = {
        {2, "drivers\\snd.drv", "Sound driver", g_setup.systemDir},
        {1, "0:x.dll", "X", g_setup.destDir},
        {1, "mixer.exe", "Mixer", g_setup.destDir},
        {1, "win.hlp", "Help", g_setup.windowsDir},
        {3, "tools\\conv.exe", "Converter", "c:\\tools\\bin"},
        {1, "70000:big.dat", "Big", g_setup.destDir},
    };
    for (UINT i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(Row(i).disk, expected[i].disk);
        EXPECT_STREQ(Row(i).name, expected[i].name);
        EXPECT_STREQ(Row(i).description, expected[i].description);
        EXPECT_STREQ(Row(i).destination, expected[i].destination);
        EXPECT_EQ(Row(i).flags, 0);
        EXPECT_EQ(Row(i).newSize + Row(i).oldSize + Row(i).oldLanguage, 0u);
    }
    // The destinations are the paths themselves, not copies: a later destDir counts.
    EXPECT_EQ(Row(1).destination, g_setup.destDir);
    EXPECT_EQ(Row(4).destination, Row(4).ownDestination);
}

TEST_F(InstallModel, DuplicateKeysShareTheFirstLinesValue) {
    Load("[files]\r\na.dll=First,S\r\na.dll=Second,W\r\n");
    ReadFileList();
    ASSERT_EQ(g_setup.fileCount, 2u);
    for (UINT i = 0; i < 2; ++i) {
        EXPECT_STREQ(Row(i).description, "First");
        EXPECT_EQ(Row(i).destination, g_setup.systemDir);
    }
}

TEST_F(InstallModel, LongNamesAndDescriptionsAreCutAndReported) {
    const std::string name33 = std::string(29, 'n') + ".dll";  // 33 characters
    const std::string desc32(32, 'd');
    Load("[files]\r\n" + name33 + "=Long name\r\nok.dll=" + desc32 + "\r\nshort.dll=" + desc32.substr(1) + "\r\n");
    Answer([&](const Modal& m) {
        EXPECT_EQ(m.text, "Source file path too long");
        EXPECT_EQ(m.caption, name33);
        Press(m.hwnd, IDOK);
    });
    Answer([&](const Modal& m) {
        // Exactly 32 characters are kept whole and still reported.
        EXPECT_EQ(m.text, "Source file description too long");
        EXPECT_EQ(m.caption, desc32);
        Press(m.hwnd, IDOK);
    });
    ReadFileList();
    ASSERT_EQ(g_setup.fileCount, 3u);
    EXPECT_EQ(std::string(Row(0).name), name33.substr(0, 32));
    EXPECT_EQ(std::string(Row(1).description), desc32);
    EXPECT_EQ(std::string(Row(2).description), desc32.substr(1));
}

TEST_F(InstallModel, The201stLineDrawsTooManyFiles) {
    std::string script = "[files]\r\n";
    for (int i = 1; i <= 203; ++i) script += "f" + std::to_string(i) + ".dat=File\r\n";
    Load(script);
    AnswerWith(IDOK, "Too many files!");
    ReadFileList();
    EXPECT_EQ(g_setup.fileCount, 200u);
    EXPECT_STREQ(Row(199).name, "f200.dat");
    ASSERT_EQ(Shown().size(), 1u);  // once, and reading stops there
    EXPECT_EQ(Shown()[0].caption, "Error");
}

TEST_F(InstallModel, NamesThatClimbOutOfTheirDestinationAreRefused) {
    Load("[files]\r\n"
         "..\\win.ini=Escape\r\n"
         "sub\\..\\..\\autoexec.bat=Escape,W\r\n"
         "sub\\..\\fine.dll=Fine\r\n"
         "a\\.\\b\\..\\..\\ok.dll=Fine\r\n"
         "..\\*.ini=Escape\r\n"
         "sub/../../x.dll=Escape\r\n");
    AnswerWith(IDOK,
               "The file ..\\win.ini would be installed outside its directory c:\\audio.  Setup does not install it.");
    AnswerWith(IDOK, "The file sub\\..\\..\\autoexec.bat would be installed outside its directory c:\\windows.  "
                     "Setup does not install it.");
    AnswerWith(IDOK);
    AnswerWith(IDOK);
    ReadFileList();
    ASSERT_EQ(g_setup.fileCount, 2u);
    EXPECT_STREQ(Row(0).name, "sub\\..\\fine.dll");
    EXPECT_STREQ(Row(1).name, "a\\.\\b\\..\\..\\ok.dll");
    for (const Modal& m : Shown()) EXPECT_EQ(m.caption, "Setup");
}

TEST(PathRules, ClimbingNames) {
    struct Case {
        const char* name;
        bool climbs;
    };
    const Case cases[] = {{"x.dll", false},        {"..", true},          {"..\\x", true},
                          {"a\\..\\x", false},     {"a\\..\\..\\x", true}, {".\\..\\x", true},
                          {"a\\\\..\\x", false},   {"a/../../x", true},    {"...\\x", false},
                          {"..x\\y", false},       {"a\\b\\..\\..", false}, {"\\..\\x", true}};
    for (const Case& c : cases) EXPECT_EQ(NameClimbsOut(c.name) != FALSE, c.climbs) << c.name;
}

TEST(PathRules, JoinPath) {
    char out[16];
    EXPECT_EQ(JoinPath(out, sizeof out, "a:\\", "x.dll"), 8u);
    EXPECT_STREQ(out, "a:\\x.dll");
    EXPECT_EQ(JoinPath(out, sizeof out, "c:\\audio", "x.dll"), 14u);
    EXPECT_STREQ(out, "c:\\audio\\x.dll");
    EXPECT_EQ(JoinPath(out, sizeof out, "c:\\audio", ""), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(JoinPath(out, sizeof out, "", "x"), 0u);
    EXPECT_EQ(JoinPath(out, sizeof out, nullptr, "x"), 0u);
    // What does not fit is not written at all: a cut path would name another file.
    EXPECT_EQ(JoinPath(out, sizeof out, "c:\\audio", "xxx.dll"), 0u);  // 16 characters
    EXPECT_STREQ(out, "");
    EXPECT_EQ(JoinPath(out, sizeof out, "c:\\audio", "xx.dll"), 15u);  // just fits
}

TEST_F(InstallModel, DirectoryChainsCreateWhatIsMissing) {
    fs::create_directories(Native("EXIST"));
    EXPECT_TRUE(MakeDirectoryChain("c:\\exist\\new"));
    EXPECT_TRUE(fs::is_directory(Native("EXIST/new")));
    EXPECT_TRUE(MakeDirectoryChain("c:\\one\\two\\three\\"));  // the trailing "\" checks "three" twice
    EXPECT_TRUE(fs::is_directory(Native("one/two/three")));
    EXPECT_TRUE(MakeDirectoryChain("c:/slashes/too"));
    EXPECT_TRUE(fs::is_directory(Native("slashes/too")));
    EXPECT_TRUE(MakeDirectoryChain("c:\\"));
    Write("AFILE", "not a directory");
    EXPECT_FALSE(MakeDirectoryChain("c:\\afile\\new"));
    EXPECT_FALSE(Exists("AFILE/new"));
    EXPECT_FALSE(MakeDirectoryChain("q:\\unmapped"));
    EXPECT_FALSE(MakeDirectoryChain(""));
}

TEST_F(InstallModel, DirsAreMadeUnderTheDestinationOrWhereTheySay) {
    Load("[dirs]\r\nBin\r\nData\\Sounds\r\nc:\\Tools\\Audio\r\n");
    ASSERT_TRUE(MakeDirList());
    EXPECT_TRUE(fs::is_directory(Native("AUDIO/bin")));
    EXPECT_TRUE(fs::is_directory(Native("AUDIO/data/sounds")));
    EXPECT_TRUE(fs::is_directory(Native("tools/audio")));
}

TEST_F(InstallModel, ADirectoryThatCannotBeMadeStopsTheList) {
    Write("AUDIO/BLOCK", "a file in the way");
    Load("[dirs]\r\nfirst\r\nblock\\sub\r\nlast\r\n");
    AnswerWith(IDOK, "Unable to create required directory c:\\audio\\block\\sub.");
    EXPECT_FALSE(MakeDirList());
    EXPECT_TRUE(fs::is_directory(Native("AUDIO/first")));
    EXPECT_FALSE(Exists("AUDIO/last"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, "Setup");
}

}  // namespace
}  // namespace zq::setup::test
