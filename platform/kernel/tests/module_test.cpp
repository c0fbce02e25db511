// The module registry: the program's own module, platform modules with exports, resource
// modules read from other executables and from resource-only files found by LoadLibrary,
// and the refusal of files that are not what they claim (broken ELF, garbage containers).
#include <windows.h>

#include <elf.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../testprogs/rcprog.h"
#include "kernel/dospath.h"
#include "kernel/module.h"
#include "kernel/resformat_blob.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

std::string BinDir() {
    if (const char* dir = getenv("ZQ_BIN_DIR")) return dir;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// This test program's own resource container (built from tests/data/kernel_tests.rc).
std::string OwnResourceData() {
    size_t size = 0;
    const uint8_t* p = ModuleResourceData(ProgramInstance(), &size);
    return p ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
}

std::string LoadedString(HINSTANCE module, UINT id) {
    char buffer[64];
    int n = LoadString(module, id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

TEST(ProgramModule, IsFoundByItsNameInEverySpelling) {
    HINSTANCE program = ProgramInstance();
    ASSERT_GE(static_cast<uint16_t>(program), 32);
    for (LPCSTR name : {"KERNEL_TESTS", "kernel_tests", "Kernel_Tests.EXE", "C:\\BIN\\KERNEL_TESTS.EXE", "x/kernel_tests"})
        EXPECT_EQ(GetModuleHandle(name), program) << name;
    EXPECT_EQ(GetModuleUsage(program), 1);
    FreeLibrary(program);  // the program is never unloaded
    EXPECT_EQ(GetModuleUsage(program), 1);
    EXPECT_FALSE(GetModuleHandle("NOSUCHMODULE"));
    EXPECT_FALSE(OwnResourceData().empty());
}

TEST(ProgramModule, FileNameIsTheDosPathOfTheExecutable) {
    test::TempRoot root;
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    char buffer[260];
    int n = GetModuleFileName(nullptr, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), NativeToDos(exe));
    EXPECT_EQ(GetModuleFileName(ProgramInstance(), buffer, sizeof buffer), n);
    // Cut to the buffer and terminated; nothing for a bad module or no buffer.
    char small[5];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 4);
    EXPECT_EQ(std::string(small), NativeToDos(exe).substr(0, 4));
    EXPECT_EQ(GetModuleFileName(HINSTANCE(0x7FFF), buffer, sizeof buffer), 0);
    EXPECT_EQ(GetModuleFileName(nullptr, nullptr, 10), 0);
}

int MixerDevices() { return 3; }
int MixerOpen() { return 0; }

TEST(PlatformModule, ExportsByNameAndOrdinalAndItsUsage) {
    test::TempRoot root;
    const ExportEntry exports[] = {
        {"mixerGetNumDevs", reinterpret_cast<FARPROC>(&MixerDevices)},
        {"mixerOpen", reinterpret_cast<FARPROC>(&MixerOpen), 20},
    };
    HMODULE mixer = RegisterPlatformModule("MSMIXMGR", exports, std::size(exports));
    ASSERT_GE(static_cast<uint16_t>(mixer), 32);
    EXPECT_EQ(GetModuleHandle("msmixmgr.dll"), mixer);
    EXPECT_EQ(GetModuleHandle("C:\\WINDOWS\\SYSTEM\\MSMIXMGR.DLL"), mixer);

    EXPECT_EQ(GetProcAddress(mixer, "mixerGetNumDevs"), exports[0].proc);
    EXPECT_EQ(GetProcAddress(mixer, "MIXERGETNUMDEVS"), exports[0].proc);
    EXPECT_EQ(GetProcAddress(mixer, MAKEINTRESOURCE(1)), exports[0].proc);
    EXPECT_EQ(GetProcAddress(mixer, MAKEINTRESOURCE(20)), exports[1].proc);
    EXPECT_EQ(GetProcAddress(mixer, MAKEINTRESOURCE(2)), nullptr);
    EXPECT_EQ(GetProcAddress(mixer, "mixerClose"), nullptr);
    EXPECT_EQ(GetProcAddress(mixer, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(HINSTANCE(0x7FFF), "mixerOpen"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "mixerOpen"), nullptr);  // the program exports nothing

    // Registering again adds exports to the same module.
    const ExportEntry more[] = {{"mixerClose", reinterpret_cast<FARPROC>(&MixerOpen)}};
    EXPECT_EQ(RegisterPlatformModule("msmixmgr", more, 1), mixer);
    EXPECT_EQ(GetProcAddress(mixer, "mixerClose"), more[0].proc);

    EXPECT_EQ(GetModuleUsage(mixer), 1);
    EXPECT_EQ(LoadLibrary("MSMIXMGR.DLL"), mixer);
    EXPECT_EQ(GetModuleUsage(mixer), 2);
    FreeLibrary(mixer);
    FreeLibrary(mixer);  // a platform module stays registered
    EXPECT_EQ(GetModuleUsage(mixer), 1);
    EXPECT_EQ(GetModuleHandle("MSMIXMGR"), mixer);

    char buffer[64];
    int n = GetModuleFileName(mixer, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), "C:\\WINDOWS\\SYSTEM\\MSMIXMGR.DLL");

    UnregisterPlatformModule("MSMIXMGR");
    EXPECT_FALSE(GetModuleHandle("MSMIXMGR"));
    EXPECT_EQ(GetProcAddress(mixer, "mixerOpen"), nullptr);
}

TEST(ResourceModule, ReadsAnotherProgramsStringsAndIsShared) {
    std::string path = BinDir() + "/rcprog";
    HINSTANCE rc = LoadResourceModule(path);
    ASSERT_GE(static_cast<uint16_t>(rc), 32) << path;
    EXPECT_EQ(LoadedString(rc, IDS_RCPROG_TITLE), "Resource Program");
    EXPECT_EQ(LoadedString(rc, IDS_RCPROG_GREETING), "Hello from rcprog");
    EXPECT_TRUE(FindResource(rc, "RcMenu", RT_MENU));
    EXPECT_FALSE(FindResource(nullptr, "RcMenu", RT_MENU));  // not the program's own
    EXPECT_EQ(GetModuleHandle("RCPROG"), rc);
    EXPECT_EQ(ModuleNativePath(rc), path);

    EXPECT_EQ(LoadResourceModule(BinDir() + "/./rcprog"), rc);
    EXPECT_EQ(GetModuleUsage(rc), 2);
    FreeLibrary(rc);
    EXPECT_EQ(LoadedString(rc, IDS_RCPROG_TITLE), "Resource Program");
    HRSRC menu = FindResource(rc, "RcMenu", RT_MENU);
    HGLOBAL loaded = LoadResource(rc, menu);
    FreeLibrary(rc);
    // Gone with its last use, and so are the handles of its resources.
    EXPECT_EQ(GetModuleUsage(rc), 0);
    EXPECT_FALSE(GetModuleHandle("RCPROG"));
    EXPECT_EQ(LoadedString(rc, IDS_RCPROG_TITLE), "");
    EXPECT_EQ(SizeofResource(rc, menu), 0u);
    EXPECT_EQ(LockResource(loaded), nullptr);
}

TEST(ResourceModule, ProgramsWithoutResourcesAndOtherFilesAreRefused) {
    test::TempRoot root;
    WriteFile(root.root() + "/text.dll", "just some text, long enough to be read");
    WriteFile(root.root() + "/empty.dll", "");
    ASSERT_EQ(mkfifo((root.root() + "/fifo.dll").c_str(), 0600), 0);  // must not block the reader
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {root.root() + "/nothing-here.dll", 2},
        {root.root(), 2},  // a directory
        {root.root() + "/fifo.dll", 2},
        {root.root() + "/text.dll", 11},
        {root.root() + "/empty.dll", 11},
        {BinDir() + "/execchild", 11},  // a program of the suite with no resources
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<uint16_t>(LoadResourceModule(c.path)), c.error) << c.path;
}

TEST(LoadLibrary, FindsAResourceOnlyFileInTheWindowsDirectory) {
    test::TempRoot root;
    std::string windows = WindowsDirectoryNative();
    WriteFile(windows + "/ZqVend.Dll", OwnResourceData());
    HINSTANCE vend = LoadLibrary("ZQVEND.DLL");
    ASSERT_GE(static_cast<uint16_t>(vend), 32);
    EXPECT_EQ(LoadLibrary("zqvend"), vend);  // ".DLL" when no extension is given
    EXPECT_EQ(LoadLibrary("C:\\WINDOWS\\zqvend.dll"), vend);
    EXPECT_EQ(GetModuleUsage(vend), 3);
    EXPECT_EQ(GetModuleHandle("ZQVEND.DLL"), vend);
    EXPECT_TRUE(FindResource(vend, "MAINMENU", RT_MENU));
    char buffer[128];
    int n = GetModuleFileName(vend, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), "C:\\WINDOWS\\ZqVend.Dll");
    for (int i = 0; i < 3; ++i) FreeLibrary(vend);
    EXPECT_FALSE(GetModuleHandle("ZQVEND"));
}

TEST(LoadLibrary, SearchesTheSystemDirectoryAndReportsErrors) {
    test::TempRoot root;
    std::string system;
    ASSERT_TRUE(DosToNative(SystemDirectory(), system));
    WriteFile(system + "/SYSRES.DLL", OwnResourceData());
    WriteFile(system + "/NOTRES.DLL", "MZ but not really");
    // A native program is never loaded as code: it has no resources, so error 11.
    fs::copy_file(BinDir() + "/execchild", system + "/NATIVE.DLL");
    HINSTANCE sys = LoadLibrary("sysres.dll");
    EXPECT_GE(static_cast<uint16_t>(sys), 32);
    FreeLibrary(sys);
    struct Case {
        LPCSTR name;
        int error;
    } cases[] = {
        {"NOSUCH.DLL", 2}, {"C:\\WINDOWS\\NOSUCH.DLL", 2}, {"", 2},  {nullptr, 2},
        {"NOTRES.DLL", 11}, {"NATIVE.DLL", 11},        {"..", 2}, {"C:\\..\\..\\etc\\passwd", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint16_t>(LoadLibrary(c.name)), c.error) << (c.name ? c.name : "(null)");
}

// The search order: the current directory before the Windows directory before the
// system directory. Two different resource files of one name tell which was taken.
TEST(LoadLibrary, TakesTheFirstDirectoryOfTheSearchOrder) {
    test::TempRoot root;
    HINSTANCE rcprog = LoadResourceModule(BinDir() + "/rcprog");
    size_t size = 0;
    const uint8_t* p = ModuleResourceData(rcprog, &size);
    ASSERT_NE(p, nullptr);
    const std::string rcprogData(reinterpret_cast<const char*>(p), size);
    FreeLibrary(rcprog);
    std::string system;
    ASSERT_TRUE(DosToNative(SystemDirectory(), system));
    const std::string cwd = root.dir() + "/cwd";
    const std::string saved = fs::current_path().string();

    struct Case {
        const char* what;
        std::string cwdData, windowsData, systemData;
        const char* string1;  // string 1 of the file that must be taken
    } cases[] = {
        {"current directory first", rcprogData, OwnResourceData(), OwnResourceData(), "Resource Program"},
        {"then the Windows directory", "", rcprogData, OwnResourceData(), "Resource Program"},
        {"then the system directory", "", "", rcprogData, "Resource Program"},
        {"Windows before system", "", OwnResourceData(), rcprogData, "Hello"},
    };
    for (const Case& c : cases) {
        fs::remove_all(cwd);
        fs::create_directories(cwd);
        fs::remove(WindowsDirectoryNative() + "/ORDER.DLL");
        fs::remove(system + "/ORDER.DLL");
        if (!c.cwdData.empty()) WriteFile(cwd + "/order.dll", c.cwdData);
        if (!c.windowsData.empty()) WriteFile(WindowsDirectoryNative() + "/ORDER.DLL", c.windowsData);
        if (!c.systemData.empty()) WriteFile(system + "/ORDER.DLL", c.systemData);
        fs::current_path(cwd);
        HINSTANCE m = LoadLibrary("ORDER");
        fs::current_path(saved);
        ASSERT_GE(static_cast<uint16_t>(m), 32) << c.what;
        EXPECT_EQ(LoadedString(m, 1), c.string1) << c.what;
        FreeLibrary(m);
    }
}

// ---- damaged files

std::string SmallContainer() {
    std::vector<ResourceItem> items = {
        {ResourceId::Ordinal(6), ResourceId::Ordinal(1), std::string("\0\2hi", 4) + std::string(14, '\0')},
        {ResourceId::Named("WAVE"), ResourceId::Named("chime"), "data"},
    };
    std::string blob;
    EXPECT_TRUE(WriteResourceBlob(items, blob));
    return blob;
}

TEST(ResourceContainer, RoundTripsOrdinalsAndUpperCasedNames) {
    std::string blob = SmallContainer();
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(ReadResourceBlob(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, ResourceId::Ordinal(6));
    EXPECT_EQ(entries[1].type.name, "WAVE");
    EXPECT_EQ(entries[1].name.name, "CHIME");
    EXPECT_EQ(blob.substr(entries[1].offset, entries[1].size), "data");

    HINSTANCE m = LoadResourceModuleFromData("memres", blob);
    ASSERT_GE(static_cast<uint16_t>(m), 32);
    EXPECT_EQ(LoadedString(m, 1), "hi");
    EXPECT_TRUE(FindResource(m, "Chime", "wave"));
    FreeLibrary(m);
    EXPECT_EQ(GetModuleUsage(m), 0);
}

// The writer refuses what the reader would refuse, so that no container it reports as
// written fails to load as a whole.
TEST(ResourceContainer, WriterRefusesIdsNoProgramCouldAskFor) {
    struct Case {
        const char* what;
        ResourceId id;
    } cases[] = {
        {"ordinal 0", ResourceId::Ordinal(0)},
        {"empty name", ResourceId::Named("")},
        {"name reading as an ordinal", ResourceId::Named("#12")},
        {"name with a NUL", ResourceId::Named(std::string("A\0B", 3))},
        {"name too long", ResourceId::Named(std::string(kMaxResourceNameLength + 1, 'A'))},
    };
    for (const Case& c : cases) {
        for (bool asType : {false, true}) {
            ResourceItem item{ResourceId::Ordinal(10), ResourceId::Ordinal(1), "data"};
            (asType ? item.type : item.name) = c.id;
            std::string blob;
            EXPECT_FALSE(WriteResourceBlob({item}, blob)) << c.what << (asType ? " as type" : " as name");
        }
    }
    std::string blob;
    EXPECT_TRUE(WriteResourceBlob({{ResourceId::Named(std::string(kMaxResourceNameLength, 'A')), ResourceId::Ordinal(0xFFFF), ""}}, blob));
    std::vector<ResourceEntry> entries;
    EXPECT_TRUE(ReadResourceBlob(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), entries));
}

TEST(ResourceContainer, DamagedContainersAreRefused) {
    const std::string good = SmallContainer();
    auto patched = [&](size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case {
        const char* what;
        std::string blob;
    } cases[] = {
        {"empty", ""},
        {"magic only", good.substr(0, 8)},
        {"header only", good.substr(0, 16)},
        {"table cut short", good.substr(0, 40)},
        {"bad magic", patched(1, "X")},
        {"unknown version", patched(8, std::string("\2\0", 2))},
        {"huge count", patched(12, std::string("\xff\xff\xff\x0f", 4))},
        {"data past the end", patched(16 + 8, std::string("\xf0\xff\x00\x00", 4))},
        {"size past the end", patched(16 + 12, std::string("\xff\xff\xff\xff", 4))},
        {"name string past the end", patched(16 + 16 + 4, std::string("\xff\xff\x00\x00", 4))},
        {"ordinal with high bits", patched(16, std::string("\x06\x00\x01\x80", 4))},
        {"ordinal 0", patched(16, std::string("\x00\x00\x00\x80", 4))},
        {"container cut in its data", good.substr(0, good.size() - 1)},
        {"garbage", std::string(200, '\xA5')},
    };
    for (const Case& c : cases) {
        std::vector<ResourceEntry> entries;
        EXPECT_FALSE(ReadResourceBlob(reinterpret_cast<const uint8_t*>(c.blob.data()), c.blob.size(), entries)) << c.what;
        EXPECT_EQ(static_cast<uint16_t>(LoadResourceModuleFromData("bad", c.blob)), 11) << c.what;
    }
}

// Overwrites a field of rcprog's ELF headers; the reader must refuse each.
TEST(ElfReader, BrokenSectionTablesAreRefused) {
    test::TempRoot root;
    const std::string exe = ReadFile(BinDir() + "/rcprog");
    ASSERT_GT(exe.size(), sizeof(Elf64_Ehdr));
    std::string data;
    ASSERT_TRUE(ReadElfSection(BinDir() + "/rcprog", ".winres", data));
    EXPECT_TRUE(HasResourceMagic(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    EXPECT_FALSE(ReadElfSection(BinDir() + "/rcprog", ".nosuchsection", data));

    Elf64_Ehdr eh;
    std::memcpy(&eh, exe.data(), sizeof eh);
    // The header of the .winres section, to damage its own offset.
    size_t winres = 0;
    {
        auto shdr = [&](size_t i) {
            Elf64_Shdr sh;
            std::memcpy(&sh, exe.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
            return sh;
        };
        Elf64_Shdr names = shdr(eh.e_shstrndx);
        for (size_t i = 0; i < eh.e_shnum; ++i)
            if (std::strcmp(exe.data() + names.sh_offset + shdr(i).sh_name, ".winres") == 0) winres = i;
        ASSERT_NE(winres, 0u);
    }
    auto withField = [&](size_t at, uint64_t value, size_t width) {
        std::string b = exe;
        std::memcpy(b.data() + at, &value, width);
        return b;
    };
    size_t winresHeader = eh.e_shoff + winres * sizeof(Elf64_Shdr);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"section table past the end", withField(offsetof(Elf64_Ehdr, e_shoff), exe.size() + 8, 8)},
        {"section table offset wraps", withField(offsetof(Elf64_Ehdr, e_shoff), ~uint64_t{0} - 16, 8)},
        {"too many sections", withField(offsetof(Elf64_Ehdr, e_shnum), 0xFFFE, 2)},
        {"name table index out of range", withField(offsetof(Elf64_Ehdr, e_shstrndx), eh.e_shnum + 5, 2)},
        {"odd section header size", withField(offsetof(Elf64_Ehdr, e_shentsize), 32, 2)},
        {"section data past the end", withField(winresHeader + offsetof(Elf64_Shdr, sh_offset), exe.size() - 4, 8)},
        {"section size wraps", withField(winresHeader + offsetof(Elf64_Shdr, sh_size), ~uint64_t{0}, 8)},
        {"32-bit class", withField(EI_CLASS, ELFCLASS32, 1)},
        {"cut inside the header", exe.substr(0, 40)},
        {"cut before the section table", exe.substr(0, eh.e_shoff + 10)},
    };
    for (const Case& c : cases) {
        std::string path = root.root() + "/broken";
        WriteFile(path, c.bytes);
        EXPECT_FALSE(ReadElfSection(path, ".winres", data)) << c.what;
        EXPECT_TRUE(data.empty()) << c.what;
        EXPECT_EQ(static_cast<uint16_t>(LoadResourceModule(path)), 11) << c.what;
    }
}

}  // namespace
}  // namespace zq::kernel
