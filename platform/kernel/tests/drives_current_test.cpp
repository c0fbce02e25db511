// The current drive and directory: the working directory, seen and set in DOS form.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"
#include "win/kernel.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

class CurrentDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.WriteFile("Sounds/Chimes/x.wav", "");
        fs::create_directories(root.dir() + "/cd/Tracks");
        std::ofstream(root.settingsFile()) << "[drives]\nD=" << root.dir() << "/cd,removable\n";
        ReloadPathConfiguration();
        fs::current_path(root.root());
    }
    void TearDown() override {
        std::error_code ec;
        fs::current_path(saved, ec);
    }
    std::string Current() const {
        char buffer[512];
        EXPECT_EQ(DosGetCurrentDirectory(buffer, sizeof buffer), 0u);
        return buffer;
    }

    fs::path saved = fs::current_path();
    test::TempRoot root;
};

TEST_F(CurrentDirectoryTest, SetDirectoryChangesTheWorkingDirectory) {
    EXPECT_EQ(Current(), "C:\\");
    EXPECT_EQ(DosGetCurrentDrive(), 3u);
    struct Case {
        const char* set;
        UINT result;
        const char* current;  // afterwards
    };
    const Case cases[] = {
        {"c:\\sounds", 0, "C:\\Sounds"},  // as on disk
        {"chimes", 0, "C:\\Sounds\\Chimes"},
        {"..", 0, "C:\\Sounds"},
        {"C:\\Sounds\\Chimes\\x.wav", DOSERR_PATH_NOT_FOUND, "C:\\Sounds"},
        {"C:\\Nowhere", DOSERR_PATH_NOT_FOUND, "C:\\Sounds"},
        {"Q:\\", DOSERR_INVALID_DRIVE, "C:\\Sounds"},
        {"C:\\..", DOSERR_PATH_NOT_FOUND, "C:\\Sounds"},
        {"D:\\TRACKS", 0, "D:\\Tracks"},
        {"\\", 0, "D:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(DosSetCurrentDirectory(c.set), c.result);
        EXPECT_EQ(Current(), c.current);
    }
    EXPECT_EQ(DosGetCurrentDrive(), 4u);
    EXPECT_EQ(fs::current_path(), fs::path(root.dir() + "/cd"));
}

TEST_F(CurrentDirectoryTest, EachDriveRemembersWhereItWasLeft) {
    ASSERT_EQ(DosSetCurrentDirectory("C:\\Sounds\\Chimes"), 0u);
    ASSERT_EQ(DosSetCurrentDrive(4), 0u);  // D: never visited: its root
    EXPECT_EQ(Current(), "D:\\");
    ASSERT_EQ(DosSetCurrentDirectory("Tracks"), 0u);
    ASSERT_EQ(DosSetCurrentDrive(3), 0u);
    EXPECT_EQ(Current(), "C:\\Sounds\\Chimes");
    ASSERT_EQ(DosSetCurrentDrive(3), 0u);  // already there: no change
    EXPECT_EQ(Current(), "C:\\Sounds\\Chimes");
    ASSERT_EQ(DosSetCurrentDrive(4), 0u);
    EXPECT_EQ(Current(), "D:\\Tracks");
    ASSERT_EQ(DosSetCurrentDrive(26), 0u);
    EXPECT_EQ(Current(), "Z:\\");
    // A drive-relative path names the drive's root when the working directory is elsewhere.
    std::string full;
    ASSERT_TRUE(FullDosPath("C:x.wav", full));
    EXPECT_EQ(full, "C:\\x.wav");

    for (UINT bad : {0u, 5u, 27u, 300u}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(DosSetCurrentDrive(bad), UINT{DOSERR_INVALID_DRIVE});
        EXPECT_EQ(Current(), "Z:\\");
    }
}

TEST_F(CurrentDirectoryTest, ShortBufferGetsNothing) {
    ASSERT_EQ(DosSetCurrentDirectory("C:\\Sounds"), 0u);  // "C:\Sounds" = 9 characters
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(DosGetCurrentDirectory(buffer, 9), UINT{DOSERR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[9], 'x');
    EXPECT_EQ(DosGetCurrentDirectory(buffer, 10), 0u);
    EXPECT_STREQ(buffer, "C:\\Sounds");
    EXPECT_EQ(DosSetCurrentDirectory(nullptr), UINT{DOSERR_PATH_NOT_FOUND});
}

}  // namespace
}  // namespace zq::kernel
