// The _l* file functions and OpenFile: round trips, truncation, handles, sharing, styles.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <windows.h>

#include "kernel/dospath.h"
#include "kernel/files_table.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(CountOpenFiles(), openAtStart_) << "a file was left open"; }
    test::TempRoot root_;
    int openAtStart_ = CountOpenFiles();
};

std::string ReadAll(HFILE f) {
    std::string text;
    char buf[7];  // small on purpose: reads across several calls
    for (;;) {
        UINT n = _lread(f, buf, sizeof buf);
        if (n == static_cast<UINT>(HFILE_ERROR) || n == 0) return text;
        text.append(buf, n);
    }
}

TEST_F(FilesTest, CreateWriteSeekReadRoundTrip) {
    HFILE f = _lcreat("C:\\Notes.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "hello, world", 12), 12u);
    EXPECT_EQ(_hwrite(f, "!!", 2), 2);

    struct Seek {
        LONG offset;
        int origin;
        LONG expected;
    };
    const Seek seeks[] = {
        {0, 0, 0}, {7, 0, 7}, {-2, 1, 5}, {0, 2, 14}, {-3, 2, 11},
        {-1, 0, -1},   // before the start: refused, the position stays
        {0, 1, 11},
        {5, 3, -1},    // unknown origin
        {100, 2, 114}, // past the end is allowed
    };
    for (const Seek& s : seeks)
        EXPECT_EQ(_llseek(f, s.offset, s.origin), s.expected) << s.offset << "/" << s.origin;

    _llseek(f, 7, 0);
    char buf[16] = {};
    EXPECT_EQ(_lread(f, buf, 5), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(_hread(f, buf, 100), 2);  // short read at the end of the file
    EXPECT_EQ(_lread(f, buf, 10), 0u);
    EXPECT_EQ(_lclose(f), 0);

    f = _lopen("c:\\notes.txt", OF_READ);  // names match without regard to case
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(ReadAll(f), "hello, world!!");
    EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading
    _lclose(f);

    f = _lopen("C:\\NOTES.TXT", OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lread(f, buf, 1), static_cast<UINT>(HFILE_ERROR));  // opened for writing
    EXPECT_EQ(_lwrite(f, "J", 1), 1u);
    _lclose(f);
    EXPECT_EQ(root_.ReadFile("Notes.TXT"), "Jello, world!!");
}

TEST_F(FilesTest, ZeroLengthWriteSetsTheEndOfTheFile) {
    root_.WriteFile("DATA.BIN", "0123456789");
    HFILE f = _lopen("C:\\DATA.BIN", OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    _llseek(f, 4, 0);
    EXPECT_EQ(_lwrite(f, "", 0), 0u);
    EXPECT_EQ(_llseek(f, 0, 2), 4);
    _llseek(f, 6, 0);  // past the end: the file grows to the position
    EXPECT_EQ(_hwrite(f, "", 0), 0);
    _lclose(f);
    EXPECT_EQ(root_.ReadFile("DATA.BIN"), std::string("0123\0\0", 6));

    HFILE device = _lopen("Z:\\dev\\null", OF_WRITE);  // a device has no end to set
    ASSERT_NE(device, HFILE_ERROR);
    EXPECT_EQ(_lwrite(device, "", 0), 0u);
    _lclose(device);

    f = _lcreat("C:\\DATA.BIN", 0);  // an existing file is truncated
    _lclose(f);
    EXPECT_EQ(root_.ReadFile("DATA.BIN"), "");
}

TEST_F(FilesTest, StaleAndForeignHandlesAreRefused) {
    HFILE f = _lcreat("C:\\A.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lclose(f), 0);
    HFILE g = _lcreat("C:\\B.TXT", 0);
    EXPECT_NE(g, f) << "a closed value must not come back at once";

    char c;
    const HFILE bad[] = {f, HFILE_ERROR, 0, 1, 2, kFirstFileHandle + kMaxOpenFiles, 100000};
    for (HFILE h : bad) {
        EXPECT_EQ(_lread(h, &c, 1), static_cast<UINT>(HFILE_ERROR)) << h;
        EXPECT_EQ(_lwrite(h, "x", 1), static_cast<UINT>(HFILE_ERROR)) << h;
        EXPECT_EQ(_llseek(h, 0, 0), -1) << h;
        EXPECT_EQ(_lclose(h), HFILE_ERROR) << h;
    }
    // The descriptor behind a small number belongs to someone else; it must survive.
    int fd = open(root_.settingsFile().c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    if (!FindOpenFile(fd)) {
        EXPECT_EQ(_lclose(fd), HFILE_ERROR);
    }
    EXPECT_EQ(write(fd, "x", 1), 1);
    close(fd);
    _lclose(g);
}

TEST_F(FilesTest, OpenErrors) {
    root_.WriteFile("SUB/RO.TXT", "r");
    chmod((root_.root() + "/SUB/RO.TXT").c_str(), 0444);
    ASSERT_EQ(mkfifo((root_.root() + "/SUB/PIPE").c_str(), 0644), 0);
    struct Case {
        const char* path;
        int mode;
    };
    const Case refused[] = {
        {"C:\\MISSING.TXT", OF_READ},
        {"C:\\NODIR\\FILE.TXT", OF_READ},
        {"C:\\SUB", OF_READ},                     // a directory
        {"C:\\SUB\\PIPE", OF_READ},               // a pipe: refused, not waited on
        {"C:\\SUB\\RO.TXT", OF_WRITE},            // read-only, even for root
        {"C:\\SUB\\RO.TXT", OF_READWRITE},
        {"C:\\SUB\\RO.TXT", 3},                   // no such access code
        {"C:\\SUB\\RO.TXT", OF_READ | 0x50},      // no such sharing code
        {"Q:\\FILE.TXT", OF_READ},                // no such drive
        {"C:\\SUB\\*.TXT", OF_READ},              // wildcards only search
        {"", OF_READ},
        {nullptr, OF_READ},
    };
    for (const Case& c : refused)
        EXPECT_EQ(_lopen(c.path, c.mode), HFILE_ERROR) << (c.path ? c.path : "(null)") << " " << c.mode;
    EXPECT_EQ(_lcreat("C:\\SUB\\RO.TXT", 0), HFILE_ERROR);
    EXPECT_EQ(root_.ReadFile("SUB/RO.TXT"), "r") << "a refused create must not truncate";

    HFILE f = _lopen("C:\\SUB\\RO.TXT", OF_READ);
    EXPECT_NE(f, HFILE_ERROR);
    _lclose(f);
}

TEST_F(FilesTest, CreateWithReadOnlyAttributeGivesAWritableHandle) {
    HFILE f = _lcreat("C:\\RO.DAT", 1);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "abc", 3), 3u);
    _lclose(f);
    struct stat st {};
    ASSERT_EQ(stat((root_.root() + "/RO.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(_lopen("C:\\RO.DAT", OF_WRITE), HFILE_ERROR);
}

// What a second open may do while a first one holds the file.
TEST_F(FilesTest, SharingModesBetweenTwoOpens) {
    root_.WriteFile("SHARED.DAT", "data");
    struct Case {
        int first;
        int second;
        bool allowed;
    };
    const Case cases[] = {
        {OF_READ | OF_SHARE_EXCLUSIVE, OF_READ | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_EXCLUSIVE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_WRITE, true},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_WRITE | OF_SHARE_DENY_NONE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READWRITE, false},
        {OF_WRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, false},
        {OF_WRITE, OF_READ | OF_SHARE_DENY_NONE, true},
        {OF_READ | OF_SHARE_DENY_READ, OF_WRITE | OF_SHARE_DENY_NONE, true},
        {OF_READ | OF_SHARE_DENY_READ, OF_READ | OF_SHARE_DENY_NONE, false},
        {OF_READWRITE | OF_SHARE_COMPAT, OF_READWRITE | OF_SHARE_COMPAT, true},
    };
    for (const Case& c : cases) {
        HFILE first = _lopen("C:\\SHARED.DAT", c.first);
        ASSERT_NE(first, HFILE_ERROR) << c.first;
        HFILE second = _lopen("C:\\SHARED.DAT", c.second);
        EXPECT_EQ(second != HFILE_ERROR, c.allowed) << std::hex << c.first << " then " << c.second;
        if (second != HFILE_ERROR) _lclose(second);
        _lclose(first);
    }

    OFSTRUCT of{};
    HFILE holder = _lopen("C:\\SHARED.DAT", OF_READ | OF_SHARE_DENY_WRITE);
    EXPECT_EQ(OpenFile("C:\\SHARED.DAT", &of, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, static_cast<UINT>(DOSERR_SHARING_VIOLATION));
    EXPECT_EQ(_lcreat("C:\\SHARED.DAT", 0), HFILE_ERROR);
    EXPECT_EQ(root_.ReadFile("SHARED.DAT"), "data") << "a refused create must not truncate";
    _lclose(holder);

    HFILE again = _lopen("C:\\SHARED.DAT", OF_READ | OF_SHARE_EXCLUSIVE);  // closing released it
    EXPECT_NE(again, HFILE_ERROR);
    _lclose(again);
}

TEST_F(FilesTest, SharingHoldsBetweenProcesses) {
    root_.WriteFile("SHARED.DAT", "data");
    HFILE holder = _lopen("C:\\SHARED.DAT", OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(holder, HFILE_ERROR);
    pid_t child = fork();
    if (child == 0) {
        HFILE f = _lopen("C:\\SHARED.DAT", OF_READ | OF_SHARE_DENY_NONE);
        _exit(f == HFILE_ERROR ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got in";
    _lclose(holder);
}

class OpenFileTest : public FilesTest {
protected:
    OFSTRUCT of_{};
};

TEST_F(OpenFileTest, StylesAndTheirErrorCodes) {
    root_.WriteFile("DIR/HERE.TXT", "here");
    struct Case {
        const char* path;
        UINT style;
        bool succeeds;
        UINT errCode;
        const char* fullPath;  // expected szPathName, or nullptr to skip
    };
    const Case cases[] = {
        {"C:\\DIR\\HERE.TXT", OF_EXIST, true, 0, "C:\\DIR\\HERE.TXT"},
        {"c:/dir/./here.txt", OF_EXIST, true, 0, "C:\\dir\\here.txt"},
        {"C:\\DIR\\GONE.TXT", OF_EXIST, false, DOSERR_FILE_NOT_FOUND, nullptr},
        {"C:\\NODIR\\GONE.TXT", OF_EXIST, false, DOSERR_PATH_NOT_FOUND, nullptr},
        {"Q:\\X.TXT", OF_EXIST, false, DOSERR_INVALID_DRIVE, nullptr},
        {"C:\\DIR", OF_READ, false, DOSERR_ACCESS_DENIED, nullptr},
        {"C:\\DIR\\NEVER.TXT", OF_PARSE, true, 0, "C:\\DIR\\NEVER.TXT"},
        {"C:\\NODIR\\..\\*.WAV", OF_PARSE, true, 0, "C:\\*.WAV"},  // spelled out, not looked up
        {"C:\\..\\X.TXT", OF_PARSE, false, DOSERR_PATH_NOT_FOUND, nullptr},
        {"Q:\\X.TXT", OF_PARSE, false, DOSERR_INVALID_DRIVE, nullptr},
        {"C:\\DIR\\GONE.TXT", OF_DELETE, false, DOSERR_FILE_NOT_FOUND, nullptr},
        {"C:\\DIR\\HERE.TXT", OF_READ | 0x0003, false, DOSERR_ACCESS_DENIED, nullptr},
    };
    for (const Case& c : cases) {
        std::memset(&of_, 0xAA, sizeof of_);
        HFILE r = OpenFile(c.path, &of_, c.style);
        EXPECT_EQ(r != HFILE_ERROR, c.succeeds) << c.path << " " << std::hex << c.style;
        EXPECT_EQ(of_.nErrCode, c.errCode) << c.path;
        if (c.fullPath) {
            EXPECT_STREQ(of_.szPathName, c.fullPath) << c.path;
        }
        if (c.succeeds && (c.style & (OF_EXIST | OF_PARSE))) {
            EXPECT_GE(r, 0);
            EXPECT_EQ(_lclose(r), HFILE_ERROR) << "OF_EXIST and OF_PARSE leave nothing open";
        }
    }
}

TEST_F(OpenFileTest, CreateReadReopenDelete) {
    HFILE f = OpenFile("C:\\NEW.TXT", &of_, OF_CREATE | OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "made", 4), 4u);
    _lclose(f);
    EXPECT_EQ(of_.cBytes, sizeof(OFSTRUCT));

    f = OpenFile(nullptr, &of_, OF_REOPEN | OF_READ | OF_VERIFY);
    ASSERT_NE(f, HFILE_ERROR) << "same file, same stamp";
    EXPECT_EQ(ReadAll(f), "made");
    _lclose(f);

    // A changed stamp fails OF_VERIFY.
    f = _lopen("C:\\NEW.TXT", OF_WRITE);
    DosSetFileTime(f, (20 << 9) | (3 << 5) | 4, 0);
    _lclose(f);
    EXPECT_EQ(OpenFile(nullptr, &of_, OF_REOPEN | OF_READ | OF_VERIFY), HFILE_ERROR);

    // OF_CREATE truncates an existing file.
    f = OpenFile("C:\\NEW.TXT", &of_, OF_CREATE | OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_EQ(root_.ReadFile("NEW.TXT"), "");

    EXPECT_GT(OpenFile(of_.szPathName, &of_, OF_DELETE), 0);  // the path may be the OFSTRUCT's own
    EXPECT_EQ(OpenFile("C:\\NEW.TXT", &of_, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of_.nErrCode, static_cast<UINT>(DOSERR_FILE_NOT_FOUND));
}

TEST_F(OpenFileTest, BareNamesAreFoundInTheWindowsDirectory) {
    std::string windowsDir = WindowsDirectory();
    std::ofstream(WindowsDirectoryNative() + "/ONLYHERE.INI") << "x";
    ASSERT_NE(OpenFile("onlyhere.ini", &of_, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(std::string(of_.szPathName), windowsDir + "\\onlyhere.ini");
    EXPECT_EQ(OpenFile("nowhere.ini", &of_, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of_.nErrCode, static_cast<UINT>(DOSERR_FILE_NOT_FOUND));
}

TEST_F(OpenFileTest, LongPathIsCutToTheField) {
    std::string deep = "C:\\";
    while (deep.size() < 200) deep += "ABCDEFGH\\";
    deep += "FILE.TXT";
    std::memset(&of_, 0x55, sizeof of_);
    OpenFile(deep.c_str(), &of_, OF_PARSE);
    EXPECT_EQ(strnlen(of_.szPathName, OFS_MAXPATHNAME), size_t(OFS_MAXPATHNAME - 1));
    EXPECT_EQ(std::string(of_.szPathName), deep.substr(0, OFS_MAXPATHNAME - 1));
    EXPECT_EQ(OpenFile("C:\\X", nullptr, OF_PARSE), HFILE_ERROR);
}

}  // namespace
}  // namespace zq::kernel
