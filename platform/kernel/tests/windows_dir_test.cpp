// The Windows directory: its default files, a user's own tree, and the public copies.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "kernel/dospath.h"
#include "kernel/ini_document.h"
#include "kernel/windows_dir_intl.h"
#include "testsupport/temp_root.h"
#include "win/kernel.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

TEST(WindowsDirectory, FirstUseCreatesTheTreeAndDefaultFiles) {
    test::TempRoot root;
    EXPECT_EQ(WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(SystemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(TempDirectory(), "C:\\WINDOWS\\TEMP");
    EXPECT_EQ(WindowsDirectoryNative(), root.root() + "/WINDOWS");
    for (const char* dir : {"WINDOWS", "WINDOWS/SYSTEM", "WINDOWS/TEMP"})
        EXPECT_TRUE(fs::is_directory(root.root() + "/" + dir)) << dir;

    struct Expect {
        const char* file;
        const char* section;
        const char* key;
        const char* value;  // nullptr: only present
    };
    const Expect expected[] = {
        {"WIN.INI", "windows", "Beep", nullptr},
        {"WIN.INI", "intl", "sLanguage", nullptr},
        {"WIN.INI", "intl", "sShortDate", nullptr},
        {"WIN.INI", "intl", "iTime", nullptr},
        {"WIN.INI", "mci extensions", "WAV", "waveaudio"},
        {"WIN.INI", "mci extensions", "MID", "sequencer"},
        {"WIN.INI", "mci extensions", "RMI", "sequencer"},
        {"SYSTEM.INI", "boot", "shell", nullptr},
        {"SYSTEM.INI", "drivers", "timer", nullptr},
        {"SYSTEM.INI", "mci", "waveaudio", "mciwave.drv"},
        {"SYSTEM.INI", "mci", "sequencer", "mciseq.drv"},
        {"SYSTEM.INI", "386Enh", "MinTimeslice", nullptr},
        {"CONTROL.INI", "current", "color schemes", "Windows Default"},
    };
    std::map<std::string, IniDocument> docs;
    for (const char* file : {"WIN.INI", "SYSTEM.INI", "CONTROL.INI"}) {
        std::string text = root.ReadFile(std::string("WINDOWS/") + file);
        ASSERT_FALSE(text.empty()) << file;
        // CRLF throughout: no bare LF.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << file << " at " << i;
            }
        docs[file] = IniDocument::Parse(text);
    }
    EXPECT_TRUE(docs["CONTROL.INI"].HasSection("MMCPL"));
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(e.file) + " [" + e.section + "] " + e.key);
        std::optional<std::string> v = docs[e.file].Value(e.section, e.key);
        ASSERT_TRUE(v.has_value());
        if (e.value) {
            EXPECT_EQ(*v, e.value);
        }
    }
}

TEST(WindowsDirectory, AUsersOwnTreeIsLeftAlone) {
    test::TempRoot root;
    const std::string mine = "[windows]\nload=mine.exe\n";  // LF, lower-case names
    root.WriteFile("windows/win.ini", mine);
    EXPECT_EQ(WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(WindowsDirectoryNative(), root.root() + "/windows");
    EXPECT_EQ(root.ReadFile("windows/win.ini"), mine);
    EXPECT_FALSE(fs::exists(root.root() + "/windows/WIN.INI"));
    EXPECT_FALSE(fs::exists(root.root() + "/WINDOWS"));
    EXPECT_TRUE(fs::exists(root.root() + "/windows/SYSTEM.INI"));  // only missing files are added
    for (const auto& entry : fs::directory_iterator(root.root() + "/windows"))
        EXPECT_EQ(entry.path().filename().string().find(".zqnew"), std::string::npos);
}

TEST(WindowsDirectory, PathsSectionMovesTheDirectories) {
    test::TempRoot root;
    std::ofstream(root.settingsFile()) << "[paths]\nWindows=c:/win31\nTemp=C:\\scratch\\tmp\n";
    ReloadPathConfiguration();
    EXPECT_EQ(WindowsDirectory(), "C:\\win31");
    EXPECT_EQ(SystemDirectory(), "C:\\win31\\SYSTEM");
    EXPECT_EQ(TempDirectory(), "C:\\scratch\\tmp");
    EXPECT_TRUE(fs::is_regular_file(root.root() + "/win31/WIN.INI"));
    EXPECT_TRUE(fs::is_directory(root.root() + "/scratch/tmp"));

    // An invalid value is ignored.
    std::ofstream(root.settingsFile()) << "[paths]\nWindows=Q:\\WIN\nTemp=C:\\..\n";
    ReloadPathConfiguration();
    EXPECT_EQ(WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(TempDirectory(), "C:\\WINDOWS\\TEMP");
}

TEST(WindowsDirectory, PublicCopiesReportTheSizeNeeded) {
    test::TempRoot root;
    const std::string windows = "C:\\WINDOWS", system = "C:\\WINDOWS\\SYSTEM";
    struct Case {
        UINT size;
        UINT (*get)(LPSTR, UINT);
        const std::string* expected;
    };
    const Case cases[] = {
        {64, GetWindowsDirectory, &windows},
        {64, GetSystemDirectory, &system},
        {11, GetWindowsDirectory, &windows},  // exactly enough
        {10, GetWindowsDirectory, &windows},  // one short
        {1, GetSystemDirectory, &system},
        {0, GetSystemDirectory, &system},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        UINT n = c.get(buffer, c.size);
        if (c.size > c.expected->size()) {
            EXPECT_EQ(n, c.expected->size());
            EXPECT_EQ(std::string(buffer), *c.expected);
        } else {
            EXPECT_EQ(n, c.expected->size() + 1);
            if (c.size > 0) {
                EXPECT_EQ(buffer[0], '\0');
            }
            EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the bound
        }
    }
    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), windows.size() + 1);
}

TEST(WindowsDirectory, NewWinIniFollowsTheUsersLocale) {
    // de_DE gives the same answers whether the machine has that locale installed (the C
    // library's data) or not (our country table).
    const char* saved = getenv("LC_ALL");
    std::string savedValue = saved ? saved : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    test::TempRoot root;
    WindowsDirectory();
    if (saved) setenv("LC_ALL", savedValue.c_str(), 1); else unsetenv("LC_ALL");
    IniDocument win = IniDocument::Parse(root.ReadFile("WINDOWS/WIN.INI"));
    EXPECT_EQ(win.Value("intl", "sLanguage"), "deu");
    EXPECT_EQ(win.Value("intl", "sCountry"), "Germany");
    EXPECT_EQ(win.Value("intl", "iCountry"), "49");
    EXPECT_EQ(win.Value("intl", "sShortDate"), "dd.MM.yyyy");
    EXPECT_EQ(win.Value("intl", "iTime"), "1");
    EXPECT_EQ(win.Value("intl", "s1159"), "");
}

// Values of the C library's locale data for a few locales, as the C library reports them.
TEST(WindowsDirectory, IntlSectionFromLocaleFacts) {
    struct Case {
        LocaleFacts facts;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {{"en_US.UTF-8", "%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM", ".", ","},
         {{"sLanguage", "enu"}, {"sCountry", "United States"}, {"iCountry", "1"},
          {"sShortDate", "M/d/yy"}, {"iDate", "0"}, {"iTime", "0"}, {"sTime", ":"},
          {"s1159", "AM"}, {"s2359", "PM"}, {"iMeasure", "1"}}},
        {{"de_DE.UTF-8", "%d.%m.%Y", "%T", "%I:%M:%S %p", "", "", ",", "."},
         {{"sLanguage", "deu"}, {"sCountry", "Germany"}, {"iCountry", "49"},
          {"sShortDate", "dd.MM.yyyy"}, {"iDate", "1"}, {"sDate", "."}, {"iTime", "1"},
          {"iTLZero", "1"}, {"s1159", ""}, {"s2359", ""}, {"sDecimal", ","},
          {"sThousand", "."}, {"sList", ";"}, {"iMeasure", "0"}}},
        {{"en_GB.UTF-8", "%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm", ".", ","},
         {{"sLanguage", "eng"}, {"sCountry", "United Kingdom"}, {"iCountry", "44"},
          {"sShortDate", "dd/MM/yy"}, {"iTime", "1"}, {"s1159", ""}}},
        {{"fr_CA.UTF-8", "%Y-%m-%d", "%H h %M", "", "", "", ",", "\xE2\x80\xAF"},
         {{"sLanguage", "frc"}, {"sCountry", "Canada"}, {"sShortDate", "yyyy-MM-dd"},
          {"iDate", "2"}, {"sDate", "-"}, {"sTime", " "}, {"sThousand", "\xA0"}}},
        {{"sv_SE.UTF-8", "%Y-%m-%d", "%H.%M.%S", "", "", "", ",", " "},
         {{"sLanguage", "sve"}, {"sTime", "."}, {"iTime", "1"}}},
        {{"en_AU.UTF-8", "%d/%m/%y", "%I:%M:%S %p", "", "AM", "PM", ".", ","},
         {{"sLanguage", "eng"}, {"iTime", "0"}, {"iTLZero", "1"}, {"s1159", "AM"}}},
        {{"en_US.UTF-8", "%m/%d/%Y", "%-l:%M %p", "", "am", "pm", ".", ","},
         {{"iTime", "0"}, {"iTLZero", "0"}, {"s1159", "am"}}},
        // Not installed (no facts): the country's usual forms.
        {{"de_AT.UTF-8", "", "", "", "", "", "", ""},
         {{"sLanguage", "deu"}, {"sCountry", "Austria"}, {"sShortDate", "dd.MM.yyyy"},
          {"iTime", "1"}, {"s1159", ""}, {"sDecimal", "."}}},
        {{"C", "%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM", ".", ""},
         {{"sLanguage", "enu"}, {"sCountry", "United States"}, {"sShortDate", "M/d/yy"},
          {"iTime", "0"}, {"s1159", "AM"}, {"sThousand", ","}}},
        {{"ja_JP.UTF-8", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82", "", "", "", ".", ","},
         {{"sLanguage", "enu"}, {"sCountry", "United States"}, {"iCountry", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facts.name);
        std::map<std::string, std::string> got;
        for (const auto& [key, value] : IntlSettings(c.facts)) got[key] = value;
        for (const auto& [key, value] : c.expected) EXPECT_EQ(got[key], value) << key;
    }
}

}  // namespace
}  // namespace zq::kernel
