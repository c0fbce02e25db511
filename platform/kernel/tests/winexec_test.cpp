// WinExec: finding programs, the hand-over to a program of the suite and its start-up
// handshake, native programs, error codes, and reaping. The suite program started here is
// execchild (in $ZQ_BIN_DIR), which records what it was started with.
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "kernel/dospath.h"
#include "kernel/startup.h"
#include "kernel/winexec.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// "key=value" (and "env NAME=value" / "env NAME unset") lines of the child's record.
std::map<std::string, std::string> ParseRecord(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (line.rfind("env ", 0) == 0 && eq == std::string::npos)
            fields[line.substr(4, line.find(' ', 4) - 4)] = "(unset)";
        else if (line.rfind("env ", 0) == 0)
            fields[line.substr(4, eq - 4)] = line.substr(eq + 1);
        else if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
        else
            fields[line] = "";
    }
    return fields;
}

class WinExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("ZQ_BIN_DIR"), nullptr) << "run through ctest, which sets ZQ_BIN_DIR";
        SetStartWaitMilliseconds(5000);
    }
    void TearDown() override { SetStartWaitMilliseconds(-1); }

    // Polls for a condition on the record file, for children that are not waited for.
    bool WaitForFile(const std::string& relative, const std::string& needle, int ms = 4000) {
        auto start = Clock::now();
        while (MillisecondsSince(start) < ms) {
            if (root.ReadFile(relative).find(needle) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void WriteExecutable(const std::string& relative, const std::string& text) {
        root.WriteFile(relative, text);
        chmod((root.root() + "/" + relative).c_str(), 0755);
    }

    std::string BinDirDos() { return NativeToDos(getenv("ZQ_BIN_DIR")); }

    test::TempRoot root;
};

TEST_F(WinExecTest, TailShowAndEnvironmentArriveAndWinExecWaitsForTheChild) {
    setenv("ZQ_TEST_INHERITED", "yes", 1);
    const std::string tail = "C:\\rec.txt run  \"quoted words\"  a\\\\b  ";
    UINT result = WinExec(("EXECCHILD.EXE  " + tail).c_str(), SW_SHOWMINIMIZED);
    unsetenv("ZQ_TEST_INHERITED");
    ASSERT_GE(result, 32u);
    ASSERT_LE(result, 0xFFFFu);

    // The child writes its record only after a pause and before it reports start-up, so
    // the record is complete as WinExec returns only if WinExec waited for the report.
    auto rec = ParseRecord(root.ReadFile("rec.txt"));
    EXPECT_EQ(rec["cmdline"], tail);
    EXPECT_EQ(rec["cmdshow"], "2");
    EXPECT_EQ(rec["argc"], "6");  // the program and the tail's blank-separated words
    EXPECT_EQ(rec["argv1"], "C:\\rec.txt");
    EXPECT_EQ(rec["argv3"], "\"quoted");
    EXPECT_EQ(rec["argv5"], "a\\\\b");
    EXPECT_EQ(rec["ZQ_TEST_INHERITED"], "yes");
    // The child took its hand-over variables away so that its own children do not see them.
    EXPECT_EQ(rec["ZQ_CMDLINE"], "(unset)");
    EXPECT_EQ(rec["ZQ_CMDSHOW"], "(unset)");
    EXPECT_EQ(rec["ZQ_STARTFD"], "(unset)");
}

TEST_F(WinExecTest, FindsTheProgramByAnySpelling) {
    struct Case {
        std::string program;
        UINT show;
    } cases[] = {
        {"execchild", SW_HIDE},
        {"ExecChild.Exe", SW_SHOWMAXIMIZED},
        {BinDirDos() + "\\EXECCHILD.EXE", SW_SHOWNORMAL},
        {"\"" + BinDirDos() + "\\execchild\"", SW_SHOWNOACTIVATE},
    };
    for (const Case& c : cases) {
        unlink((root.root() + "/rec.txt").c_str());
        UINT result = WinExec((c.program + " C:\\rec.txt exit").c_str(), c.show);
        EXPECT_GE(result, 32u) << c.program;
        auto rec = ParseRecord(root.ReadFile("rec.txt"));
        EXPECT_EQ(rec["cmdshow"], std::to_string(c.show)) << c.program;
        EXPECT_EQ(rec["cmdline"], "C:\\rec.txt exit") << c.program;
    }
}

TEST_F(WinExecTest, AChildThatEndsOrExecsAtOnceIsNotWaitedForTheFullBound) {
    // exit reports at exit, crash never reports (the pipe closes), exec hands the process
    // to a program that sleeps two seconds (the pipe must close at exec).
    for (const char* mode : {"exit", "crash", "exec"}) {
        auto start = Clock::now();
        UINT result = WinExec((std::string("execchild C:\\rec.txt ") + mode).c_str(), SW_SHOW);
        EXPECT_GE(result, 32u) << mode;
        EXPECT_LT(MillisecondsSince(start), 1000) << mode;
    }
}

TEST_F(WinExecTest, ASilentChildIsWaitedForOnlyUpToTheBoundAndSurvivesItsLateReport) {
    SetStartWaitMilliseconds(300);
    auto start = Clock::now();
    UINT result = WinExec("execchild C:\\rec.txt silent", SW_SHOW);
    long long waited = MillisecondsSince(start);
    EXPECT_GE(result, 32u);
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 1400);
    // It reports after the parent closed its end of the pipe; that must not kill it.
    EXPECT_TRUE(WaitForFile("rec.txt", "alive\n"));
}

TEST_F(WinExecTest, ErrorCodes) {
    root.WriteFile("notexec.exe", "MZ");  // a file without the execute permission
    WriteExecutable("garbage.exe", "neither ELF nor a script\n");
    root.WriteFile("WINDOWS/PLAIN.EXE", "MZ");  // found on the search path, but not runnable
    root.WriteFile("subdir/readme.txt", "");

    struct Case {
        const char* line;
        UINT expected;
    } cases[] = {
        {"NOSUCHPROGRAM.EXE tail", 2},
        {"C:\\NOSUCH.EXE", 2},
        {"C:\\SUBDIR", 2},  // a directory is no program
        {"C:\\NODIR\\PROG.EXE", 3},
        {"Q:\\PROG.EXE", 3},  // a drive that is not mapped
        {"C:\\notexec.exe", 11},
        {"C:\\GARBAGE.EXE", 11},
        {"plain.exe", 11},
        {"", 2},
        {"   ", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(WinExec(c.line, SW_SHOW), c.expected) << c.line;
    EXPECT_EQ(WinExec(nullptr, SW_SHOW), 2u);
}

TEST_F(WinExecTest, TheWindowsDirectoryComesBeforeTheProgramDirectory) {
    WindowsDirectory();  // creates C:\WINDOWS
    WriteExecutable("WINDOWS/execchild", "#!/bin/sh\necho shadow > \"$ZQ_ROOT/shadow.txt\"\n");
    EXPECT_GE(WinExec("EXECCHILD.EXE C:\\rec.txt exit", SW_SHOW), 32u);
    EXPECT_TRUE(WaitForFile("shadow.txt", "shadow"));
}

TEST_F(WinExecTest, NativeProgramGetsRuntimeSplitArgumentsWithNativePaths) {
    EXPECT_GE(WinExec("true", SW_SHOW), 32u);  // found on PATH

    root.WriteFile("music/a.wav", "RIFF");
    WriteExecutable("args.sh",
                    "#!/bin/sh\n"
                    "out=\"$ZQ_ROOT/args.txt\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                    "echo \"cmdline=${ZQ_CMDLINE-unset}\" >> \"$out.tmp\"\n"
                    "mv \"$out.tmp\" \"$out\"\n");
    setenv("ZQ_CMDLINE", "must not leak", 1);
    UINT result = WinExec("C:\\ARGS.SH C:\\MUSIC\\A.WAV \"two words\" a\\\\\\\"b Q:\\unmapped", SW_SHOW);
    unsetenv("ZQ_CMDLINE");
    ASSERT_GE(result, 32u);
    ASSERT_TRUE(WaitForFile("args.txt", "cmdline="));
    EXPECT_EQ(root.ReadFile("args.txt"), root.root() + "/music/a.wav\n"
                                         "two words\n"
                                         "a\\\"b\n"
                                         "Q:\\unmapped\n"
                                         "cmdline=unset\n");
}

TEST_F(WinExecTest, ReapChildrenLeavesNoZombie) {
    ASSERT_GE(WinExec("execchild C:\\rec.txt exit", SW_SHOW), 32u);
    pid_t pid = std::stoi(ParseRecord(root.ReadFile("rec.txt"))["pid"]);

    // Peek without reaping: the child is gone from the table once ReapChildren took it.
    bool reaped = false;
    for (auto start = Clock::now(); !reaped && MillisecondsSince(start) < 4000;) {
        ReapChildren();
        siginfo_t info{};
        reaped = waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(reaped);
}

// The child's side of the hand-over, in this process: what InitProcess takes from the
// environment, and that the start-up byte goes only into a real pipe.
TEST(StartupHandover, TakesTailAndShowFromTheEnvironmentAndClearsThem) {
    struct Case {
        const char* show;
        int expected;
    } cases[] = {{"2", 2}, {"0", 0}, {"11", 11}, {"12", 1}, {"-1", 1}, {"junk", 1}, {"", 1}, {"3x", 1}};
    char prog[] = "prog", arg[] = "ignored";
    char* argv[] = {prog, arg, nullptr};
    for (const Case& c : cases) {
        setenv(kCmdLineVariable, " tail  kept \"as is\" ", 1);
        setenv(kCmdShowVariable, c.show, 1);
        StartupInfo info = InitProcess(2, argv);
        EXPECT_EQ(info.commandLine, " tail  kept \"as is\" ") << c.show;
        EXPECT_EQ(info.cmdShow, c.expected) << c.show;
        EXPECT_EQ(getenv(kCmdLineVariable), nullptr);
        EXPECT_EQ(getenv(kCmdShowVariable), nullptr);
    }
    // Without a parent's tail the arguments make it.
    StartupInfo info = InitProcess(2, argv);
    EXPECT_EQ(info.commandLine, "ignored");
    EXPECT_EQ(info.cmdShow, SW_SHOWNORMAL);
}

TEST(StartupHandover, TheStartByteGoesOnlyIntoAPipe) {
    char prog[] = "prog";
    char* argv[] = {prog, nullptr};

    // A variable that names some other file (stale, or forged) is not written to.
    char path[] = "/tmp/zqstartfd-XXXXXX";
    int file = mkstemp(path);
    ASSERT_GE(file, 0);
    setenv(kStartFdVariable, std::to_string(file).c_str(), 1);
    InitProcess(1, argv);
    SignalStarted();
    struct stat st;
    ASSERT_EQ(fstat(file, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    close(file);
    unlink(path);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    setenv(kStartFdVariable, std::to_string(fds[1]).c_str(), 1);
    InitProcess(1, argv);
    EXPECT_EQ(getenv(kStartFdVariable), nullptr);
    EXPECT_TRUE(fcntl(fds[1], F_GETFD) & FD_CLOEXEC);  // a program it execs must not hold it
    SignalStarted();
    SignalStarted();  // a second report is harmless
    char bytes[4];
    EXPECT_EQ(read(fds[0], bytes, sizeof bytes), 1);  // one byte, then end of file: closed
    EXPECT_EQ(read(fds[0], bytes, sizeof bytes), 0);
    close(fds[0]);
}

}  // namespace
}  // namespace zq::kernel
