// mmio on disk files: opening by DOS and native names and its errors, reading, writing and
// seeking through every kind of buffer, working in the buffer directly, deleting, parsing
// and renaming.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "mmio_test_support.h"

namespace zq::mm::test {
namespace {

class MmioFileTest : public MmioTest {};

TEST_F(MmioFileTest, OpenFailuresSayWhyInWErrorRet) {
    mkdir(Native("DIR").c_str(), 0777);
    struct Case {
        const char* name;
        DWORD flags;
        UINT error;
    } cases[] = {
        {"C:\\NOSUCH.WAV", MMIO_READ, MMIOERR_FILENOTFOUND},
        {"C:\\NODIR\\X.WAV", MMIO_CREATE | MMIO_WRITE, MMIOERR_FILENOTFOUND},
        {"Q:\\X.WAV", MMIO_READ, MMIOERR_FILENOTFOUND},  // a drive that is not mapped
        {"C:\\DIR", MMIO_READ, MMIOERR_CANNOTOPEN},
        {"", MMIO_READ, MMIOERR_FILENOTFOUND},
    };
    for (const Case& c : cases) {
        MMIOINFO info{};
        info.wErrorRet = 12345;
        EXPECT_FALSE(Open(c.name, c.flags, &info)) << c.name;
        EXPECT_EQ(info.wErrorRet, c.error) << c.name;
    }
    EXPECT_FALSE(Open("C:\\NOSUCH.WAV", MMIO_READ));  // without an MMIOINFO it just fails
}

TEST_F(MmioFileTest, DosAndNativeNamesReachTheSameFile) {
    mkdir(Native("Sounds").c_str(), 0777);
    HMMIO h = Open("C:\\SOUNDS\\Take1.wav", MMIO_CREATE | MMIO_WRITE);
    ASSERT_TRUE(h);
    EXPECT_EQ(mmioWrite(h, "abc", 3), 3);
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(ReadWholeFile(Native("Sounds/Take1.wav")), "abc");

    h = Open(Native("Sounds/Take1.wav"), MMIO_READ);
    ASSERT_TRUE(h);
    char got[8] = {};
    EXPECT_EQ(mmioRead(h, got, sizeof got), 3);
    EXPECT_STREQ(got, "abc");
    mmioClose(h, 0);
}

// Every way of buffering must give the same file as a plain model of the bytes: writes of
// many sizes, seeks back into what was written and past it, rewrites, reads of many sizes.
struct Buffering {
    const char* name;
    DWORD flags;
    LONG cchBuffer;
    bool callerBuffer;
};

class MmioBufferingTest : public MmioTest, public testing::WithParamInterface<Buffering> {
protected:
    HMMIO OpenWith(const std::string& name, DWORD flags) {
        const Buffering& b = GetParam();
        MMIOINFO info{};
        info.cchBuffer = b.cchBuffer;
        if (b.callerBuffer) {
            callerBuffer_.assign(static_cast<size_t>(b.cchBuffer), '\0');
            info.pchBuffer = callerBuffer_.data();
        }
        return Open(name, flags | b.flags, &info);
    }
    std::vector<char> callerBuffer_;
};

TEST_P(MmioBufferingTest, MatchesAModelOfTheFile) {
    std::mt19937 random(7);
    std::string model;
    HMMIO h = OpenWith("C:\\DATA.BIN", MMIO_CREATE | MMIO_READWRITE);
    ASSERT_TRUE(h);
    LONG position = 0;
    for (int step = 0; step < 400; ++step) {
        const int action = static_cast<int>(random() % 10);
        if (action < 6) {  // write 1 to 300 bytes (now and then 3000)
            const size_t n = random() % 7 == 0 ? 3000 : 1 + random() % 300;
            std::string bytes(n, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            ASSERT_EQ(mmioWrite(h, bytes.data(), static_cast<LONG>(n)), static_cast<LONG>(n));
            if (model.size() < position + n) model.resize(position + n, '\0');
            model.replace(static_cast<size_t>(position), n, bytes);
            position += static_cast<LONG>(n);
        } else if (action < 8) {  // read 1 to 5000 bytes
            const LONG n = static_cast<LONG>(1 + random() % 5000);
            std::string got(static_cast<size_t>(n), '\0');
            const LONG expected = std::max<LONG>(0, std::min<LONG>(n, static_cast<LONG>(model.size()) - position));
            ASSERT_EQ(mmioRead(h, got.data(), n), expected) << "step " << step;
            EXPECT_EQ(got.substr(0, static_cast<size_t>(expected)),
                      model.substr(static_cast<size_t>(position), static_cast<size_t>(expected)))
                << "step " << step;
            position += expected;
        } else {  // seek from any origin to somewhere within the file
            const LONG to = model.empty() ? 0 : static_cast<LONG>(random() % model.size());
            const int origin = static_cast<int>(random() % 3);
            const LONG offset = origin == SEEK_SET ? to : origin == SEEK_CUR ? to - position
                                                                             : to - static_cast<LONG>(model.size());
            ASSERT_EQ(mmioSeek(h, offset, origin), to);
            position = to;
        }
        ASSERT_EQ(mmioSeek(h, 0, SEEK_CUR), position);
    }
    EXPECT_EQ(mmioSeek(h, 0, SEEK_END), static_cast<LONG>(model.size()));
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(ReadWholeFile(Native("DATA.BIN")), model);

    // Read back through the same kind of buffer, in pieces of every size.
    h = OpenWith("C:\\DATA.BIN", MMIO_READ);
    ASSERT_TRUE(h);
    std::string back;
    for (LONG n = 1;; n = n * 3 % 9001 + 1) {
        std::string piece(static_cast<size_t>(n), '\0');
        const LONG got = mmioRead(h, piece.data(), n);
        ASSERT_GE(got, 0);
        if (got == 0) break;
        back.append(piece, 0, static_cast<size_t>(got));
    }
    EXPECT_EQ(back, model);
    mmioClose(h, 0);
}

INSTANTIATE_TEST_SUITE_P(Buffers, MmioBufferingTest,
                         testing::Values(Buffering{"Unbuffered", 0, 0, false},
                                         Buffering{"OwnDefault", MMIO_ALLOCBUF, 0, false},
                                         Buffering{"OwnTiny", MMIO_ALLOCBUF, 7, false},
                                         Buffering{"Caller", 0, 1000, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MmioFileTest, ReadWriteChangesOnlyWhatIsWritten) {
    WriteWholeFile(Native("PATCH.BIN"), std::string(20000, 'x'));
    HMMIO h = Open("C:\\PATCH.BIN", MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(h);
    ASSERT_EQ(mmioSeek(h, 10000, SEEK_SET), 10000);
    EXPECT_EQ(mmioWrite(h, "NEW", 3), 3);
    char c;
    EXPECT_EQ(mmioRead(h, &c, 1), 1);
    EXPECT_EQ(c, 'x');
    mmioClose(h, 0);
    std::string expected(20000, 'x');
    expected.replace(10000, 3, "NEW");
    EXPECT_EQ(ReadWholeFile(Native("PATCH.BIN")), expected);
}

TEST_F(MmioFileTest, TheOpenModeDecidesWhatMayBeDone) {
    WriteWholeFile(Native("A.BIN"), "hello");
    char buffer[8];
    HMMIO reading = Open("C:\\A.BIN", MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_TRUE(reading);
    EXPECT_EQ(mmioWrite(reading, "x", 1), -1);
    mmioClose(reading, 0);
    HMMIO writing = Open("C:\\A.BIN", MMIO_WRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(writing);
    EXPECT_EQ(mmioRead(writing, buffer, 1), -1);
    mmioClose(writing, 0);
    EXPECT_EQ(ReadWholeFile(Native("A.BIN")), "hello");  // without MMIO_CREATE nothing is cut
}

TEST_F(MmioFileTest, SharingModesHoldBetweenOpens) {
    WriteWholeFile(Native("SHARED.WAV"), "x");
    HMMIO exclusive = Open("C:\\SHARED.WAV", MMIO_READ | MMIO_EXCLUSIVE);
    ASSERT_TRUE(exclusive);
    MMIOINFO info{};
    EXPECT_FALSE(Open("C:\\SHARED.WAV", MMIO_READ, &info));
    EXPECT_EQ(info.wErrorRet, MMIOERR_CANNOTOPEN);
    mmioClose(exclusive, 0);
    HMMIO again = Open("C:\\SHARED.WAV", MMIO_READ | MMIO_DENYWRITE);
    ASSERT_TRUE(again);
    HMMIO reader = Open("C:\\SHARED.WAV", MMIO_READ);
    EXPECT_TRUE(reader);
    EXPECT_FALSE(Open("C:\\SHARED.WAV", MMIO_WRITE));
    mmioClose(reader, 0);
    mmioClose(again, 0);
}

TEST_F(MmioFileTest, StaleAndForeignHandlesAreRefused) {
    WriteWholeFile(Native("A.BIN"), "hello");
    HMMIO h = Open("C:\\A.BIN", MMIO_READ);
    ASSERT_TRUE(h);
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
    char c;
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mmioRead(h, &c, 1), -1);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_SET), -1);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_EQ(mmioClose(HMMIO(static_cast<uint16_t>(memory)), 0), MMSYSERR_INVALHANDLE);
    GlobalFree(memory);
}

TEST_F(MmioFileTest, ProgramsWorkInTheBufferDirectly) {
    HMMIO h = Open("C:\\DIRECT.BIN", MMIO_CREATE | MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(h);
    MMIOINFO info;
    ASSERT_EQ(mmioGetInfo(h, &info, 0), MMSYSERR_NOERROR);
    std::string written;
    for (int i = 0; i < 20000; ++i) {  // more than two default buffers
        if (info.pchNext == info.pchEndWrite) {
            info.dwFlags |= MMIO_DIRTY;
            ASSERT_EQ(mmioAdvance(h, &info, MMIO_WRITE), MMSYSERR_NOERROR);
        }
        *info.pchNext++ = static_cast<char>('a' + i % 26);
        written += static_cast<char>('a' + i % 26);
    }
    info.dwFlags |= MMIO_DIRTY;
    ASSERT_EQ(mmioSetInfo(h, &info, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 20000);

    ASSERT_EQ(mmioSeek(h, 0, SEEK_SET), 0);
    ASSERT_EQ(mmioGetInfo(h, &info, 0), MMSYSERR_NOERROR);
    std::string read;
    for (;;) {
        if (info.pchNext == info.pchEndRead) {
            ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), MMSYSERR_NOERROR);
            if (info.pchNext == info.pchEndRead) break;  // the end of the file
        }
        read += *info.pchNext++;
    }
    mmioSetInfo(h, &info, 0);
    EXPECT_EQ(read, written);
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(ReadWholeFile(Native("DIRECT.BIN")), written);

    h = Open("C:\\DIRECT.BIN", MMIO_READ);
    EXPECT_EQ(mmioAdvance(h, nullptr, MMIO_READ), MMIOERR_UNBUFFERED);
    EXPECT_EQ(mmioSetBuffer(h, nullptr, 512, 0), MMSYSERR_NOERROR);  // buffered from here on
    char first[3];
    EXPECT_EQ(mmioRead(h, first, 3), 3);
    EXPECT_EQ(std::string(first, 3), "abc");
    mmioClose(h, 0);
}

TEST_F(MmioFileTest, DeleteParseAndExistOpenNothing) {
    WriteWholeFile(Native("GONE.WAV"), "x");
    EXPECT_TRUE(Open("C:\\gone.wav", MMIO_DELETE));  // TRUE cast to a handle
    struct stat st {};
    EXPECT_NE(stat(Native("GONE.WAV").c_str(), &st), 0);
    MMIOINFO info{};
    EXPECT_FALSE(Open("C:\\GONE.WAV", MMIO_DELETE, &info));
    EXPECT_EQ(info.wErrorRet, MMIOERR_FILENOTFOUND);

    WriteWholeFile(Native("HERE.WAV"), "x");
    char name[128] = "c:here.wav";
    EXPECT_TRUE(mmioOpen(name, nullptr, MMIO_EXIST));
    EXPECT_STREQ(name, "C:\\here.wav");  // spelled out as OpenFile does, letter case kept
    char missing[128] = "C:\\NOTHERE.WAV";
    EXPECT_FALSE(mmioOpen(missing, nullptr, MMIO_EXIST));
    EXPECT_TRUE(mmioOpen(missing, nullptr, MMIO_PARSE));  // parsing does not ask for the file
}

TEST_F(MmioFileTest, RenameMovesAndNeverReplaces) {
    WriteWholeFile(Native("FROM.WAV"), "from");
    WriteWholeFile(Native("TAKEN.WAV"), "taken");
    EXPECT_NE(mmioRename("C:\\FROM.WAV", "C:\\TAKEN.WAV", nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(ReadWholeFile(Native("TAKEN.WAV")), "taken");
    EXPECT_EQ(mmioRename("C:\\FROM.WAV", Native("TO.WAV").c_str(), nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(ReadWholeFile(Native("TO.WAV")), "from");
    EXPECT_EQ(mmioRename("C:\\FROM.WAV", "C:\\AGAIN.WAV", nullptr, 0), MMIOERR_FILENOTFOUND);
}

TEST(MmioFourCC, CodesFromCharactersAndStrings) {
    EXPECT_EQ(mmioFOURCC('W', 'A', 'V', 'E'), 0x45564157u);
    EXPECT_EQ(mmioStringToFOURCC("wave", MMIO_TOUPPER), mmioFOURCC('W', 'A', 'V', 'E'));
    EXPECT_EQ(mmioStringToFOURCC("fmt", 0), mmioFOURCC('f', 'm', 't', ' '));
    EXPECT_EQ(mmioStringToFOURCC("toolong", 0), mmioFOURCC('t', 'o', 'o', 'l'));
}

// An installed procedure serves files of its code, also through a compound name.
LRESULT CALLBACK GreetingProc(LPSTR infoBytes, UINT message, LPARAM lParam1, LPARAM lParam2) {
    static const char kText[] = "hello from a procedure";
    MMIOINFO& info = *reinterpret_cast<MMIOINFO*>(infoBytes);
    switch (message) {
    case MMIOM_OPEN: info.lDiskOffset = 0; return 0;
    case MMIOM_READ: {
        const LONG left = static_cast<LONG>(sizeof kText - 1) - info.lDiskOffset;
        const LONG n = std::max<LONG>(0, std::min<LONG>(left, static_cast<LONG>(lParam2)));
        std::memcpy(reinterpret_cast<char*>(lParam1), kText + info.lDiskOffset, static_cast<size_t>(n));
        info.lDiskOffset += n;
        return n;
    }
    case MMIOM_SEEK: info.lDiskOffset = static_cast<LONG>(lParam1); return info.lDiskOffset;
    default: return 0;
    }
}

TEST(MmioIOProc, InstalledProceduresServeTheirFiles) {
    const FOURCC code = mmioFOURCC('G', 'R', 'E', 'T');
    ASSERT_EQ(mmioInstallIOProc(code, GreetingProc, MMIO_INSTALLPROC), GreetingProc);
    EXPECT_EQ(mmioInstallIOProc(code, nullptr, MMIO_FINDPROC), GreetingProc);
    for (const char* name : {"A.GRET+ELEMENT", "B.gret+X"}) {
        HMMIO h = Open(name, MMIO_READ | MMIO_ALLOCBUF);
        ASSERT_TRUE(h) << name;
        char text[64] = {};
        EXPECT_EQ(mmioRead(h, text, sizeof text), 22);
        EXPECT_STREQ(text, "hello from a procedure");
        mmioClose(h, 0);
    }
    EXPECT_EQ(mmioInstallIOProc(code, GreetingProc, MMIO_REMOVEPROC), GreetingProc);
    MMIOINFO info{};
    info.fccIOProc = code;
    EXPECT_FALSE(mmioOpen(nullptr, &info, MMIO_READ));
}

}  // namespace
}  // namespace zq::mm::test
