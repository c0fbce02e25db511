// DOS paths to native and back, on a small tree with mixed-case and long names.
#include "kernel/dospath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "testsupport/temp_root.h"
#include "win/kernel.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

// Restores the working directory when the test ends: the cases below move it.
class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard() : saved_(fs::current_path()) {}
    ~WorkingDirectoryGuard() { std::error_code ec; fs::current_path(saved_, ec); }

private:
    fs::path saved_;
};

class DosPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.WriteFile("Mixed/Sub Dir/File.Txt", "x");
        root.WriteFile("Mixed/readme.TXT", "lower");
        root.WriteFile("Mixed/README.txt", "upper");
        root.WriteFile("Mixed/Long File Name.text", "1");
        root.WriteFile("Mixed/Long File Other.text", "2");
        fs::current_path("/");  // on Z:, so that C: forms start at C:'s root
    }
    std::string Under(const std::string& relative) const {
        return relative.empty() ? root.root() : root.root() + "/" + relative;
    }

    WorkingDirectoryGuard cwd;
    test::TempRoot root;
};

TEST_F(DosPathTest, DosToNativeResolvesEachForm) {
    struct Case {
        const char* dos;
        std::optional<std::string> underRoot;  // nullopt: must fail
    };
    const Case cases[] = {
        {"C:\\mixed\\sub dir\\file.txt", "Mixed/Sub Dir/File.Txt"},
        {"c:/MIXED/Sub Dir/FILE.TXT", "Mixed/Sub Dir/File.Txt"},
        {"C:\\Mixed/Sub Dir\\\\File.Txt", "Mixed/Sub Dir/File.Txt"},
        {"C:\\Mixed\\readme.TXT", "Mixed/readme.TXT"},   // exact match wins
        {"C:\\Mixed\\README.txt", "Mixed/README.txt"},
        {"C:\\MIXED\\README.TXT", "Mixed/README.txt"},   // neither exact: first in byte order
        {"C:\\Mixed\\LONGFI~1.TEX", "Mixed/Long File Name.text"},
        {"C:\\Mixed\\longfi~2.tex", "Mixed/Long File Other.text"},
        {"C:\\Mixed\\LONGFI~3.TEX", "Mixed/LONGFI~3.TEX"},  // no such alias: kept as written
        {"C:\\mixed\\New Dir\\Deeper.Txt", "Mixed/New Dir/Deeper.Txt"},
        {"C:\\Mixed\\.\\Sub Dir\\..\\readme.TXT", "Mixed/readme.TXT"},
        {"C:\\Mixed\\readme.TXT. .", "Mixed/readme.TXT"},  // trailing dots and blanks
        {"C:\\", ""},
        {"C:", ""},
        {"C:.", ""},
        {"C:Mixed", "Mixed"},
        {"C:\\..", std::nullopt},
        {"C:\\Mixed\\..\\..\\Mixed", std::nullopt},
        {"C:..", std::nullopt},
        {"Q:\\FILE.TXT", std::nullopt},
        {"1:\\FILE.TXT", std::nullopt},
        {"", std::nullopt},
        {"C:\\a<b", std::nullopt},
        {"C:\\a>b", std::nullopt},
        {"C:\\a|b", std::nullopt},
        {"C:\\a\"b", std::nullopt},
        {"C:\\a:b", std::nullopt},
        {"C:\\a\tb", std::nullopt},
        {"C:\\Mixed\\...", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string native = "untouched";
        bool ok = DosToNative(c.dos, native);
        ASSERT_EQ(ok, c.underRoot.has_value());
        if (ok) {
            EXPECT_EQ(native, Under(*c.underRoot));
        }
    }
}

TEST_F(DosPathTest, ZDriveIsTheNativeRoot) {
    std::string native;
    ASSERT_TRUE(DosToNative("Z:\\", native));
    EXPECT_EQ(native, "/");
    ASSERT_TRUE(DosToNative("z:/TMP", native));
    EXPECT_EQ(native, "/tmp");
    ASSERT_TRUE(DosToNative("\\tmp", native));  // rooted: the working directory is on Z:
    EXPECT_EQ(native, "/tmp");
    EXPECT_FALSE(DosToNative("Z:\\..", native));
}

TEST_F(DosPathTest, RelativeFormsFollowTheWorkingDirectory) {
    fs::current_path(Under("Mixed/Sub Dir"));
    struct Case {
        const char* dos;
        const char* underRoot;
        const char* full;
    };
    const Case cases[] = {
        {"file.txt", "Mixed/Sub Dir/File.Txt", "C:\\Mixed\\Sub Dir\\file.txt"},
        {"..\\README.txt", "Mixed/README.txt", "C:\\Mixed\\README.txt"},
        {"C:FILE.TXT", "Mixed/Sub Dir/File.Txt", "C:\\Mixed\\Sub Dir\\FILE.TXT"},
        {"\\mixed", "Mixed", "C:\\mixed"},
        {".", "Mixed/Sub Dir", "C:\\Mixed\\Sub Dir"},
        {"C:", "Mixed/Sub Dir", "C:\\Mixed\\Sub Dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string native, full;
        ASSERT_TRUE(DosToNative(c.dos, native));
        EXPECT_EQ(native, Under(c.underRoot));
        ASSERT_TRUE(FullDosPath(c.dos, full));
        EXPECT_EQ(full, c.full);
    }
    std::string native;
    EXPECT_FALSE(DosToNative("..\\..\\..", native));
}

TEST_F(DosPathTest, FullDosPathNormalizesWithoutTouchingTheDisk) {
    struct Case {
        const char* dos;
        const char* full;  // nullptr: must fail
    };
    const Case cases[] = {
        {"c:/a/b/../c", "C:\\a\\c"},
        {"C:\\a\\.\\b\\", "C:\\a\\b"},
        {"c:\\mixed\\README.TXT", "C:\\mixed\\README.TXT"},  // as written, not as on disk
        {"C:\\name. ", "C:\\name"},
        {"C:", "C:\\"},  // the working directory is not on C:
        {"\\x", "Z:\\x"},
        {"\\\\server\\share", nullptr},  // a network name, not a path on a drive
        {"//server/share", nullptr},
        {"C:\\..", nullptr},
        {"C:\\a*b|", nullptr},
        {"Q:", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string full;
        bool ok = FullDosPath(c.dos, full);
        ASSERT_EQ(ok, c.full != nullptr);
        if (ok) {
            EXPECT_EQ(full, c.full);
        }
    }
}

TEST_F(DosPathTest, NativeToDosPicksTheDeepestDrive) {
    fs::create_directories(root.dir() + "/cd");
    root.WriteFile("Mixed/Sub Dir/Deep/x", "");
    std::ofstream(root.settingsFile()) << "[drives]\nD=" << Under("Mixed/Sub Dir")
                                       << ",removable\nE=" << root.dir() << "/cd\n";
    ReloadPathConfiguration();
    fs::create_directory_symlink(Under("Mixed"), root.dir() + "/link");
    fs::current_path(root.root());
    struct Case {
        std::string native;
        std::string dos;
    };
    const Case cases[] = {
        {root.root(), "C:\\"},
        {root.root() + "/", "C:\\"},
        {Under("Mixed/readme.TXT"), "C:\\Mixed\\readme.TXT"},
        {Under("Mixed/Sub Dir"), "D:\\"},
        {Under("Mixed/Sub Dir/Deep/x"), "D:\\Deep\\x"},
        {Under("Mixed/./Sub Dir/../README.txt"), "C:\\Mixed\\README.txt"},
        {root.dir() + "/cd/track.wav", "E:\\track.wav"},
        {root.dir() + "/link/README.txt", "C:\\Mixed\\README.txt"},  // through a link
        {"Mixed/Long File Name.text", "C:\\Mixed\\Long File Name.text"},  // relative
        {"/usr/bin", "Z:\\usr\\bin"},
        {"/", "Z:\\"},
        {root.root() + "x/file", "Z:" + root.root() + "x/file"},  // a sibling, not inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        std::string expected = c.dos;
        if (expected.rfind("Z:", 0) == 0) {
            for (char& ch : expected) ch = ch == '/' ? '\\' : ch;
        }
        EXPECT_EQ(NativeToDos(c.native), expected);
    }
}

TEST_F(DosPathTest, NativeToDosAndBackAgree) {
    for (const char* relative : {"Mixed/Sub Dir/File.Txt", "Mixed/Long File Name.text", ""}) {
        std::string native;
        ASSERT_TRUE(DosToNative(NativeToDos(Under(relative)), native));
        EXPECT_EQ(native, Under(relative));
    }
}

// Environment variables set for one test and restored afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
        }
        ReloadPathConfiguration();
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DriveTable, DefaultsAndTheDrivesSection) {
    test::TempRoot root;
    EXPECT_EQ(Drive('C' - 'A').root, root.root());
    EXPECT_EQ(Drive('C' - 'A').type, unsigned{DRIVE_FIXED});
    EXPECT_TRUE(Drive('Z' - 'A').mapped);
    EXPECT_EQ(Drive('Z' - 'A').root, "");
    EXPECT_FALSE(Drive('D' - 'A').mapped);
    EXPECT_FALSE(Drive(-1).mapped);
    EXPECT_FALSE(Drive(26).mapped);

    std::ofstream(root.settingsFile())
        << "[Drives]\r\n"
           "D=/media/cdrom, Removable\r\n"
           "e = /srv/share/ ,remote\r\n"
           "F=relative/dir\r\n"   // refused: would move with the working directory
           "G=/mnt/g,bogus\r\n"   // unknown type word: fixed
           "H:=/mnt/h\r\n"
           "I=/mnt/a,b/c\r\n"   // a comma inside the directory
           "J=/mnt/a,b,remote\r\n"
           "Drive1=/mnt/x\r\n"    // not a drive key
           "C=/home/u/win31\r\n";
    ReloadPathConfiguration();
    struct Case {
        char letter;
        bool mapped;
        const char* root;
        unsigned type;
    };
    const Case cases[] = {
        {'C', true, "/home/u/win31", DRIVE_FIXED},
        {'D', true, "/media/cdrom", DRIVE_REMOVABLE},
        {'E', true, "/srv/share", DRIVE_REMOTE},
        {'F', false, "", 0},
        {'G', true, "/mnt/g", DRIVE_FIXED},
        {'H', true, "/mnt/h", DRIVE_FIXED},
        {'I', true, "/mnt/a,b/c", DRIVE_FIXED},
        {'J', true, "/mnt/a,b", DRIVE_REMOTE},
        {'Z', true, "", DRIVE_FIXED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        DriveInfo info = Drive(c.letter - 'A');
        EXPECT_EQ(info.mapped, c.mapped);
        if (!c.mapped) continue;
        EXPECT_EQ(info.root, c.root);
        EXPECT_EQ(info.type, c.type);
    }
    EXPECT_FALSE(fs::exists("/home/u/win31"));  // a user's drive is never created
    std::string native;
    EXPECT_TRUE(DosToNative("C:\\WINDOWS\\WIN.INI", native));
    EXPECT_EQ(native, "/home/u/win31/WINDOWS/WIN.INI");
    EXPECT_FALSE(DosToNative("F:\\x", native));
}

TEST(DriveTable, DataRootAndSettingsFileFromTheEnvironment) {
    test::TempRoot scratch;
    // "@" stands for the scratch directory; nullptr leaves the variable unset.
    struct Case {
        const char* zqRoot;
        const char* xdgData;
        const char* zqIni;
        const char* xdgConfig;
        const char* expectedRoot;
        const char* expectedIni;
    };
    const Case cases[] = {
        {"@/r", "@/data", "@/i.ini", "@/cfg", "@/r", "@/i.ini"},
        {nullptr, "@/data", nullptr, "@/cfg", "@/data/tunestack", "@/cfg/tunestack/platform.ini"},
        {nullptr, nullptr, nullptr, nullptr, "@/home/.local/share/tunestack",
         "@/home/.config/tunestack/platform.ini"},
        // Empty values and relative XDG directories are ignored.
        {"", "relative", "", "relative", "@/home/.local/share/tunestack",
         "@/home/.config/tunestack/platform.ini"},
    };
    auto expand = [&](const char* s) -> std::optional<std::string> {
        if (!s) return std::nullopt;
        std::string out = s;
        if (!out.empty() && out[0] == '@') out = scratch.dir() + out.substr(1);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedRoot);
        ScopedEnv env;
        env.Set("HOME", expand("@/home"));
        env.Set("ZQ_ROOT", expand(c.zqRoot));
        env.Set("XDG_DATA_HOME", expand(c.xdgData));
        env.Set("ZQ_PLATFORM_INI", expand(c.zqIni));
        env.Set("XDG_CONFIG_HOME", expand(c.xdgConfig));
        ReloadPathConfiguration();
        EXPECT_EQ(Drive('C' - 'A').root, *expand(c.expectedRoot));
        EXPECT_TRUE(fs::is_directory(*expand(c.expectedRoot)));  // created on first use
        EXPECT_EQ(PlatformSettingsFile(), *expand(c.expectedIni));
    }
}

TEST(PlatformSettings, MissingFileMeansDefaultsAndValuesAreCachedUntilReload) {
    test::TempRoot root;
    EXPECT_EQ(PlatformSetting("dos", "BootDrive", "C"), "C");
    std::ofstream(root.settingsFile()) << "[dos]\nBootDrive = D\n";
    EXPECT_EQ(PlatformSetting("DOS", "bootdrive", "C"), "C");  // still the cached (missing) file
    ReloadPathConfiguration();
    EXPECT_EQ(PlatformSetting("DOS", "bootdrive", "C"), "D");
    EXPECT_EQ(PlatformSetting("dos", "Other", "dflt"), "dflt");
}

}  // namespace
}  // namespace zq::kernel
