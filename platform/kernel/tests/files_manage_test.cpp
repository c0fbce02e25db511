// Attributes, delete, rename and directories through DOS paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <windows.h>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

class FilesManageTest : public ::testing::Test {
protected:
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(std::filesystem::symlink_status(root_.root() + "/" + relative));
    }
    test::TempRoot root_;
};

TEST_F(FilesManageTest, Attributes) {
    root_.WriteFile("DIR/FILE.TXT", "x");
    root_.WriteFile("DIR/.profile", "x");
    struct Case {
        const char* path;
        UINT error;
        UINT attributes;
    };
    const Case cases[] = {
        {"C:\\DIR\\FILE.TXT", 0, _A_ARCH},
        {"C:\\DIR", 0, _A_SUBDIR},
        {"C:\\DIR\\.profile", 0, _A_HIDDEN | _A_ARCH},
        {"C:\\DIR\\NONE.TXT", DOSERR_FILE_NOT_FOUND, 0},
        {"C:\\NODIR\\NONE.TXT", DOSERR_PATH_NOT_FOUND, 0},
        {"Q:\\X", DOSERR_INVALID_DRIVE, 0},
    };
    for (const Case& c : cases) {
        UINT attributes = 0xDEAD;
        EXPECT_EQ(DosGetFileAttributes(c.path, &attributes), c.error) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(attributes, c.attributes) << c.path;
        }
    }

    EXPECT_EQ(DosSetFileAttributes("C:\\DIR\\FILE.TXT", _A_RDONLY | _A_HIDDEN), 0u);
    UINT attributes = 0;
    DosGetFileAttributes("C:\\DIR\\FILE.TXT", &attributes);
    EXPECT_EQ(attributes, _A_RDONLY | _A_ARCH) << "hidden cannot be given to a name without a dot";
    EXPECT_EQ(_lopen("C:\\DIR\\FILE.TXT", OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(DosSetFileAttributes("C:\\DIR\\FILE.TXT", _A_NORMAL), 0u);
    DosGetFileAttributes("C:\\DIR\\FILE.TXT", &attributes);
    EXPECT_EQ(attributes, _A_ARCH);
    HFILE f = _lopen("C:\\DIR\\FILE.TXT", OF_WRITE);
    EXPECT_NE(f, HFILE_ERROR);
    _lclose(f);

    EXPECT_EQ(DosSetFileAttributes("C:\\DIR\\FILE.TXT", _A_SUBDIR), static_cast<UINT>(DOSERR_ACCESS_DENIED));
    EXPECT_EQ(DosSetFileAttributes("C:\\DIR\\NONE.TXT", 0), static_cast<UINT>(DOSERR_FILE_NOT_FOUND));
}

TEST_F(FilesManageTest, Delete) {
    root_.WriteFile("DIR/FILE.TXT", "x");
    root_.WriteFile("DIR/RO.TXT", "x");
    chmod((root_.root() + "/DIR/RO.TXT").c_str(), 0444);
    struct Case {
        const char* path;
        UINT error;
    };
    const Case cases[] = {
        {"C:\\DIR\\file.txt", 0},
        {"C:\\DIR\\FILE.TXT", DOSERR_FILE_NOT_FOUND},  // already gone
        {"C:\\DIR\\RO.TXT", DOSERR_ACCESS_DENIED},     // read-only files stay, as on DOS
        {"C:\\DIR", DOSERR_ACCESS_DENIED},
        {"C:\\NODIR\\X.TXT", DOSERR_PATH_NOT_FOUND},
        {"C:\\DIR\\*.*", DOSERR_PATH_NOT_FOUND},      // one file at a time, by its name
    };
    for (const Case& c : cases) EXPECT_EQ(DosDeleteFile(c.path), c.error) << c.path;
    EXPECT_TRUE(Exists("DIR/RO.TXT"));
}

TEST_F(FilesManageTest, RenameRules) {
    root_.WriteFile("A.TXT", "a");
    root_.WriteFile("B.TXT", "b");
    root_.WriteFile("SUB/KEEP.TXT", "k");
    struct Case {
        const char* from;
        const char* to;
        UINT error;
    };
    const Case cases[] = {
        {"C:\\A.TXT", "C:\\B.TXT", DOSERR_ACCESS_DENIED},       // never overwrites
        {"C:\\A.TXT", "C:\\b.txt", DOSERR_ACCESS_DENIED},       // not by another spelling either
        {"C:\\GONE.TXT", "C:\\C.TXT", DOSERR_FILE_NOT_FOUND},
        {"C:\\A.TXT", "C:\\NODIR\\A.TXT", DOSERR_PATH_NOT_FOUND},
        {"C:\\A.TXT", "Q:\\A.TXT", DOSERR_INVALID_DRIVE},
        {"C:\\A.TXT", "C:\\A.TXT", DOSERR_ACCESS_DENIED},       // onto itself
        {"C:\\A.TXT", "C:\\SUB\\MOVED.TXT", 0},                 // to another directory
        {"C:\\SUB\\MOVED.TXT", "C:\\SUB\\moved.txt", 0},        // a new spelling of itself
        {"C:\\SUB", "C:\\FOLDER", 0},                           // directories too
    };
    for (const Case& c : cases) EXPECT_EQ(DosRenameFile(c.from, c.to), c.error) << c.from << " -> " << c.to;
    EXPECT_EQ(root_.ReadFile("B.TXT"), "b");
    EXPECT_EQ(root_.ReadFile("FOLDER/moved.txt"), "a");
    EXPECT_EQ(root_.ReadFile("FOLDER/KEEP.TXT"), "k");
    EXPECT_FALSE(Exists("FOLDER/MOVED.TXT"));
}

TEST_F(FilesManageTest, RenameAcrossFileSystemsIsNotSameDevice) {
    // /dev/shm is a tmpfs of its own on the machines we build on; skip where it is not.
    struct stat shm {}, temp {};
    if (stat("/dev/shm", &shm) != 0 || stat(root_.root().c_str(), &temp) != 0 || shm.st_dev == temp.st_dev)
        GTEST_SKIP() << "no second file system to rename onto";
    char shmDir[] = "/dev/shm/zqtest-XXXXXX";
    ASSERT_NE(mkdtemp(shmDir), nullptr);
    std::string settings = "[drives]\nD=" + std::string(shmDir) + "\n";
    std::FILE* ini = std::fopen(root_.settingsFile().c_str(), "w");
    std::fputs(settings.c_str(), ini);
    std::fclose(ini);
    ReloadPathConfiguration();
    root_.WriteFile("A.TXT", "a");
    EXPECT_EQ(DosRenameFile("C:\\A.TXT", "D:\\A.TXT"), static_cast<UINT>(DOSERR_NOT_SAME_DEVICE));
    EXPECT_TRUE(Exists("A.TXT"));
    std::filesystem::remove_all(shmDir);
}

TEST_F(FilesManageTest, Directories) {
    root_.WriteFile("FULL/X.TXT", "x");
    root_.WriteFile("PLAIN.TXT", "x");
    struct Case {
        UINT (*call)(LPCSTR);
        const char* path;
        UINT error;
    };
    const Case cases[] = {
        {DosCreateDirectory, "C:\\NEWDIR", 0},
        {DosCreateDirectory, "C:\\newdir", DOSERR_ACCESS_DENIED},  // exists
        {DosCreateDirectory, "C:\\PLAIN.TXT", DOSERR_ACCESS_DENIED},
        {DosCreateDirectory, "C:\\NO\\DEEPER", DOSERR_PATH_NOT_FOUND},
        {DosRemoveDirectory, "C:\\FULL", DOSERR_ACCESS_DENIED},    // not empty
        {DosRemoveDirectory, "C:\\NOTHERE", DOSERR_PATH_NOT_FOUND},
        {DosRemoveDirectory, "C:\\PLAIN.TXT", DOSERR_PATH_NOT_FOUND},
        {DosRemoveDirectory, "C:\\NEWDIR", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(c.path), c.error) << c.path;
    EXPECT_FALSE(Exists("NEWDIR"));
    EXPECT_TRUE(Exists("FULL/X.TXT"));
}

}  // namespace
}  // namespace zq::kernel
