// The version functions on every kind of file that carries a version resource: an
// executable of the suite, a file of our resource data, NE, PE32 and PE32+ libraries made
// byte by byte, a PE library made by the MinGW tools; damaged files; small buffers.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "kernel/resformat_blob.h"
#include "testsupport/temp_root.h"
#include "ver.h"
#include "ver_test_files.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;
using test::VerNode;

struct Version {
    bool ok = false;
    DWORD ms = 0, ls = 0;
    std::vector<DWORD> translations;
    std::string block;

    // A string of the block, or "<none>".
    std::string String(const std::string& path) const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValue(block.data(), path.c_str(), &value, &length)) return "<none>";
        return std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
    }
};

Version Read(const std::string& dosPath) {
    Version v;
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSize(dosPath.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (size == 0) return v;
    v.block.assign(size, '\0');
    if (!GetFileVersionInfo(dosPath.c_str(), handle, size, v.block.data())) return v;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValue(v.block.data(), "\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, value, sizeof fixed);
        EXPECT_EQ(fixed.dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
        v.ms = fixed.dwFileVersionMS;
        v.ls = fixed.dwFileVersionLS;
    }
    if (VerQueryValue(v.block.data(), "\\VarFileInfo\\Translation", &value, &length))
        for (UINT i = 0; i + 4 <= length; i += 4) {
            DWORD t;
            std::memcpy(&t, static_cast<char*>(value) + i, 4);
            v.translations.push_back(t);
        }
    v.ok = true;
    return v;
}

class VersionFiles : public ::testing::Test {
protected:
    // Writes a file under C:\VER and gives its DOS path.
    std::string Put(const std::string& name, const std::string& bytes) {
        root_.WriteFile("VER/" + name, bytes);
        return "C:\\VER\\" + name;
    }
    zq::test::TempRoot root_;
};

constexpr DWORD kUsEnglishAnsi = 0x04E40409;  // language 0x409, code page 1252

TEST_F(VersionFiles, EveryKindOfExecutableGivesTheSameAnswers) {
    const VerNode tree = test::VersionTree(0x00030000, 0x00000005, {kUsEnglishAnsi, 0x04B00407},
                                           {{"FileDescription", "Sound driver"}, {"LegalCopyright", "(c) 1995"}});
    struct Case {
        const char* kind;
        std::string bytes;
    };
    std::string container;
    ASSERT_TRUE(WriteResourceBlob({{ResourceId::Ordinal(6), ResourceId::Ordinal(1), std::string(16, '\0')},
                                   {ResourceId::Ordinal(16), ResourceId::Ordinal(1), test::NarrowVersion(tree)}},
                                  container));
    const Case cases[] = {
        {"NE", test::MakeNeFile(test::NarrowVersion(tree))},
        {"PE32", test::MakePeFile(test::WideVersion(tree), test::PeKind::Pe32)},
        {"PE32+", test::MakePeFile(test::WideVersion(tree), test::PeKind::Pe32Plus)},
        {"resource data", container},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Version v = Read(Put("SND.DRV", c.bytes));
        ASSERT_TRUE(v.ok);
        EXPECT_EQ(v.ms, 0x00030000u);
        EXPECT_EQ(v.ls, 0x00000005u);
        EXPECT_EQ(v.translations, (std::vector<DWORD>{kUsEnglishAnsi, 0x04B00407}));
        EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\FileDescription"), "Sound driver");
        // Keys are matched without regard to case; a missing key is not found.
        EXPECT_EQ(v.String("\\stringfileinfo\\040904e4\\legalcopyright"), "(c) 1995");
        EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\Comments"), "<none>");
        EXPECT_EQ(v.String("\\StringFileInfo\\040704B0\\FileDescription"), "<none>");
    }
}

TEST_F(VersionFiles, TextsOfPeFilesArriveInTheAnsiCodePage) {
    // é and the euro sign have places in code page 1252; a CJK character has none.
    std::string wide = test::WideVersion(test::VersionTree(0x00010000, 0, {kUsEnglishAnsi},
                                                           {{"FileDescription", "Caf\xE9 \x80 X"}}));
    // Replace the "X" (U+0058) by U+4E2D in the UTF-16 text.
    const std::string x("X\0\0\0", 4);
    const size_t at = wide.find(x);
    ASSERT_NE(at, std::string::npos);
    wide[at] = '\x2D', wide[at + 1] = '\x4E';
    const Version v = Read(Put("CAFE.DLL", test::MakePeFile(wide)));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\FileDescription"), "Caf\xE9 \x80 ?");
}

TEST_F(VersionFiles, APeLibraryMadeByTheMinGwToolsIsRead) {
#ifndef ZQ_MINGW_VERLIB
    GTEST_SKIP() << "the MinGW binutils are not installed (scripts/install-deps brings them)";
#else
    std::ifstream in(ZQ_MINGW_VERLIB, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const Version v = Read(Put("VERLIB32.DLL", bytes));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.ms, 0x00020001u);
    EXPECT_EQ(v.ls, 0x0000001Eu);
    EXPECT_EQ(v.translations, std::vector<DWORD>{kUsEnglishAnsi});
    EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\CompanyName"), "Nobody in particular");
    EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\FileDescription"), "Mixer driver");
    EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\FileVersion"), "2.1.0.30");
#endif
}

TEST_F(VersionFiles, TheRunningProgramsOwnResourcesAreRead) {
    char self[256] = "";
    ASSERT_GT(GetModuleFileName(HINSTANCE(), self, sizeof self), 0);
    const Version v = Read(self);  // kernel_tests.rc: FILEVERSION 1,2,3,4
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.ms, 0x00010002u);
    EXPECT_EQ(v.ls, 0x00030004u);
    EXPECT_EQ(v.translations, std::vector<DWORD>{kUsEnglishAnsi});
    EXPECT_EQ(v.String("\\StringFileInfo\\040904E4\\CompanyName"), "Test Company");
}

TEST_F(VersionFiles, FilesWithoutAReadableVersionResourceHaveNone) {
    const VerNode tree = test::VersionTree(0x00010000, 0, {kUsEnglishAnsi}, {{"FileDescription", "x"}});
    const std::string ne = test::MakeNeFile(test::NarrowVersion(tree));
    const std::string pe = test::MakePeFile(test::WideVersion(tree));
    auto patched = [](std::string bytes, size_t at, std::string with) {
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    std::string versionless;
    ASSERT_TRUE(WriteResourceBlob({{ResourceId::Ordinal(6), ResourceId::Ordinal(1), std::string(16, '\0')}},
                                  versionless));
    const size_t neTable = 0x80, peRsrc = 0x200;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"text file", "just some text\r\n"},
        {"empty file", ""},
        {"MZ without a new header", std::string("MZ") + std::string(62, '\0')},
        {"new header past the end", patched(ne, 0x3C, std::string("\xFF\xFF\0\0", 4))},
        {"NE cut inside its resource table", ne.substr(0, neTable + 20)},
        {"NE resource past the end", patched(ne, neTable + 30, std::string("\xFF\x0F", 2))},
        {"NE resource length shorter than its block", patched(ne, neTable + 32, std::string("\x01\x00", 2))},
        {"NE version type renamed", patched(ne, neTable + 22, std::string("\x11\x80", 2))},
        {"PE cut before its section", pe.substr(0, peRsrc)},
        {"PE without a resource directory", patched(pe, 0x80 + 24 + 96 + 16, std::string(8, '\0'))},
        {"PE subdirectory loop to the root", patched(pe, peRsrc + 0x4C, std::string("\0\0\0\x80", 4))},
        {"PE data entry outside every section", patched(pe, peRsrc + 0x90, std::string("\0\0\0\x70", 4))},
        {"PE block longer than its data", patched(pe, peRsrc + 0xB8, std::string("\xFF\x7F", 2))},
        {"resource data without a version", versionless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Put("BAD.DLL", c.bytes);
        DWORD handle = 0;
        EXPECT_EQ(GetFileVersionInfoSize(path.c_str(), &handle), 0u);
        char buffer[512];
        EXPECT_FALSE(GetFileVersionInfo(path.c_str(), 0, sizeof buffer, buffer));
    }
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSize("C:\\VER\\MISSING.DLL", &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSize("Q:\\NO\\DRIVE.DLL", &handle), 0u);
}

TEST_F(VersionFiles, ABlockCutShortByASmallBufferEndsAtTheCut) {
    const VerNode tree = test::VersionTree(0x00020000, 7, {kUsEnglishAnsi}, {{"FileDescription", "Long enough"}});
    const std::string path = Put("CUT.DLL", test::MakeNeFile(test::NarrowVersion(tree)));
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
    ASSERT_GT(size, 120u);
    // The root with its fixed part fits in 120 bytes; the string table does not.
    std::vector<char> buffer(size, '\x55');
    ASSERT_TRUE(GetFileVersionInfo(path.c_str(), handle, 120, buffer.data()));
    EXPECT_EQ(buffer[120], '\x55');  // nothing written past the size given
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(buffer.data(), "\\", &value, &length));
    EXPECT_EQ(length, 52u);
    EXPECT_FALSE(VerQueryValue(buffer.data(), "\\StringFileInfo\\040904E4\\FileDescription", &value, &length));
    EXPECT_FALSE(VerQueryValue(buffer.data(), "\\VarFileInfo\\Translation", &value, &length));
    EXPECT_FALSE(GetFileVersionInfo(path.c_str(), handle, 3, buffer.data()));
}

TEST_F(VersionFiles, AVersionWithoutFixedPartOrTranslationsAnswersWhatItHas) {
    VerNode bare{"VS_VERSION_INFO", "", false, {}};
    bare.children.push_back({"StringFileInfo", "", true, {{"040904E4", "", true, {{"ProductName", "Tunes", true, {}}}}}});
    const Version v = Read(Put("BARE.DLL", test::MakeNeFile(test::NarrowVersion(bare))));
    ASSERT_TRUE(v.ok);
    void* value = nullptr;
    UINT length = 99;
    ASSERT_TRUE(VerQueryValue(v.block.data(), "\\", &value, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(VerQueryValue(v.block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_TRUE(VerQueryValue(v.block.data(), "\\StringFileInfo\\040904E4\\ProductName", &value, &length));
    EXPECT_EQ(length, 6u);  // the text and its terminator
    EXPECT_STREQ(static_cast<const char*>(value), "Tunes");
}

}  // namespace
}  // namespace zq::kernel
