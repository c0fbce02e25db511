// The keys of [setup] and [disks] and the line forms of the other sections, each read by
// its rule.
#include <cstring>

#include "script_lines.h"
#include "script_settings.h"
#include "setup_fixture.h"
#include "setup_memory.h"
#include "setup_script.h"

namespace zq::setup::test {
namespace {

void UseScript(const std::string& text) {
    ResetSetupState();
    auto* buffer = static_cast<char*>(SetupAlloc(static_cast<DWORD>(text.size()) + 2));
    std::memcpy(buffer, text.data(), text.size());
    g_setup.script.length = NormaliseScriptText(buffer, static_cast<UINT>(text.size()), 0x030A, nullptr);
    g_setup.script.text = buffer;
}

TEST(SetupKeys, FlagsColoursSpaceLanguageRestartExecAndChain) {
    UseScript("[setup]\r\nSplashSolid=yes\r\nSplashCenter=no\r\nSplashOpaque=TRUE\r\ndisclaim=1\r\n"
              "exec=a.exe\r\nexec3=c.exe /x\r\nexec9=never.exe\r\nlanguage=Copy\r\nrestart=2\r\n");
    EXPECT_TRUE(GetSetupFlag("SplashSolid"));
    EXPECT_FALSE(GetSetupFlag("SplashCenter"));
    EXPECT_TRUE(GetSetupFlag("SplashOpaque"));
    EXPECT_TRUE(GetSetupFlag("disclaim"));
    EXPECT_FALSE(GetSetupFlag("hwsetup"));
    EXPECT_EQ(GetSplashColor(), RGB(0, 128, 0));  // no value
    DWORD bytes = 99;
    EXPECT_FALSE(GetDiskSpaceRequired(&bytes));
    EXPECT_EQ(GetLanguageRule(), LANGUAGE_COPY);
    EXPECT_EQ(GetRestartKind(), RESTART_WINDOWS);
    char command[129];
    EXPECT_TRUE(GetExecCommand(0, command, 128));
    EXPECT_STREQ(command, "a.exe");
    EXPECT_FALSE(GetExecCommand(1, command, 128));
    EXPECT_STREQ(command, "");
    EXPECT_TRUE(GetExecCommand(3, command, 128));
    EXPECT_STREQ(command, "c.exe /x");
    EXPECT_FALSE(GetExecCommand(9, command, 128));  // exec8 is the last

    struct Restart {
        const char* value;
        int kind;
    };
    for (const Restart r : {Restart{"yes", RESTART_REBOOT}, Restart{"1", RESTART_REBOOT}, Restart{"True", RESTART_REBOOT},
                            Restart{"2", RESTART_WINDOWS}, Restart{"no", RESTART_NONE}, Restart{"3", RESTART_NONE}}) {
        UseScript(std::string("[setup]\r\nrestart=") + r.value + "\r\n");
        EXPECT_EQ(GetRestartKind(), r.kind) << r.value;
    }
    for (const char* skip : {"skip", "SKIP"}) {
        UseScript(std::string("[setup]\r\nlanguage=") + skip + "\r\n");
        EXPECT_EQ(GetLanguageRule(), LANGUAGE_SKIP);
    }
    UseScript("[setup]\r\nlanguage=ask\r\n");
    EXPECT_EQ(GetLanguageRule(), LANGUAGE_OTHER);
    ResetSetupState();
}

TEST(SetupKeys, SplashColourNumbers) {
    struct Case {
        const char* text;
        COLORREF colour;
    };
    const Case cases[] = {
        {"0 0 255", RGB(0, 0, 255)}, {"  10   20 30", RGB(10, 20, 30)}, {"255", RGB(255, 0, 0)},
        {"256 257 511", RGB(0, 1, 255)}, {"0,128,0", RGB(0, 0, 0)},  // commas end the numbers
        {"", RGB(0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSplashColor(c.text), c.colour) << c.text;
}

TEST(SetupKeys, DiskSpaceAmounts) {
    struct Case {
        const char* text;
        DWORD bytes;
    };
    const Case cases[] = {
        {"1500000", 1500000}, {"640k", 655360},  {"640K", 655360},     {"2m", 2097152}, {"2M", 2097152},
        {"12x", 12},          {"k", 0},          {"4294967297", 1},    {"5000m", 947912704},  // 32-bit arithmetic
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDiskSpace(c.text), c.bytes) << c.text;
    UseScript("[setup]\r\ndiskspace=2m\r\n");
    DWORD bytes = 0;
    ASSERT_TRUE(GetDiskSpaceRequired(&bytes));
    EXPECT_EQ(bytes, 2097152u);
    ResetSetupState();
}

TEST(SetupKeys, ChainWithADisk) {
    struct Case {
        const char* value;
        UINT disk;
        const char* program;
    };
    const Case cases[] = {{"2:install.exe", 2, "install.exe"}, {"install.exe", 0, "install.exe"},
                          {"0:x.exe", 0, "0:x.exe"},           {"c:\\x.exe", 0, "c:\\x.exe"},
                          {"12:setup2.exe /q", 12, "setup2.exe /q"}};
    for (const Case& c : cases) {
        LPCSTR program = nullptr;
        EXPECT_EQ(ParseChain(c.value, &program), c.disk) << c.value;
        EXPECT_STREQ(program, c.program);
    }
}

TEST(SetupKeys, DiskLabels) {
    UseScript("[disks]\r\n1=Setup Disk\r\n3=Disk 3 - Drivers\r\n");
    char label[129];
    EXPECT_EQ(GetDiskLabel(3, label, 128), 16u);
    EXPECT_STREQ(label, "Disk 3 - Drivers");
    EXPECT_EQ(GetDiskLabel(2, label, 128), 0u);
    EXPECT_STREQ(label, "");
    ResetSetupState();
}

TEST(ScriptLines, RemovedDriversItems) {
    std::vector<std::string> items;
    LPCSTR cursor = "wave,midi  aux\tmixer,,kelpo.dsp";
    char item[32];
    while (NextDriverItem(&cursor, item, sizeof item)) items.push_back(item);
    EXPECT_EQ(items, (std::vector<std::string>{"wave", "midi", "", "aux", "mixer", "", "kelpo.dsp"}));
}

TEST(ScriptLines, GroupsAndTheirItems) {
    UseScript("[groups]\r\nAudio=audio.grp\r\nEmpty=\r\n[Audio]\r\nmixer.exe=Mixer,mixer.exe,0\r\n");
    char file[GROUP_FILE_MAX + 1];
    ASSERT_TRUE(GetGroupFile("Audio", file, sizeof file));
    EXPECT_STREQ(file, "audio.grp");
    EXPECT_FALSE(GetGroupFile("Empty", file, sizeof file));
    char title[64];
    ASSERT_TRUE(GetItemTitle("Mixer,mixer.exe,0", title, sizeof title));
    EXPECT_STREQ(title, "Mixer");
    EXPECT_FALSE(GetItemTitle("No comma here", title, sizeof title));
    ResetSetupState();
}

TEST(ScriptLines, InstallableDriverFields) {
    struct Case {
        const char* value;
        const char* file;
        const char* types;
        const char* description;
        const char* vxd;
    };
    const Case cases[] = {
        {"snd.drv,\"wave,midi\",\"Sound Card\",vsnd.386", "snd.drv", "wave,midi", "Sound Card", "vsnd.386"},
        {"2:snd.drv, wave , Sound Card, 3:vsnd.386", "snd.drv", "wave", "Sound", "vsnd.386"},
        {"mix.drv,mixer,,", "mix.drv", "mixer", "", ""},
        {",,desc only", "", "", "desc", ""},
        {"\tfm.drv,midi,\"FM, OPL3\"", "fm.drv", "midi", "FM, OPL3", ""},
        {"open.drv,\"wave", "open.drv", "wave", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        InstallableDriver d;
        ParseInstallableDriver(c.value, &d);
        EXPECT_STREQ(d.file, c.file);
        EXPECT_STREQ(d.types, c.types);
        EXPECT_STREQ(d.description, c.description);
        EXPECT_STREQ(d.vxd, c.vxd);
    }
    std::vector<std::string> types;
    LPCSTR cursor = "wave,midi,aux";
    char type[16];
    while (NextDriverType(&cursor, type, sizeof type)) types.push_back(type);
    EXPECT_EQ(types, (std::vector<std::string>{"wave", "midi", "aux"}));
}

TEST(ScriptLines, IniUpdateLines) {
    struct Case {
        const char* line;
        bool ok;
        const char* file;
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"win, windows, load, +tray.exe", true, "win.ini", "windows", "load", "+tray.exe"},
        {"system.ini, drivers, wave,", true, "system.ini", "drivers", "wave", ""},
        {"con trol, MMCPL, Sound, \"c:\\snd\\a.cpl, b\" ignored", true, "control.ini", "MMCPL", "Sound",
         "c:\\snd\\a.cpl, b"},
        {"win, sounds, SystemStart, @system.ini+boot+shell,x", true, "win.ini", "sounds", "SystemStart",
         "@system.ini+boot+shell,x"},
        {"win, windows, load", false, "", "", "", ""},
        {"win, windows, load, \"open", false, "", "", "", ""},
        {"nocommas", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        IniUpdate u;
        EXPECT_EQ(ParseIniUpdate(c.line, &u) != FALSE, c.ok);
        if (!c.ok) continue;
        EXPECT_STREQ(u.file, c.file);
        EXPECT_STREQ(u.section, c.section);
        EXPECT_STREQ(u.key, c.key);
        EXPECT_STREQ(u.value, c.value);
    }
}

TEST(ScriptLines, BackupEntries) {
    struct Case {
        const char* line;
        const char* file;
        bool quiet;
    };
    for (const Case c : {Case{"win.ini,q", "win.ini", true}, Case{"system.ini,Q", "system.ini", true},
                         Case{"c:\\config.sys", "c:\\config.sys", false}, Case{"control.ini,x", "control.ini", false}}) {
        char file[64];
        BOOL quiet = !c.quiet;
        ParseBackupEntry(c.line, file, sizeof file, &quiet);
        EXPECT_STREQ(file, c.file);
        EXPECT_EQ(quiet != FALSE, c.quiet) << c.line;
    }
}

}  // namespace
}  // namespace zq::setup::test
