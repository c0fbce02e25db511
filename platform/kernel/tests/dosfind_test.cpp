// DosFindFirst / DosFindNext over a prepared directory: names, aliases, attributes, order.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

#include <windows.h>

#include "kernel/dosfind.h"
#include "kernel/dostime.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

using Names = std::vector<std::string>;

struct Found {
    std::string name;
    std::string longName;
    BYTE attrib;
};

class DosFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_.WriteFile("MUSIC/README.TXT", "12345");
        root_.WriteFile("MUSIC/Long Track Name.wav", "w");
        root_.WriteFile("MUSIC/Long Track Other.wav", "w");
        root_.WriteFile("MUSIC/.hidden", "h");
        root_.WriteFile("MUSIC/NOEXT", "");
        root_.WriteFile("MUSIC/SUB/INNER.TXT", "");
        root_.WriteFile("TOP.TXT", "");
        chmod((root_.root() + "/MUSIC/README.TXT").c_str(), 0444);
    }
    void TearDown() override { EXPECT_EQ(CountLiveSearches(), 0u) << "a search was not freed"; }

    std::vector<Found> FindAll(const char* pattern, UINT attributes, UINT* firstError = nullptr) {
        std::vector<Found> out;
        DOSFINDDATA fd{};
        UINT err = DosFindFirst(pattern, attributes, &fd);
        if (firstError) *firstError = err;
        while (err == 0) {
            out.push_back({fd.name, fd.longName, fd.attrib});
            err = DosFindNext(&fd);
        }
        EXPECT_EQ(fd.search, nullptr);
        return out;
    }

    static std::vector<std::string> NamesOf(const std::vector<Found>& found) {
        std::vector<std::string> names;
        for (const Found& f : found) names.push_back(f.name);
        return names;
    }

    test::TempRoot root_;
};


TEST_F(DosFindTest, PatternsAndAttributesChooseTheEntries) {
    struct Case {
        const char* pattern;
        UINT attributes;
        Names expected;
    };
    const Case cases[] = {
        {"C:\\MUSIC\\*.*", _A_NORMAL, {"LONGTR~1.WAV", "LONGTR~2.WAV", "NOEXT", "README.TXT"}},
        {"C:\\MUSIC\\*.*", _A_HIDDEN, {"HIDDEN~1", "LONGTR~1.WAV", "LONGTR~2.WAV", "NOEXT", "README.TXT"}},
        {"C:\\MUSIC\\*.*", _A_SUBDIR,
         {".", "..", "LONGTR~1.WAV", "LONGTR~2.WAV", "NOEXT", "README.TXT", "SUB"}},
        {"C:\\MUSIC\\*", _A_SUBDIR, {".", "..", "NOEXT", "SUB"}},
        {"C:\\MUSIC\\*.WAV", _A_SUBDIR, {"LONGTR~1.WAV", "LONGTR~2.WAV"}},
        {"c:/music/longtr~2.*", _A_NORMAL, {"LONGTR~2.WAV"}},
        {"C:\\MUSIC\\Long Track Other.wav", _A_NORMAL, {"LONGTR~2.WAV"}},  // a long name literally
        {"C:\\*.*", _A_SUBDIR, {"MUSIC", "TOP.TXT"}},  // no "." or ".." at a drive's root
        {"C:\\MUSIC\\SUB\\*.*", _A_NORMAL, {"INNER.TXT"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesOf(FindAll(c.pattern, c.attributes)), c.expected) << c.pattern << " " << c.attributes;
}

TEST_F(DosFindTest, EntryFields) {
    struct utimbuf times {};
    times.modtime = times.actime = [] {
        struct tm t {};
        t.tm_year = 99, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 58, t.tm_sec = 7;
        t.tm_isdst = -1;
        return mktime(&t);
    }();
    utime((root_.root() + "/MUSIC/README.TXT").c_str(), &times);

    DOSFINDDATA fd{};
    ASSERT_EQ(DosFindFirst("C:\\MUSIC\\README.TXT", 0, &fd), 0u);
    EXPECT_EQ(fd.attrib, _A_RDONLY | _A_ARCH);
    EXPECT_EQ(fd.size, 5u);
    EXPECT_EQ(fd.wr_date, (19 << 9) | (12 << 5) | 31);
    EXPECT_EQ(fd.wr_time, (23 << 11) | (58 << 5) | 3);
    EXPECT_EQ(DosFindNext(&fd), static_cast<UINT>(DOSERR_NO_MORE_FILES));

    auto found = FindAll("C:\\MUSIC\\*.*", _A_HIDDEN | _A_SUBDIR);
    auto byName = [&](const std::string& name) {
        for (const Found& f : found)
            if (f.name == name) return f;
        return Found{"(missing)", "", 0xFF};
    };
    EXPECT_EQ(byName("LONGTR~1.WAV").longName, "Long Track Name.wav");
    EXPECT_EQ(byName("HIDDEN~1").attrib, _A_HIDDEN | _A_ARCH);
    EXPECT_EQ(byName("HIDDEN~1").longName, ".hidden");
    EXPECT_EQ(byName("SUB").attrib, _A_SUBDIR);
    EXPECT_EQ(byName(".").attrib, _A_SUBDIR);
    EXPECT_EQ(byName("..").attrib, _A_SUBDIR);
}

TEST_F(DosFindTest, ErrorsAndTheEndOfASearch) {
    struct Case {
        const char* pattern;
        UINT error;
    };
    const Case cases[] = {
        {"C:\\MUSIC\\*.MID", DOSERR_FILE_NOT_FOUND},
        {"C:\\NODIR\\*.*", DOSERR_PATH_NOT_FOUND},
        {"C:\\MUS*\\*.*", DOSERR_PATH_NOT_FOUND},  // wildcards only in the last part
        {"C:\\MUSIC\\README.TXT\\*.*", DOSERR_PATH_NOT_FOUND},
        {"Q:\\*.*", DOSERR_INVALID_DRIVE},
        {"C:\\MUSIC\\", DOSERR_FILE_NOT_FOUND},
        {"", DOSERR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        UINT err = 0;
        EXPECT_TRUE(FindAll(c.pattern, _A_SUBDIR, &err).empty()) << c.pattern;
        EXPECT_EQ(err, c.error) << c.pattern;
    }

    DOSFINDDATA fd{};
    ASSERT_EQ(DosFindFirst("C:\\MUSIC\\*.*", 0, &fd), 0u);
    DOSFINDDATA copy = fd;
    DosFindClose(&fd);  // a search given up early
    EXPECT_EQ(fd.search, nullptr);
    EXPECT_EQ(DosFindNext(&copy), static_cast<UINT>(DOSERR_NO_MORE_FILES)) << "a closed search is refused";
    int local = 0;
    copy.search = &local;  // never one of ours
    EXPECT_EQ(DosFindNext(&copy), static_cast<UINT>(DOSERR_NO_MORE_FILES));
    DosFindClose(&copy);
    DosFindClose(nullptr);
    EXPECT_EQ(DosFindFirst("C:\\*.*", 0, nullptr), static_cast<UINT>(DOSERR_INVALID_HANDLE));
    EXPECT_EQ(DosFindFirst("C:\\*.*", _A_VOLID, &fd), static_cast<UINT>(DOSERR_FILE_NOT_FOUND))
        << "no volume labels";
}

TEST_F(DosFindTest, AbandonedSearchesDoNotPileUp) {
    std::vector<DOSFINDDATA> searches(kMaxLiveSearches + 10);
    for (DOSFINDDATA& fd : searches) ASSERT_EQ(DosFindFirst("C:\\MUSIC\\*.*", 0, &fd), 0u);
    EXPECT_EQ(CountLiveSearches(), kMaxLiveSearches);
    EXPECT_EQ(DosFindNext(&searches.front()), static_cast<UINT>(DOSERR_NO_MORE_FILES)) << "dropped";
    EXPECT_EQ(DosFindNext(&searches.back()), 0u);
    for (DOSFINDDATA& fd : searches) DosFindClose(&fd);
}

TEST_F(DosFindTest, RelativePatternsUseTheCurrentDirectory) {
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir((root_.root() + "/MUSIC").c_str()), 0);
    Names got = NamesOf(FindAll("*.TXT", 0));
    Names gotOnDrive = NamesOf(FindAll("C:*.TXT", 0));
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(got, Names{"README.TXT"});
    EXPECT_EQ(gotOnDrive, Names{"README.TXT"});
}

}  // namespace
}  // namespace zq::kernel
