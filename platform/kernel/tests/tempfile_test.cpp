// GetTempFileName: the name's shape, the directory chosen, and uniqueness under contention.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"
#include "win/kernel.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

bool DosFileExists(const std::string& dos) {
    std::string native;
    return DosToNative(dos, native) && fs::is_regular_file(native);
}

TEST(TempFileName, GivenNumberOnlyMakesTheName) {
    test::TempRoot root;
    struct Case {
        BYTE drive;
        const char* prefix;
        UINT unique;
        const char* expected;
    };
    const Case cases[] = {
        {0, "abcdef", 0x2A, "C:\\WINDOWS\\TEMP\\~ABC002A.TMP"},
        {'C', "wv", 0xBEEF, "C:\\WINDOWS\\TEMP\\~WVBEEF.TMP"},  // no TF_FORCEDRIVE: temp dir
        {0, "", 1, "C:\\WINDOWS\\TEMP\\~0001.TMP"},
        {0, nullptr, 0x12345, "C:\\WINDOWS\\TEMP\\~2345.TMP"},  // four digits only
        {0, "..\\", 7, "C:\\WINDOWS\\TEMP\\~___0007.TMP"},      // never a path
        {TF_FORCEDRIVE | 'c', "snd", 0xF, "C:\\WINDOWS\\TEMP\\~SND000F.TMP"},
        {TF_FORCEDRIVE | 'Z', "snd", 0xF, "Z:\\~SND000F.TMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        char name[144];
        EXPECT_EQ(GetTempFileName(c.drive, c.prefix, c.unique, name), static_cast<int>(c.unique));
        EXPECT_EQ(std::string(name), c.expected);
        EXPECT_FALSE(DosFileExists(name));
    }
    char name[144] = "junk";
    EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'Q', "snd", 5, name), 0);  // unmapped drive
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetTempDrive('D'), 'C');
}

TEST(TempFileName, CreatesTheFileItNames) {
    test::TempRoot root;
    std::ofstream(root.settingsFile()) << "[drives]\nD=" << root.dir() << "\n";
    ReloadPathConfiguration();
    struct Case {
        BYTE drive;
        const char* pattern;
    };
    const Case cases[] = {
        {0, R"(C:\\WINDOWS\\TEMP\\~WAV[0-9A-F]{4}\.TMP)"},
        {TF_FORCEDRIVE | 'D', R"(D:\\~WAV[0-9A-F]{4}\.TMP)"},
        {TF_FORCEDRIVE | 'C', R"(C:\\WINDOWS\\TEMP\\~WAV[0-9A-F]{4}\.TMP)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        char name[144];
        int n = GetTempFileName(c.drive, "wave", 0, name);
        ASSERT_GT(n, 0);
        ASSERT_LE(n, 0xFFFF);
        EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern))) << name;
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", n);
        EXPECT_NE(std::string(name).find(digits), std::string::npos);  // the number returned
        EXPECT_TRUE(DosFileExists(name));
    }
}

TEST(TempFileName, NeverReusesAnExistingFile) {
    test::TempRoot root;
    // Fill every name but one: the call must find the free one and leave the rest alone.
    const std::string dir = root.root() + "/WINDOWS/TEMP";
    fs::create_directories(dir);
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
        if (n == 0x1234) continue;
        char file[32];
        std::snprintf(file, sizeof file, "/~FUL%04X.TMP", n);
        int fd = open((dir + file).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "keep", 4), 4);
        close(fd);
    }
    char name[144];
    EXPECT_EQ(GetTempFileName(0, "full", 0, name), 0x1234);
    EXPECT_STREQ(name, "C:\\WINDOWS\\TEMP\\~FUL1234.TMP");
    EXPECT_EQ(GetTempFileName(0, "full", 0, name), 0);  // none left: bounded, then failure
    EXPECT_STREQ(name, "");
    EXPECT_EQ(root.ReadFile("WINDOWS/TEMP/~FUL0001.TMP"), "keep");
}

TEST(TempFileName, FailsWhenTheDirectoryCannotHoldFiles) {
    test::TempRoot root;
    root.WriteFile("notadir", "");
    std::ofstream(root.settingsFile()) << "[paths]\nTemp=C:\\notadir\\tmp\n";
    ReloadPathConfiguration();
    char name[144] = "junk";
    EXPECT_EQ(GetTempFileName(0, "x", 0, name), 0);
    EXPECT_STREQ(name, "");
}

TEST(TempFileName, DistinctAcrossThreads) {
    test::TempRoot root;
    constexpr int kThreads = 8, kEach = 60;
    std::vector<std::vector<std::string>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&names, t] {
            for (int i = 0; i < kEach; ++i) {
                char name[144];
                if (GetTempFileName(0, "thr", 0, name) > 0) names[t].push_back(name);
            }
        });
    for (std::thread& t : threads) t.join();
    std::set<std::string> all;
    for (const auto& list : names)
        for (const std::string& n : list) {
            EXPECT_TRUE(all.insert(n).second) << "twice: " << n;
            EXPECT_TRUE(DosFileExists(n)) << n;
        }
    EXPECT_EQ(all.size(), size_t{kThreads * kEach});
}

TEST(TempFileName, DistinctAcrossProcesses) {
    test::TempRoot root;
    WindowsDirectory();  // create the tree before the children race for it
    constexpr int kChildren = 6, kEach = 60;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            for (int i = 0; i < kEach; ++i) {
                char name[144];
                if (GetTempFileName(0, "prc", 0, name) <= 0) _exit(1);
                std::string line = std::string(name) + "\n";
                if (write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fds[0]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> all;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(all.insert(line).second) << "twice: " << line;
        EXPECT_TRUE(DosFileExists(line)) << line;
    }
    EXPECT_EQ(all.size(), size_t{kChildren * kEach});
}

TEST(ErrorMode, ReturnsThePreviousMode) {
    UINT original = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(SetErrorMode(SEM_NOOPENFILEERRORBOX), UINT{SEM_FAILCRITICALERRORS});
    EXPECT_EQ(SetErrorMode(original), UINT{SEM_NOOPENFILEERRORBOX});
}

}  // namespace
}  // namespace zq::kernel
