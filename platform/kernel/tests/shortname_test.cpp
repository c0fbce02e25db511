// 8.3 short names: which names fit, and the alias rule for those that do not.
#include <gtest/gtest.h>

#include "kernel/dospath.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

TEST(ShortName, WhichNamesFit) {
    struct Case {
        const char* name;
        bool fits;
    };
    const Case cases[] = {
        {"A", true},           {"ABCDEFGH.TXT", true}, {"readme.txt", true},
        {"PROGRA~1.DOC", true}, {"$RECYCLE.{}!", true}, {"\xC4PFEL.TXT", true},
        {"ABCDEFGHI", false},  {"A.TEXT", false},      {"A.B.C", false},
        {"A B", false},        {".profile", false},    {"NAME.", false},
        {"A+B.TXT", false},    {"a[1].txt", false},    {"", false},
        {".", false},          {"..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FitsShortName(c.name), c.fits) << c.name;
}

TEST(ShortName, AliasesAreDeterministic) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::pair<std::string, std::string>> expected;  // long -> short
    };
    const Case cases[] = {
        {"fitting names are upper-cased",
         {"readme.txt", "A"},
         {{"A", "A"}, {"readme.txt", "README.TXT"}}},
        {"numbered in byte order of the long names",
         {"Long File Other.text", "Long File Name.text"},
         {{"Long File Name.text", "LONGFI~1.TEX"}, {"Long File Other.text", "LONGFI~2.TEX"}}},
        {"invalid characters and inner dots dropped from the stem",
         {"a.b.c", "my+file;v2.html", ".profile", "+++.txt", "x.+++"},
         {{"+++.txt", "_~1.TXT"}, {".profile", "PROFIL~1"}, {"a.b.c", "AB~1.C"},
          {"my+file;v2.html", "MYFILE~1.HTM"}, {"x.+++", "X~1"}}},
        {"an alias already taken by a real name is skipped",
         {"program files.txt", "PROGRA~1.TXT"},
         {{"PROGRA~1.TXT", "PROGRA~1.TXT"}, {"program files.txt", "PROGRA~2.TXT"}}},
        {"names that differ only in case: the second gets an alias",
         {"readme.txt", "README.TXT"},
         {{"README.TXT", "README.TXT"}, {"readme.txt", "README~1.TXT"}}},
        {"dot entries left out",
         {".", "..", "x"},
         {{"x", "X"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> got;
        for (const ShortNameEntry& e : AssignShortNames(c.names)) got.emplace_back(e.longName, e.shortName);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ShortName, TenthAliasShortensTheStem) {
    std::vector<std::string> names;
    for (int i = 1; i <= 11; ++i) names.push_back("Recording " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav");
    std::vector<ShortNameEntry> entries = AssignShortNames(names);
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0].shortName, "RECORD~1.WAV");
    EXPECT_EQ(entries[8].shortName, "RECORD~9.WAV");
    EXPECT_EQ(entries[9].shortName, "RECOR~10.WAV");
    EXPECT_EQ(entries[10].shortName, "RECOR~11.WAV");
}

TEST(ShortName, FromADirectoryOnDisk) {
    test::TempRoot root;
    root.WriteFile("d/Second Take.wav", "");
    root.WriteFile("d/First Take.wav", "");
    root.WriteFile("d/SONG.MID", "");
    const std::string dir = root.root() + "/d";
    std::vector<ShortNameEntry> entries = DirectoryShortNames(dir);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].longName, "First Take.wav");
    EXPECT_EQ(entries[0].shortName, "FIRSTT~1.WAV");
    EXPECT_EQ(entries[1].shortName, "SONG.MID");  // byte order: "SONG" before "Second"
    EXPECT_EQ(ShortNameFor(dir, "Second Take.wav"), "SECOND~1.WAV");
    // A name not yet there is placed among the others.
    EXPECT_EQ(ShortNameFor(dir, "First Draft.wav"), "FIRSTD~1.WAV");
    EXPECT_EQ(ShortNameFor(dir, "First Takes.wav"), "FIRSTT~2.WAV");
    EXPECT_TRUE(DirectoryShortNames(dir + "/missing").empty());
}

}  // namespace
}  // namespace zq::kernel
