// Profile writes between processes: concurrent writers lose nothing, a killed writer never
// leaves a mixed file, and a write that cannot finish leaves the old file as it was.
#include <windows.h>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "kernel/dospath.h"
#include "kernel/ini_document.h"
#include "testsupport/small_disk.h"
#include "testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;
using zq::kernel::IniDocument;

class ProfileAtomic : public ::testing::Test {
protected:
    void SetUp() override { zq::kernel::WindowsDirectory(); }
    std::string WindowsDir() const { return root.root() + "/WINDOWS"; }
    std::string IniPath() const { return WindowsDir() + "/TEST.INI"; }

    // Runs body in a child process; the child's exit status is body's result.
    static pid_t Spawn(const std::function<int()>& body) {
        pid_t pid = fork();
        if (pid == 0) _exit(body());
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(WindowsDir()))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(e.path().filename().string());
        return found;
    }

    zq::test::TempRoot root;
};

// A child that must not outlive a failed assertion: killed and reaped on every way out.
class KilledOnExit {
public:
    explicit KilledOnExit(pid_t pid) : pid_(pid) {}
    ~KilledOnExit() {
        if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    }
    int KillNow() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

private:
    pid_t pid_;
};

TEST_F(ProfileAtomic, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 8, kKeysEach = 25;
    root.WriteFile("WINDOWS/TEST.INI", "; shared by all writers\r\n[Keep]\r\nx=1\r\n");
    std::vector<pid_t> children;
    // Writers end by themselves; on a failed assertion they are still reaped.
    struct Reaper {
        std::vector<pid_t>& pids;
        ~Reaper() {
            for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        }
    } reaper{children};
    for (int w = 0; w < kWriters; ++w) {
        children.push_back(Spawn([w] {
            for (int k = 0; k < kKeysEach; ++k) {
                std::string key = "k" + std::to_string(w) + "_" + std::to_string(k);
                if (!WritePrivateProfileString("Shared", key.c_str(), ("v" + key).c_str(), "TEST.INI"))
                    return 1;
            }
            return 0;
        }));
    }
    // Meanwhile every read must show a whole file: complete lines, each key with its own
    // value, and never fewer keys than a read before it.
    size_t seen = 0;
    bool running = true;
    while (running) {
        running = false;
        for (pid_t pid : children) running |= waitpid(pid, nullptr, WNOHANG) == 0;
        std::string text = root.ReadFile("WINDOWS/TEST.INI");
        ASSERT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << text;
        IniDocument doc = IniDocument::Parse(text);
        ASSERT_EQ(doc.Value("Keep", "x"), "1");
        std::vector<std::string> keys = doc.Keys("Shared");
        for (const std::string& key : keys) ASSERT_EQ(doc.Value("Shared", key), "v" + key);
        ASSERT_GE(keys.size(), seen);
        seen = keys.size();
    }
    IniDocument doc = IniDocument::Parse(root.ReadFile("WINDOWS/TEST.INI"));
    EXPECT_EQ(doc.Keys("Shared").size(), static_cast<size_t>(kWriters * kKeysEach));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ProfileAtomic, ConcurrentWritersReportSuccess) {
    std::vector<pid_t> children;
    for (int w = 0; w < 6; ++w)
        children.push_back(Spawn([w] {
            std::string key = "w" + std::to_string(w);
            for (int i = 0; i < 20; ++i)
                if (!WritePrivateProfileString("S", key.c_str(), std::to_string(i).c_str(), "TEST.INI"))
                    return 1;
            return 0;
        }));
    for (pid_t pid : children) EXPECT_EQ(Wait(pid), 0);
    for (int w = 0; w < 6; ++w)
        EXPECT_EQ(GetPrivateProfileInt("S", ("w" + std::to_string(w)).c_str(), -1, "TEST.INI"), 19u);
}

TEST_F(ProfileAtomic, KilledWriterNeverLeavesAMixedFile) {
    // The file only ever holds one key, so a whole file is one of two exact texts.
    const std::string a(64 << 10, 'a'), b(64 << 10, 'b');
    const std::string fileA = "[Big]\r\nvalue=" + a + "\r\n", fileB = "[Big]\r\nvalue=" + b + "\r\n";
    ASSERT_TRUE(WritePrivateProfileString("Big", "value", a.c_str(), "TEST.INI"));
    bool sawB = false;
    std::mt19937 random(1234);
    for (int round = 0; round < 10; ++round) {
        KilledOnExit child(Spawn([&] {
            for (int i = 0;; ++i)
                WritePrivateProfileString("Big", "value", (i % 2 ? a : b).c_str(), "TEST.INI");
            return 0;
        }));
        // Readers while it writes see the old or the new file, never a mix.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 + random() % 60);
        while (std::chrono::steady_clock::now() < until) {
            std::string text = root.ReadFile("WINDOWS/TEST.INI");
            ASSERT_TRUE(text == fileA || text == fileB) << "read during round " << round;
            sawB |= text == fileB;
        }
        EXPECT_EQ(child.KillNow(), SIGKILL);
        std::string text = root.ReadFile("WINDOWS/TEST.INI");
        ASSERT_TRUE(text == fileA || text == fileB) << "after the kill in round " << round;
    }
    EXPECT_TRUE(sawB) << "the writer never got to write while we read";
    // The dead writers held no lock any more, and the next write clears what they left.
    ASSERT_TRUE(WritePrivateProfileString("Big", "after", "1", "TEST.INI"));
    EXPECT_EQ(GetPrivateProfileInt("Big", "after", 0, "TEST.INI"), 1u);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ProfileAtomic, UnwritableDirectoryFailsAndKeepsTheFile) {
    const std::string before = "[A]\r\nx=1\r\n";
    root.WriteFile("WINDOWS/TEST.INI", before);
    ASSERT_EQ(chmod(IniPath().c_str(), 0666), 0);
    // Anyone may reach the directory, nobody may write it. root ignores modes, so the
    // write runs as an ordinary user then.
    for (const std::string& dir : {root.dir(), root.root()}) ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(WindowsDir().c_str(), 0555), 0);
    auto writeAsUser = [] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
        BOOL set = WritePrivateProfileString("A", "x", "2", "TEST.INI");
        BOOL created = WritePrivateProfileString("A", "k", "v", "OTHER.INI");
        BOOL deleted = WritePrivateProfileString("A", nullptr, nullptr, "MISSING.INI");
        return (set ? 1 : 0) | (created ? 2 : 0) | (deleted ? 0 : 4);
    };
    EXPECT_EQ(Wait(Spawn(writeAsUser)), 0) << "1: set, 2: create succeeded; 4: no-op delete failed";
    chmod(WindowsDir().c_str(), 0755);
    EXPECT_EQ(root.ReadFile("WINDOWS/TEST.INI"), before);
    EXPECT_FALSE(fs::exists(WindowsDir() + "/OTHER.INI"));
}

TEST_F(ProfileAtomic, FailedWriteKeepsTheOldFile) {
    const std::string before = "[A]\r\nx=1\r\n";
    root.WriteFile("WINDOWS/TEST.INI", before);
    // A file size limit makes the write of the new file fail part-way, as a full disk would.
    auto writeBig = [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
        return WritePrivateProfileString("A", "x", std::string(100000, 'z').c_str(), "TEST.INI") ? 1 : 0;
    };
    EXPECT_EQ(Wait(Spawn(writeBig)), 0);
    EXPECT_EQ(root.ReadFile("WINDOWS/TEST.INI"), before);
    EXPECT_TRUE(TempFiles().empty());
}

// A full disk, or one with room for only part of the new file: the write fails, the old
// file stays whole, no piece of the new one is left, and the write works once there is room.
TEST_F(ProfileAtomic, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    for (size_t spare : {size_t(0), size_t(8192)}) {
        SCOPED_TRACE(spare);
        zq::test::SmallDisk disk(WindowsDir(), 64 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << disk.why();
        const std::string before = "[A]\r\nx=" + std::string(3000, 'a') + "\r\n";
        root.WriteFile("WINDOWS/TEST.INI", before);
        disk.Fill(spare);
        EXPECT_FALSE(WritePrivateProfileString("A", "x", std::string(20000, 'z').c_str(), "TEST.INI"));
        EXPECT_EQ(root.ReadFile("WINDOWS/TEST.INI"), before);
        EXPECT_TRUE(TempFiles().empty());
        fs::remove(WindowsDir() + "/filler.bin");
        EXPECT_TRUE(WritePrivateProfileString("A", "x", "small", "TEST.INI"));
        char value[16] = "";
        GetPrivateProfileString("A", "x", "", value, sizeof value, "TEST.INI");
        EXPECT_STREQ(value, "small");
    }
}

TEST_F(ProfileAtomic, ReadOnlyFileRefusesWrites) {
    // The directory would let a rename replace the file; the file's own mode refuses.
    root.WriteFile("WINDOWS/TEST.INI", "[A]\nx=1\n");
    ASSERT_EQ(chmod(IniPath().c_str(), 0444), 0);
    for (const std::string& dir : {root.dir(), root.root()}) ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(WindowsDir().c_str(), 0777), 0);
    auto writeAsUser = [] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
        return WritePrivateProfileString("A", "x", "2", "TEST.INI") ? 1 : 0;
    };
    EXPECT_EQ(Wait(Spawn(writeAsUser)), 0);
    EXPECT_EQ(root.ReadFile("WINDOWS/TEST.INI"), "[A]\nx=1\n");
}

}  // namespace
