// The profile functions on real files: reading rules on hand-written files, enumeration,
// numbers, writes and deletes that keep the file's layout, and which file a name means.
#include <windows.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

// A Windows directory in a fresh data root, with TEST.INI written by hand.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { zq::kernel::WindowsDirectory(); }  // creates C:\WINDOWS
    void WriteIni(const std::string& text) { root.WriteFile("WINDOWS/TEST.INI", text); }
    std::string ReadIni() const { return root.ReadFile("WINDOWS/TEST.INI"); }
    std::string IniPath() const { return root.root() + "/WINDOWS/TEST.INI"; }

    std::string Get(const char* section, const char* key, const char* def, int size, int* count,
                    const char* file = "TEST.INI") {
        std::string buf(static_cast<size_t>(size) + 1, '#');
        *count = GetPrivateProfileString(section, key, def, buf.data(), size, file);
        return buf.substr(0, buf.find('\0'));
    }

    zq::test::TempRoot root;
};

// Odd spacing, duplicates, comments, quotes, CRLF and LF lines, no final newline.
const char kHandWritten[] =
    "; leading comment\r\n"
    "stray=before any section\r\n"
    "[Sound]\r\n"
    "  Volume =  12 \r\n"
    "volume=99\r\n"
    "Name=\"quoted value\"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Blank=   \r\n"
    "Num1=12abc\r\n"
    "Num2=  -5\r\n"
    "Num3=abc\r\n"
    "Big=4294967297\r\n"
    ";Hidden=1\r\n"
    "noequals\r\n"
    "Inline=1 ; not a comment\r\n"
    "\r\n"
    "[ Spaced Section ]\n"
    "\t key with spaces\t= v w \n"
    "[sound]\r\n"
    "Later=1\r\n"
    "[Last]\r\n"
    "final=no newline";

TEST_F(Profile, ReadsValuesWithWindowsRules) {
    WriteIni(kHandWritten);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        int size;
        const char* text;
        int count;
    };
    const Case cases[] = {
        {"SOUND", "volume", "d", 64, "12", 2},          // case, blanks, first key wins
        {"  Sound ", " VOLUME\t", "d", 64, "12", 2},    // blanks around the arguments too
        {"Sound", "Name", "d", 64, "quoted value", 12}, // quotes dropped
        {"Sound", "Single", "d", 64, "x", 1},
        {"Sound", "Half", "d", 64, "\"open", 5},        // an unmatched quote stays
        {"Sound", "Empty", "d", 64, "", 0},             // an empty value is still a value
        {"Sound", "Blank", "d", 64, "", 0},
        {"Sound", "Inline", "d", 64, "1 ; not a comment", 17},
        {"Sound", "Hidden", "d", 64, "d", 1},           // commented-out key
        {"Sound", "noequals", "d", 64, "d", 1},
        {"sound", "Later", "d", 64, "d", 1},            // only the first [sound] counts
        {"", "stray", "d", 64, "d", 1},                 // nothing before the first section
        {"spaced section", "KEY WITH SPACES", "d", 64, "v w", 3},
        {"Last", "final", "d", 64, "no newline", 10},
        {"Sound", "Missing", "dflt  \t ", 64, "dflt", 4},  // default loses trailing blanks
        {"Sound", "Missing", "  lead", 64, "  lead", 6},
        {"Sound", "Missing", nullptr, 64, "", 0},
        {"Nowhere", "x", "d", 64, "d", 1},
        {"Sound", "Name", "d", 6, "quote", 5},          // cut to the buffer
        {"Sound", "Missing", "default", 4, "def", 3},   // the default too
        {"Sound", "Name", "d", 1, "", 0},
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(Get(c.section, c.key, c.def, c.size, &count), c.text) << c.section << "/" << c.key;
        EXPECT_EQ(count, c.count) << c.section << "/" << c.key;
    }
}

TEST_F(Profile, NoBufferWritesNothing) {
    WriteIni(kHandWritten);
    char buf[4] = "##";
    EXPECT_EQ(GetPrivateProfileString("Sound", "Volume", "d", buf, 0, "TEST.INI"), 0);
    EXPECT_EQ(GetPrivateProfileString("Sound", "Volume", "d", buf, -5, "TEST.INI"), 0);
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "d", buf, 0, "TEST.INI"), 0);
    EXPECT_STREQ(buf, "##");
    EXPECT_EQ(GetPrivateProfileString("Sound", "Volume", "d", nullptr, 10, "TEST.INI"), 0);
}

TEST_F(Profile, ReadsNumbers) {
    WriteIni(kHandWritten);
    struct Case {
        const char* section;
        const char* key;
        int def;
        UINT number;
    };
    const Case cases[] = {
        {"Sound", "Num1", 7, 12},                       // "12abc"
        {"Sound", "Num2", 7, static_cast<UINT>(-5)},    // "  -5"
        {"Sound", "Num3", 7, 0},                        // "abc": 0, not the default
        {"Sound", "Empty", 7, 7},                       // "": as if missing
        {"Sound", "Blank", 7, 7},
        {"Sound", "Missing", 7, 7},
        {"Sound", "Missing", -3, static_cast<UINT>(-3)},
        {"Nowhere", "Num1", 7, 7},
        {"Sound", "Volume", 7, 12},
        {"Sound", "Big", 7, 1},                         // wraps in 32 bits
        {"Sound", "Name", 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.def, "TEST.INI"), c.number) << c.key;
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "Num1", 7, "TEST.INI"), 7u);
    EXPECT_EQ(GetPrivateProfileInt("Sound", nullptr, 7, "TEST.INI"), 7u);
}

TEST_F(Profile, EnumeratesKeysAndSections) {
    WriteIni("[A]\r\nab=1\r\n; c=3\r\ncd=2\r\n[Empty]\r\n\r\n[ C ]\nx=1\n[a]\nzz=1\n");
    struct Case {
        const char* section;  // nullptr: the section names
        int size;
        std::string list;
        int count;
    };
    const Case cases[] = {
        {"a", 64, std::string("ab\0cd\0\0", 7), 6},
        {"A", 6, std::string("ab\0c\0\0", 6), 4},  // cut, still double-NUL, size - 2
        {"A", 2, std::string("\0\0", 2), 0},
        {"Empty", 64, std::string("\0\0", 2), 0},
        {"Missing", 64, std::string("\0\0", 2), 0},
        {nullptr, 64, std::string("A\0Empty\0C\0a\0\0", 13), 12},
        {nullptr, 8, std::string("A\0Empt\0\0", 8), 6},
    };
    for (const Case& c : cases) {
        std::string buf(80, '#');
        int count = GetPrivateProfileString(c.section, nullptr, "ignored", buf.data(), c.size, "TEST.INI");
        EXPECT_EQ(count, c.count) << (c.section ? c.section : "(sections)") << " size " << c.size;
        EXPECT_EQ(buf.substr(0, c.list.size()), c.list) << (c.section ? c.section : "(sections)");
    }
}

TEST_F(Profile, WritesKeepTheLayout) {
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        BOOL result;
        const char* after;   // nullptr: still no file
    };
    const Case cases[] = {
        {"replace keeps spelling, spacing and comments", "; top\r\n[A]\r\nKey = old \r\n;c\r\n",
         "a", "KEY", "new", TRUE, "; top\r\n[A]\r\nKey =new\r\n;c\r\n"},
        {"same value leaves the file alone", "[A]\nKey =  same \n", "A", "key", "same", TRUE,
         "[A]\nKey =  same \n"},
        {"new key after the last line of its section", "[A]\nx=1\n\n[B]\n", "A", "y", "2", TRUE,
         "[A]\nx=1\ny=2\n\n[B]\n"},
        {"new key goes to the first of duplicate sections", "[A]\nx=1\n[a]\nx=2\n", "A", "y", "3",
         TRUE, "[A]\nx=1\ny=3\n[a]\nx=2\n"},
        {"new section at the end, LF kept, final newline added", "[A]\nx=1", "B", "k", "v", TRUE,
         "[A]\nx=1\n\n[B]\nk=v\n"},
        {"names are written without surrounding blanks", "", "  S ", " k\t", " v ", TRUE,
         "[S]\r\nk= v \r\n"},
        {"missing file is created, CRLF", nullptr, "S", "k", "v", TRUE, "[S]\r\nk=v\r\n"},
        {"delete key removes every duplicate in the section", "[A]\r\nx=1\r\nX=2\r\ny=3\r\n", "a",
         "x", nullptr, TRUE, "[A]\r\ny=3\r\n"},
        {"delete section removes duplicates too", "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n", "A", nullptr,
         nullptr, TRUE, "[B]\ny=2\n"},
        {"delete of a missing key", "[A]\nx=1\n", "A", "q", nullptr, TRUE, "[A]\nx=1\n"},
        {"delete from a missing file creates nothing", nullptr, "A", nullptr, nullptr, TRUE, nullptr},
        {"key with '=' is refused", "[A]\n", "A", "a=b", "v", FALSE, "[A]\n"},
        {"key starting a section is refused", "[A]\n", "A", "[B]", "v", FALSE, "[A]\n"},
        {"key starting a comment is refused", "[A]\n", "A", ";k", "v", FALSE, "[A]\n"},
        {"empty key is refused", "[A]\n", "A", "  ", "v", FALSE, "[A]\n"},
        {"line break in a value is refused", "[A]\n", "A", "k", "v\r\n[Evil]", FALSE, "[A]\n"},
        {"line break in a key is refused", "[A]\n", "A", "k\nj", "v", FALSE, "[A]\n"},
        {"']' in a section is refused", "[A]\n", "A]x", "k", "v", FALSE, "[A]\n"},
        {"no section but a key is refused", "[A]\n", nullptr, "k", "v", FALSE, "[A]\n"},
        {"all NULL flushes, nothing to do", "[A]\n", nullptr, nullptr, nullptr, TRUE, "[A]\n"},
    };
    for (const Case& c : cases) {
        fs::remove(IniPath());
        if (c.before) WriteIni(c.before);
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "TEST.INI"), c.result) << c.name;
        if (c.after)
            EXPECT_EQ(ReadIni(), c.after) << c.name;
        else
            EXPECT_FALSE(fs::exists(IniPath())) << c.name;
    }
}

TEST_F(Profile, WrittenValuesReadBack) {
    ASSERT_TRUE(WritePrivateProfileString("Mixer", "Left", "75", "TEST.INI"));
    ASSERT_TRUE(WritePrivateProfileString("mixer", "RIGHT", "-8", "TEST.INI"));
    EXPECT_EQ(GetPrivateProfileInt("MIXER", "left", 0, "TEST.INI"), 75u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Mixer", "Right", 0, "TEST.INI")), -8);
    ASSERT_TRUE(WritePrivateProfileString("Mixer", "Left", nullptr, "TEST.INI"));
    EXPECT_EQ(GetPrivateProfileInt("Mixer", "Left", 42, "TEST.INI"), 42u);
    ASSERT_TRUE(WritePrivateProfileString("Mixer", nullptr, nullptr, "TEST.INI"));
    int count;
    EXPECT_EQ(Get(nullptr, nullptr, "", 64, &count), "");
    EXPECT_EQ(count, 0);
}

TEST_F(Profile, FileArgumentNamesTheFile) {
    fs::create_directories(root.root() + "/DATA");
    root.WriteFile("WINDOWS/lower.ini", "[S]\nk=windows dir\n");
    root.WriteFile("DATA/X.INI", "[S]\nk=data dir\n");
    int count;
    EXPECT_EQ(Get("S", "k", "d", 64, &count, "LOWER.INI"), "windows dir");  // case-insensitive
    EXPECT_EQ(Get("S", "k", "d", 64, &count, "c:\\data\\x.ini"), "data dir");
    EXPECT_EQ(Get("S", "k", "d", 64, &count, "C:/DATA/X.INI"), "data dir");
    EXPECT_EQ(Get("S", "k", "d", 64, &count, "Q:\\X.INI"), "d");  // unmapped drive
    EXPECT_EQ(Get("S", "k", "d", 64, &count, nullptr), "d");
    EXPECT_EQ(Get("S", "k", "d", 64, &count, ""), "d");

    EXPECT_TRUE(WritePrivateProfileString("S", "k", "new", "LOWER.INI"));
    EXPECT_EQ(root.ReadFile("WINDOWS/lower.ini"), "[S]\nk=new\n");  // the existing file
    EXPECT_FALSE(fs::exists(root.root() + "/WINDOWS/LOWER.INI"));
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "C:\\DATA\\NEW.INI"));
    EXPECT_EQ(root.ReadFile("DATA/NEW.INI"), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "C:\\NODIR\\NEW.INI"));  // no mkdir
    EXPECT_FALSE(fs::exists(root.root() + "/NODIR"));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "Q:\\X.INI"));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", nullptr));
}

TEST_F(Profile, WinIniForms) {
    ASSERT_TRUE(WriteProfileString("ZqTest", "Answer", "42"));
    EXPECT_NE(root.ReadFile("WINDOWS/WIN.INI").find("[ZqTest]"), std::string::npos);
    EXPECT_EQ(GetProfileInt("zqtest", "answer", 0), 42);
    char buf[8];
    EXPECT_EQ(GetProfileString("ZqTest", "Answer", "", buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "42");
    EXPECT_EQ(GetPrivateProfileInt("ZqTest", "Answer", 0, "win.ini"), 42u);
    ASSERT_TRUE(WriteProfileString("ZqTest", nullptr, nullptr));
    EXPECT_EQ(GetProfileInt("ZqTest", "Answer", -1), -1);
}

TEST_F(Profile, GarbageNeverCrashes) {
    std::string huge = "[A]\r\nk=" + std::string(1 << 20, 'x') + "\r\n";
    std::string binary("[A]\r\nk=ab\0cd\r\n\xff\xfe[\0]\r\n=\r\n[]\r\nz=\x01\r\n", 33);
    int count;
    WriteIni(huge);
    EXPECT_EQ(Get("A", "k", "d", 10, &count), "xxxxxxxxx");
    EXPECT_EQ(count, 9);
    WriteIni(binary);
    EXPECT_EQ(Get("A", "k", "d", 64, &count), "ab");  // a C string ends at the NUL
    EXPECT_EQ(count, 2);
    char list[64];
    EXPECT_GE(GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "TEST.INI"), 0);
    EXPECT_GE(GetPrivateProfileString("A", nullptr, "", list, sizeof list, "TEST.INI"), 0);
    EXPECT_TRUE(WritePrivateProfileString("A", "new", "1", "TEST.INI"));
    std::string after = ReadIni();
    size_t added = after.find("new=1\r\n");  // after the "=" line, the last of section A
    ASSERT_NE(added, std::string::npos);
    EXPECT_EQ(after.erase(added, 7), binary);  // the garbage is kept as it was
    EXPECT_EQ(GetPrivateProfileInt("A", "new", 0, "TEST.INI"), 1u);
}

TEST_F(Profile, WritesKeepPermissionsLinksAndLeaveOnlyTheLockFile) {
    WriteIni("[A]\nx=1\n");
    root.WriteFile("WINDOWS/.TEST.INI.tmp77-3", "left by a writer that died");
    root.WriteFile("WINDOWS/.TEST.INI.tmp1.INI", "someone else's file");
    ASSERT_EQ(chmod(IniPath().c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", "TEST.INI"));
    struct stat st;
    ASSERT_EQ(stat(IniPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A profile file that is a link is edited where it points and stays a link.
    root.WriteFile("ELSEWHERE/REAL.INI", "[A]\nx=1\n");
    fs::create_symlink(root.root() + "/ELSEWHERE/REAL.INI", root.root() + "/WINDOWS/LINK.INI");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "3", "LINK.INI"));
    EXPECT_TRUE(fs::is_symlink(root.root() + "/WINDOWS/LINK.INI"));
    EXPECT_EQ(root.ReadFile("ELSEWHERE/REAL.INI"), "[A]\nx=3\n");

    std::vector<std::string> extra;
    for (const auto& e : fs::directory_iterator(root.root() + "/WINDOWS")) {
        std::string name = e.path().filename().string();
        if (name.front() == '.') extra.push_back(name);
    }
    std::sort(extra.begin(), extra.end());
    // No temporary file left, the dead writer's removed, a file of another shape kept;
    // the link's lock file is beside the file it points to.
    EXPECT_EQ(extra, (std::vector<std::string>{".TEST.INI.lock", ".TEST.INI.tmp1.INI"}));
}

}  // namespace
