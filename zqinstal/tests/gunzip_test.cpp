// GunzipFile on files the gzip program made, with and without a stored name, with an
// extra field and a comment added here, and on damaged ones: each result code, the output
// file's date and time, files closed and the compressed-name rule for opening.
#include <cstring>

#include "copy_engine.h"
#include "gunzip.h"
#include "kernel/files_table.h"
#include "setup_fixture.h"
#include "setup_memory.h"

namespace zq::setup::test {
namespace {

constexpr size_t kHeader = 10;

// A gzip member with an extra field and a comment added after the header (and the name).
std::string WithExtraAndComment(std::string gz, bool hasName) {
    gz[3] = static_cast<char>(gz[3] | 0x04 | 0x10);
    const std::string extra = std::string("\x05\x00", 2) + "AB\x01\x00Z";  // length 5, then 5 bytes
    gz.insert(kHeader, extra);
    size_t afterName = kHeader + extra.size();
    if (hasName) afterName = gz.find('\0', afterName) + 1;
    gz.insert(afterName, std::string("made by the tests", 18));  // with its NUL
    return gz;
}

std::string Patched(std::string bytes, size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

// A gzip member around raw deflate data, with a trailer that fits no output.
std::string Member(const std::string& deflate) {
    return std::string("\x1F\x8B\x08\x00\0\0\0\0\x02\x03", kHeader) + deflate + std::string(8, '\0');
}

class Gunzip : public SetupTest {
protected:
    int Run(const std::string& bytes, const std::string& name = "DATA.BIZ") {
        Write("DISK1/" + name, bytes);
        const int open = kernel::CountOpenFiles();
        const int r = GunzipFile(("C:\\DISK1\\" + name).c_str(), "C:\\AUDIO\\OUT.BIN");
        EXPECT_EQ(kernel::CountOpenFiles(), open) << "files left open";
        return r;
    }
    std::string Output() const { return Read("AUDIO/OUT.BIN"); }
};

TEST_F(Gunzip, FilesOfTheGzipProgramComeOutWhole) {
    const std::string data = Sample(300000);
    struct Case {
        const char* what;
        std::string gz;
    };
    const Case cases[] = {
        {"with the name stored", Gzip(data, false, "mixer.exe")},
        {"without a name", Gzip(data, true)},
        {"with extra field and comment, named", WithExtraAndComment(Gzip(data, false, "mixer.exe"), true)},
        {"with extra field and comment, no name", WithExtraAndComment(Gzip(data, true), false)},
        {"with the text flag", Patched(Gzip(data, true), 3, 0x01)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.gz.substr(0, 2), "\x1F\x8B");
        EXPECT_EQ(Run(c.gz), GUNZIP_OK);
        EXPECT_TRUE(Output() == data);
    }
}

TEST_F(Gunzip, OutputThatFarOutgrowsTheInputAndTheEmptyFile) {
    const std::string zeros(3u << 20, '\0');  // each 4096 bytes of input make megabytes
    EXPECT_EQ(Run(Gzip(zeros, true)), GUNZIP_OK);
    EXPECT_TRUE(Output() == zeros);
    EXPECT_EQ(Run(Gzip("", true)), GUNZIP_OK);
    EXPECT_EQ(Output(), "");
}

TEST_F(Gunzip, TheOutputTakesTheDateAndTimeOfTheFileOnTheDisk) {
    Write("DISK1/VOL.DLZ", Gzip(Sample(1000), false, "vol.dll"));  // gzip stores today's time
    Stamp("DISK1/VOL.DLZ", 1995, 3, 1, 14, 5, 8);
    EXPECT_EQ(GunzipFile("C:\\DISK1\\VOL.DLZ", "C:\\AUDIO\\VOL.DLL"), GUNZIP_OK);
    const kernel::DosDateTime out = StampOf("AUDIO/VOL.DLL");
    EXPECT_EQ(out.date, DosDate(1995, 3, 1));
    EXPECT_EQ(out.time, DosTime(14, 5, 8));
    // Also when the data turns out damaged after the output was made.
    std::string bad = Gzip(Sample(1000), true);
    bad[bad.size() - 8] ^= 1;
    Write("DISK1/BAD.DLZ", bad);
    Stamp("DISK1/BAD.DLZ", 1994, 12, 24);
    EXPECT_EQ(GunzipFile("C:\\DISK1\\BAD.DLZ", "C:\\AUDIO\\BAD.DLL"), GUNZIP_BADCRC);
    EXPECT_EQ(StampOf("AUDIO/BAD.DLL").date, DosDate(1994, 12, 24));
}

TEST_F(Gunzip, DamagedAndForeignFilesGiveTheirResultCodes) {
    const std::string good = Gzip(Sample(20000), false, "x.dll");
    const size_t nameEnd = good.find('\0', kHeader) + 1;
    std::string longExtra = good;
    longExtra[3] = 0x0C;                                   // extra field and name
    longExtra.insert(kHeader, std::string("\xFF\x7F", 2));  // 32767 bytes announced
    std::string badLength = good;
    badLength[badLength.size() - 1] ^= 0x40;
    std::string badCrc = good;
    badCrc[badCrc.size() - 5] ^= 0x01;
    struct Case {
        const char* what;
        std::string bytes;
        int expected;
        bool outputMade;
    };
    const Case cases[] = {
        {"plain text", "This is not compressed.\r\n", GUNZIP_NOTGZIP, false},
        {"one byte", "x", GUNZIP_NOTGZIP, false},
        {"empty", "", GUNZIP_NOTGZIP, false},
        {"first magic byte only", "\x1F", GUNZIP_NOTGZIP, false},
        {"method 7", Patched(good, 2, 7), GUNZIP_BADMETHOD, false},
        {"header CRC flag 0x02", Patched(good, 3, 0x0A), GUNZIP_BADFLAGS, false},
        {"reserved flag 0x20", Patched(good, 3, 0x28), GUNZIP_BADFLAGS, false},
        {"reserved flag 0x40", Patched(good, 3, 0x48), GUNZIP_BADFLAGS, false},
        {"reserved flag 0x80", Patched(good, 3, static_cast<char>(0x88)), GUNZIP_BADFLAGS, false},
        {"cut in the header", good.substr(0, 7), GUNZIP_TRUNCATED, false},
        {"extra field longer than the file", longExtra, GUNZIP_TRUNCATED, false},
        {"name without its NUL", good.substr(0, nameEnd - 1), GUNZIP_TRUNCATED, false},
        {"cut in the deflate data", good.substr(0, good.size() / 2), GUNZIP_TRUNCATED, true},
        {"cut in the trailer", good.substr(0, good.size() - 3), GUNZIP_TRUNCATED, true},
        {"bad CRC", badCrc, GUNZIP_BADCRC, true},
        {"bad length", badLength, GUNZIP_BADLENGTH, true},
        {"deflate block of type 3", Member(std::string("\x07\0\0\0", 4)), GUNZIP_NOSOURCE, true},
        {"incomplete code set", Member(std::string("\x05\x00\x02\x00", 4)), GUNZIP_BADCODE, true},
        {"stored block lengths that disagree", Member(std::string("\x01\x05\x00\x00\x00", 5)), GUNZIP_BADDATA,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Remove("AUDIO/OUT.BIN");
        EXPECT_EQ(Run(c.bytes), c.expected);
        EXPECT_EQ(Exists("AUDIO/OUT.BIN"), c.outputMade);
    }
}

TEST_F(Gunzip, SourceAndTargetThatCannotBeOpened) {
    EXPECT_EQ(GunzipFile("C:\\DISK1\\MISSING.DLL", "C:\\AUDIO\\OUT.BIN"), GUNZIP_NOSOURCE);
    Write("DISK1/VOL.DLZ", Gzip("volume", true));
    EXPECT_EQ(GunzipFile("C:\\DISK1\\VOL.DLL", "C:\\NOWHERE\\OUT.BIN"), GUNZIP_NOTARGET);
}

TEST_F(Gunzip, TheCompressedNameIsOpenedWhenThePlainOneIsMissing) {
    Write("DISK1/VOL.DLZ", Gzip("compressed", true));
    EXPECT_EQ(GunzipFile("C:\\DISK1\\vol.dll", "C:\\AUDIO\\OUT.BIN"), GUNZIP_OK);
    EXPECT_EQ(Output(), "compressed");
    // With both on the disk the plain name wins; here it is not gzip, which the caller
    // learns from the result.
    Write("DISK1/VOL.DLL", "plain");
    EXPECT_EQ(GunzipFile("C:\\DISK1\\vol.dll", "C:\\AUDIO\\OUT.BIN"), GUNZIP_NOTGZIP);
}

TEST(CompressedNames, TheRule) {
    struct Case {
        const char* path;
        const char* compressed;
    };
    const Case cases[] = {
        {"setup.exe", "setup.exZ"},        {"readme.tx", "readme.txZ"},   {"notes", "notes.Z"},
        {"a:\\drivers\\snd.drv", "a:\\drivers\\snd.drZ"},              {"x.c", "x.cZ"},
        {"page.html", "page.htmlZ"},       {"archive.tar.gz", "archive.tar.gzZ"},
        {"a:\\disk.1\\readme", "a:\\disk.1\\readme.Z"},  // a dot of the folder is no extension
        {"a:\\d.x\\ab", "a:\\d.x\\ab.Z"},  {"file.", "file.Z"},
    };
    for (const Case& c : cases) {
        char out[64];
        ASSERT_TRUE(MakeCompressedName(c.path, out, sizeof out)) << c.path;
        EXPECT_STREQ(out, c.compressed) << c.path;
    }
    char small[8];
    EXPECT_FALSE(MakeCompressedName("notes.txt", small, sizeof small));
    EXPECT_TRUE(MakeCompressedName("abc.txt", small, sizeof small));
    EXPECT_STREQ(small, "abc.txZ");
}

// Allocations of one size fail while set.
DWORD g_refusedSize = 0;
BOOL RefuseOneSize(DWORD bytes) { return bytes != g_refusedSize; }

TEST_F(Gunzip, MemoryThatCannotBeHadGivesResult10) {
    const std::string gz = Gzip(Sample(5000), true);
    for (DWORD size : {DWORD{GUNZIP_BUFFER_SIZE}, DWORD{GUNZIP_WINDOW_SIZE}}) {
        g_refusedSize = size;
        SetSetupAllocHook(RefuseOneSize);
        EXPECT_EQ(Run(gz), GUNZIP_NOMEMORY) << size;
        SetSetupAllocHook(nullptr);
    }
    // The decoder's own state (about 7 KB) comes from the same heap.
    SetSetupAllocHook([](DWORD bytes) -> BOOL { return bytes <= GUNZIP_BUFFER_SIZE || bytes == GUNZIP_WINDOW_SIZE; });
    EXPECT_EQ(Run(gz), GUNZIP_NOMEMORY);
    SetSetupAllocHook(nullptr);
    EXPECT_EQ(Run(gz), GUNZIP_OK);
}

TEST_F(Gunzip, AWriteThatFailsGivesResult12) {
    const std::string gz = Gzip(Sample(200000), true);
    Write("DISK1/BIG.DAZ", gz);
    int r = 0;
    {
        FileSizeLimit limit(50000);
        r = GunzipFile("C:\\DISK1\\BIG.DAT", "C:\\AUDIO\\OUT.BIN");
    }
    EXPECT_EQ(r, GUNZIP_WRITEFAILED);
}

}  // namespace
}  // namespace zq::setup::test
