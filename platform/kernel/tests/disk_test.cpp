// Drive sizes in DOS's shape, the boot drive and drive types.
#include "kernel/disk_free.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

TEST(DiskFree, ClampedLikeDos) {
    constexpr unsigned long long kCluster = 32768, kGB = 1ull << 30;
    struct Case {
        unsigned long long total, available;
        WORD totalClusters, availableClusters;
    };
    const Case cases[] = {
        {100 * kCluster + 5, 40 * kCluster + kCluster - 1, 100, 40},  // partial clusters drop
        {2 * kGB - kCluster, 1 * kGB, 65535, 32768},
        {2 * kGB, 2 * kGB, 65535, 65535},                              // at the limit
        {500 * kGB, 3 * kGB, 65535, 65535},                            // above it: the largest
        {10 * kCluster, 20 * kCluster, 10, 10},                        // free never above total
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DOSDISKFREE d = DiskFreeFromBytes(c.total, c.available);
        EXPECT_EQ(d.totalClusters, c.totalClusters) << c.total;
        EXPECT_EQ(d.availableClusters, c.availableClusters) << c.available;
        EXPECT_EQ(d.bytesPerSector, 512);
        EXPECT_EQ(d.sectorsPerCluster, 64);
    }
}

class DiskDriveTypesTest : public ::testing::Test {
protected:
    void Settings(const std::string& text) {
        std::FILE* f = std::fopen(root_.settingsFile().c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        ReloadPathConfiguration();
    }
    test::TempRoot root_;
};

TEST_F(DiskDriveTypesTest, DiskFreeOfMappedDrives) {
    DOSDISKFREE d{};
    EXPECT_EQ(DosGetDiskFree(3, &d), 0u);
    EXPECT_GT(d.totalClusters, 0);
    EXPECT_LE(d.availableClusters, d.totalClusters);
    EXPECT_EQ(DosGetDiskFree(0, &d), 0u) << "the current drive";
    EXPECT_EQ(DosGetDiskFree(17, &d), static_cast<UINT>(DOSERR_INVALID_DRIVE));  // Q:
    EXPECT_EQ(DosGetDiskFree(27, &d), static_cast<UINT>(DOSERR_INVALID_DRIVE));
    EXPECT_EQ(DosGetDiskFree(3, nullptr), static_cast<UINT>(DOSERR_INVALID_DRIVE));
}

TEST_F(DiskDriveTypesTest, BootDriveAndDriveTypes) {
    EXPECT_EQ(DosGetBootDrive(), 3u);
    Settings("[dos]\nBootDrive=d\n[drives]\nD=" + root_.dir() + ",removable\nN=" + root_.dir() + ",remote\n");
    EXPECT_EQ(DosGetBootDrive(), 4u);
    struct Case {
        int drive;
        UINT type;
    };
    const Case cases[] = {{2, DRIVE_FIXED}, {3, DRIVE_REMOVABLE}, {13, DRIVE_REMOTE},
                          {25, DRIVE_FIXED}, {0, 0}, {16, 0}, {-1, 0}, {26, 0}};
    for (const Case& c : cases) EXPECT_EQ(GetDriveType(c.drive), c.type) << c.drive;

    const char* unusable[] = {"DRIVE", "7", ""};
    for (const char* value : unusable) {
        Settings(std::string("[dos]\nBootDrive=") + value + "\n");
        EXPECT_EQ(DosGetBootDrive(), 3u) << value;
    }
}

}  // namespace
}  // namespace zq::kernel
