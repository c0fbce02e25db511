// GetVersion with and without platform settings, GetWinFlags, and the tick counter.
#include <time.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"
#include "windows.h"

namespace {

void WriteSettings(const zq::test::TempRoot& root, const std::string& text) {
    std::ofstream(root.settingsFile()) << text;
    zq::kernel::ReloadPathConfiguration();
}

TEST(GetVersion, DefaultsToWindows310OnDos620) {
    zq::test::TempRoot root;
    DWORD v = GetVersion();
    EXPECT_EQ(v, 0x06140A03u);
    EXPECT_EQ(LOBYTE(LOWORD(v)), 3);   // Windows major
    EXPECT_EQ(HIBYTE(LOWORD(v)), 10);  // Windows minor
    EXPECT_EQ(HIBYTE(HIWORD(v)), 6);   // DOS major
    EXPECT_EQ(LOBYTE(HIWORD(v)), 20);  // DOS minor
}

TEST(GetVersion, FollowsThePlatformSettings) {
    struct Case {
        const char* windows;
        const char* dos;
        DWORD want;
    };
    const Case cases[] = {
        {"3.10", "6.20", 0x06140A03},
        {"3.0", "5.0", 0x05000003},
        {"3.11", "6.22", 0x06160B03},
        {"3.1", "6.2", 0x06140A03},     // one digit after the point means tenths
        {"4", "7.10", 0x070A0004},
        {" 3.95 ", "6.20", 0x06145F03},
        {"three", "6.x", 0x06140A03},   // not versions: the defaults
        {"3.100", "300.1", 0x06140A03},
        {"3.", "-6.2", 0x06140A03},
    };
    for (const Case& c : cases) {
        zq::test::TempRoot root;
        WriteSettings(root, std::string("[version]\nWindows=") + c.windows + "\nDOS=" + c.dos + "\n");
        EXPECT_EQ(GetVersion(), c.want) << c.windows << " / " << c.dos;
    }
}

TEST(GetWinFlags, ProtectedModeEnhancedOnAThirtyTwoBitProcessor) {
    DWORD flags = GetWinFlags();
    EXPECT_EQ(flags & (WF_PMODE | WF_CPU386 | WF_ENHANCED), DWORD{WF_PMODE | WF_CPU386 | WF_ENHANCED});
    EXPECT_TRUE(flags & WF_CPU486);
}

TEST(GetTickCount, MillisecondsOfTheMonotonicClock) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto expected = static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000 +
                                       static_cast<unsigned long long>(now.tv_nsec) / 1000000);
    DWORD ticks = GetTickCount();
    EXPECT_LT(DWORD(ticks - expected), 1000u);  // unsigned difference: safe across a wrap

    timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    DWORD later = GetCurrentTime();
    EXPECT_GE(DWORD(later - ticks), 30u);
    EXPECT_LT(DWORD(later - ticks), 5000u);
}

}  // namespace
