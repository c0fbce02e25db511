// The iniedit tool, run as a program: its verbs, output format, file arguments and exit codes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out, err;
};

std::string IniEditPath() {
    if (const char* dir = std::getenv("ZQ_BIN_DIR")) return std::string(dir) + "/iniedit";
    // Run by hand: the test program sits in build/tests, the tools in build/bin.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "iniedit").string();
}

std::string ReadAll(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    return text;
}

// Runs iniedit with the arguments, in this process's environment (the test's data root).
Result RunIniEdit(const std::vector<std::string>& args) {
    const std::string program = IniEditPath();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    Result r;
    if (rc == 0) {
        r.out = ReadAll(outPipe[0]);  // small outputs: reading one pipe after the other is safe
        r.err = ReadAll(errPipe[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return r;
}

class IniEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(IniEditPath())) << IniEditPath() << " is not built";
        zq::kernel::WindowsDirectory();
        root.WriteFile("WINDOWS/TEST.INI",
                       "[Sound]\r\nVolume=12\r\nName=quoted value\r\nNum=-5\r\n[Other]\r\nk=v\r\n");
    }
    zq::test::TempRoot root;
};

TEST_F(IniEdit, ReadsAndPrintsWhatTheFunctionsReturned) {
    const std::string native = root.root() + "/WINDOWS/TEST.INI";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"get", "TEST.INI", "sound", "VOLUME"}, "2\n12\n"},
        {{"get", "TEST.INI", "Sound", "Missing", "dflt  "}, "4\ndflt\n"},
        {{"get", "TEST.INI", "Sound", "Missing"}, "0\n\n"},
        {{"--size", "6", "get", "TEST.INI", "Sound", "Name"}, "5\nquote\n"},
        {{"--size=0", "get", "TEST.INI", "Sound", "Name"}, "0\n\n"},
        {{"keys", "TEST.INI", "Sound"}, "16\nVolume\nName\nNum\n"},
        {{"--size", "8", "keys", "TEST.INI", "Sound"}, "6\nVolume\n"},
        {{"--size", "10", "keys", "TEST.INI", "Sound"}, "8\nVolume\nN\n"},
        {{"keys", "TEST.INI", "Missing"}, "0\n"},
        {{"sections", "TEST.INI"}, "12\nSound\nOther\n"},
        {{"int", "TEST.INI", "Sound", "Volume", "0"}, "12\n"},
        {{"int", "TEST.INI", "Sound", "Num", "0"}, "4294967291\n"},
        {{"int", "TEST.INI", "Sound", "Name", "7"}, "0\n"},
        {{"int", "TEST.INI", "Sound", "Missing", "-1"}, "4294967295\n"},
        {{"get", "C:\\WINDOWS\\TEST.INI", "Other", "k"}, "1\nv\n"},
        {{"get", native, "Other", "k"}, "1\nv\n"},  // a native path
        {{"get", "NOFILE.INI", "Other", "k", "none"}, "4\nnone\n"},
    };
    for (const Case& c : cases) {
        Result r = RunIniEdit(c.args);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(r.exitCode, 0) << line << r.err;
        EXPECT_EQ(r.out, c.out) << line;
    }
}

TEST_F(IniEdit, WritesAndDeletes) {
    EXPECT_EQ(RunIniEdit({"set", "TEST.INI", "New", "k", "a b"}).out, "1\n");
    EXPECT_EQ(RunIniEdit({"get", "TEST.INI", "new", "K"}).out, "3\na b\n");
    EXPECT_EQ(RunIniEdit({"delete", "TEST.INI", "Sound", "Volume"}).out, "1\n");
    EXPECT_EQ(RunIniEdit({"delete", "TEST.INI", "Other"}).out, "1\n");
    EXPECT_EQ(root.ReadFile("WINDOWS/TEST.INI"), "[Sound]\r\nName=quoted value\r\nNum=-5\r\n[New]\r\nk=a b\r\n");
    // A native path whose file does not exist yet, in a directory that does.
    fs::create_directories(root.root() + "/DATA");
    Result r = RunIniEdit({"set", root.root() + "/DATA/fresh.ini", "S", "k", "v"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(root.ReadFile("DATA/fresh.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(IniEdit, ReportsBadUsageAndFailedWrites) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate", "TEST.INI"}, 2},
        {{"get", "TEST.INI", "Sound"}, 2},
        {{"set", "TEST.INI", "Sound", "k"}, 2},
        {{"sections", "TEST.INI", "extra"}, 2},
        {{"--size", "-1", "get", "TEST.INI", "Sound", "Name"}, 2},
        {{"--size", "abc", "get", "TEST.INI", "Sound", "Name"}, 2},
        {{"--size", "99999999999", "get", "TEST.INI", "Sound", "Name"}, 2},
        {{"--size"}, 2},
        {{"--verbose", "sections", "TEST.INI"}, 2},
        {{"int", "TEST.INI", "Sound", "Num", "twelve"}, 2},
        {{"set", "Q:\\X.INI", "S", "k", "v"}, 1},                   // unmapped drive
        {{"set", "/no/such/dir/x.ini", "S", "k", "v"}, 1},          // no such directory
        {{"set", "TEST.INI", "S", "k=j", "v"}, 1},                  // refused key
    };
    for (const Case& c : cases) {
        Result r = RunIniEdit(c.args);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(r.exitCode, c.exitCode) << line;
        EXPECT_NE(r.err.find("iniedit: "), std::string::npos) << line;
    }
    EXPECT_EQ(root.ReadFile("WINDOWS/TEST.INI").find("[S]"), std::string::npos);
    Result help = RunIniEdit({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: iniedit", 0), 0u);
}

}  // namespace
