// The sample-sheet program runs, and writes a picture of the sheet's size (into the build
// directory, to be looked at) and a zoomed crop whose pixels are the sheet's, enlarged.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "png_reader.h"

extern char** environ;

namespace {

int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SampleSheet, WritesTheSheetAndAnEnlargedCrop) {
    const char* bin = std::getenv("ZQ_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "run through ctest, which sets ZQ_BIN_DIR";
    const std::string dir = std::string(bin) + "/..";
    const std::string sheet = dir + "/gdisheet.png", zoom = dir + "/gdisheet-zoom.png";
    std::remove(sheet.c_str());
    std::remove(zoom.c_str());
    ASSERT_EQ(RunProgram({std::string(bin) + "/gdisheet", sheet, "--zoom", "40", "456", "30", "20", "4", zoom}), 0);

    const auto page = zq::test::ReadPng(sheet);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.width, 1000);
    EXPECT_EQ(page.height, 1440);
    EXPECT_EQ(page.bitDepth, 8);
    std::set<uint32_t> colours(page.pixels.begin(), page.pixels.end());
    EXPECT_GT(colours.size(), 16u) << "the sheet has hardly anything on it";

    const auto crop = zq::test::ReadPng(zoom);
    ASSERT_TRUE(crop.ok);
    ASSERT_EQ(crop.width, 120);
    ASSERT_EQ(crop.height, 80);
    for (int y = 0; y < crop.height; ++y)
        for (int x = 0; x < crop.width; ++x)
            ASSERT_EQ(crop.At(x, y), page.At(40 + x / 4, 456 + y / 4)) << x << "," << y;

    // A bad request fails, and says so by its exit status.
    EXPECT_NE(RunProgram({std::string(bin) + "/gdisheet"}), 0);
    EXPECT_NE(RunProgram({std::string(bin) + "/gdisheet", dir + "/no/such/dir/sheet.png"}), 0);
}

}  // namespace
