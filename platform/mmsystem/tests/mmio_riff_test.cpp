// RIFF chunks through mmio: a recording written the way the recorder writes it and patched
// afterwards, searches that stop at their parent, and bad files that fail cleanly.
#include <random>

#include "mmio_test_support.h"
#include "testsupport/small_disk.h"

namespace zq::mm::test {
namespace {

class MmioRiffTest : public MmioTest {
protected:
    // The recorder's file: RIFF "WAVE" holding "fmt " (the format, cbSize included),
    // "fact" (0 for now) and "data" (what was recorded), sizes written on the way out.
    void WriteRecording(const std::string& name, const std::string& format, const std::string& samples) {
        HMMIO h = Open(name, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
        ASSERT_TRUE(h);
        MMCKINFO riff{};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        ASSERT_EQ(mmioCreateChunk(h, &riff, MMIO_CREATERIFF), MMSYSERR_NOERROR);
        MMCKINFO ck{};
        ck.ckid = mmioFOURCC('f', 'm', 't', ' ');
        ASSERT_EQ(mmioCreateChunk(h, &ck, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(mmioWrite(h, format.data(), static_cast<LONG>(format.size())), static_cast<LONG>(format.size()));
        ASSERT_EQ(mmioAscend(h, &ck, 0), MMSYSERR_NOERROR);
        ck = MMCKINFO{};
        ck.ckid = mmioFOURCC('f', 'a', 'c', 't');
        ASSERT_EQ(mmioCreateChunk(h, &ck, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(mmioWrite(h, Le32(0).data(), 4), 4);
        ASSERT_EQ(mmioAscend(h, &ck, 0), MMSYSERR_NOERROR);
        ck = MMCKINFO{};
        ck.ckid = mmioFOURCC('d', 'a', 't', 'a');
        ASSERT_EQ(mmioCreateChunk(h, &ck, 0), MMSYSERR_NOERROR);
        for (size_t at = 0; at < samples.size(); at += 1000) {  // buffers as the driver returns them
            const LONG n = static_cast<LONG>(std::min<size_t>(1000, samples.size() - at));
            ASSERT_EQ(mmioWrite(h, samples.data() + at, n), n);
        }
        ASSERT_EQ(mmioAscend(h, &ck, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(mmioAscend(h, &riff, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
    }

    // Finds "fact" in the "WAVE" form and writes the sample count into it.
    bool PatchFact(const std::string& name, uint32_t samples) {
        HMMIO h = Open(name, MMIO_READWRITE | MMIO_ALLOCBUF);
        if (!h) return false;
        MMCKINFO riff{}, fact{};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        fact.ckid = mmioFOURCC('f', 'a', 'c', 't');
        bool found = mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
                     mmioDescend(h, &fact, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
        if (found) {
            mmioWrite(h, Le32(samples).data(), 4);
            mmioAscend(h, &fact, 0);
            mmioAscend(h, &riff, 0);
        }
        mmioClose(h, 0);
        return found;
    }
};

// WAVEFORMATEX bytes: PCM with cbSize 0 (18 bytes), and a format whose 19 bytes need a pad.
std::string FormatEx(uint16_t extra) {
    std::string f = PcmFormat(1, 11025, 8) + Le16(extra);
    return f + std::string(extra, '\x5A');
}

TEST_F(MmioRiffTest, RecordingHasTheDocumentedLayout) {
    const std::string format = FormatEx(0);
    std::string samples(2757, '\0');  // odd: the data chunk gets a pad byte
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(128 + (i % 50));
    WriteRecording("C:\\REC.WAV", format, samples);
    ASSERT_TRUE(PatchFact("C:\\REC.WAV", 2757));

    const std::string file = ReadWholeFile(Native("REC.WAV"));
    ASSERT_EQ(file.size(), 58u + 2757 + 1);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(ReadLe32(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(ReadLe32(file, 16), 18u);
    EXPECT_EQ(file.substr(20, 18), format);
    EXPECT_EQ(file.substr(38, 4), "fact");  // f = 38 for the default format
    EXPECT_EQ(ReadLe32(file, 42), 4u);
    EXPECT_EQ(ReadLe32(file, 46), 2757u);
    EXPECT_EQ(file.substr(50, 4), "data");
    EXPECT_EQ(ReadLe32(file, 54), 2757u);
    EXPECT_EQ(file.substr(58, 2757), samples);
    EXPECT_EQ(file.back(), '\0');
}

TEST_F(MmioRiffTest, OddFormatChunkIsPadded) {
    const std::string format = FormatEx(1);  // 19 bytes
    WriteRecording("C:\\ODD.WAV", format, "ab");
    const std::string file = ReadWholeFile(Native("ODD.WAV"));
    EXPECT_EQ(ReadLe32(file, 16), 19u);
    EXPECT_EQ(file[39], '\0');
    EXPECT_EQ(file.substr(40, 4), "fact");
    EXPECT_EQ(ReadLe32(file, 4), file.size() - 8);
}

TEST_F(MmioRiffTest, PatchingAFileWithoutFactChangesNothing) {
    std::string bytes = Riff("WAVE", Chunk("fmt ", PcmFormat(1, 8000, 8)) + Chunk("data", "xyz"));
    WriteWholeFile(Native("NOFACT.WAV"), bytes);
    EXPECT_FALSE(PatchFact("C:\\NOFACT.WAV", 99));
    EXPECT_EQ(ReadWholeFile(Native("NOFACT.WAV")), bytes);
}

TEST(MmioRiffSearch, SearchesStayInsideTheirParent) {
    // A "LIST" of form "INFO" inside the RIFF, and after the RIFF a chunk named like one inside it.
    std::string bytes = Riff("WAVE", Chunk("fmt ", PcmFormat(2, 44100, 16)) +
                                         Chunk("LIST", "INFO" + Chunk("INAM", "Take")) + Chunk("data", "abcd")) +
                        Chunk("late", "zz");
    HMMIO h = OpenMemory(bytes);
    ASSERT_TRUE(h);
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.dwDataOffset, 8u);

    MMCKINFO list{};
    list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
    ASSERT_EQ(mmioDescend(h, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOERROR);
    MMCKINFO next{};
    ASSERT_EQ(mmioDescend(h, &next, &list, 0), MMSYSERR_NOERROR);  // whatever comes next
    EXPECT_EQ(next.ckid, mmioFOURCC('I', 'N', 'A', 'M'));
    char name[5] = {};
    EXPECT_EQ(mmioRead(h, name, static_cast<LONG>(next.cksize)), 4);
    EXPECT_STREQ(name, "Take");
    EXPECT_EQ(mmioAscend(h, &next, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioAscend(h, &list, 0), MMSYSERR_NOERROR);

    MMCKINFO late{};
    late.ckid = mmioFOURCC('l', 'a', 't', 'e');
    EXPECT_EQ(mmioDescend(h, &late, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    ASSERT_EQ(mmioSeek(h, 0, SEEK_SET), 0);
    ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioAscend(h, &riff, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioDescend(h, &late, nullptr, MMIO_FINDCHUNK), MMSYSERR_NOERROR);  // at the top it is there
    mmioClose(h, 0);
}

// Bad files: every descent either finds a chunk that lies wholly inside its parent and the
// file, or fails with MMIOERR_CHUNKNOTFOUND; reads never go past the bytes.
struct BadFile {
    const char* name;
    std::string bytes;
};

std::vector<BadFile> BadFiles() {
    std::mt19937 random(11);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string fmt = Chunk("fmt ", PcmFormat(1, 8000, 8));
    return {
        {"Empty", ""},
        {"ThreeBytes", "RIF"},
        {"HeaderWithoutForm", "RIFF" + Le32(4)},
        {"RiffLargerThanFile", Riff("WAVE", fmt + Chunk("data", "abcd"), 1000)},
        {"RiffSizeTooSmallForForm", Riff("WAVE", fmt, 2)},
        {"RiffSizeHuge", Riff("WAVE", fmt, 0xFFFFFFFF)},
        {"DataLargerThanRiff", Riff("WAVE", fmt + Chunk("data", "abcd", 5000))},
        {"ChunkHeaderCutOff", Riff("WAVE", fmt).substr(0, 26)},
        {"ZeroSizedRiff", Riff("WAVE", fmt, 0)},
        {"RandomBytes", noise},
        {"RiffOfRandomBytes", "RIFF" + Le32(4096) + "WAVE" + noise.substr(0, 4092)},
    };
}

class MmioBadFileTest : public MmioTest, public testing::WithParamInterface<BadFile> {};

// Descends into WAVE, then into fmt and data, the way the players do; checks what is found.
void WalkLikeAPlayer(HMMIO h, LONG fileSize) {
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMRESULT r = mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF);
    if (r != MMSYSERR_NOERROR) {
        EXPECT_EQ(r, MMIOERR_CHUNKNOTFOUND);
        return;
    }
    EXPECT_LE(riff.dwDataOffset + riff.cksize, static_cast<DWORD>(fileSize));
    for (const char* id : {"fmt ", "data"}) {
        MMCKINFO ck{};
        ck.ckid = mmioStringToFOURCC(id, 0);
        mmioSeek(h, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET);
        r = mmioDescend(h, &ck, &riff, MMIO_FINDCHUNK);
        if (r != MMSYSERR_NOERROR) {
            EXPECT_EQ(r, MMIOERR_CHUNKNOTFOUND) << id;
            continue;
        }
        EXPECT_LE(ck.dwDataOffset + ck.cksize, riff.dwDataOffset + riff.cksize) << id;
        std::string data(ck.cksize, '\0');
        EXPECT_EQ(mmioRead(h, data.data(), static_cast<LONG>(ck.cksize)), static_cast<LONG>(ck.cksize)) << id;
    }
}

TEST_P(MmioBadFileTest, FailsCleanlyInMemoryAndOnDisk) {
    std::string bytes = GetParam().bytes;
    HMMIO memory = OpenMemory(bytes);
    ASSERT_TRUE(memory);
    WalkLikeAPlayer(memory, static_cast<LONG>(bytes.size()));
    mmioClose(memory, 0);

    WriteWholeFile(Native("BAD.WAV"), bytes);
    HMMIO disk = Open("C:\\BAD.WAV", MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_TRUE(disk);
    WalkLikeAPlayer(disk, static_cast<LONG>(bytes.size()));
    mmioClose(disk, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, MmioBadFileTest, testing::ValuesIn(BadFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MmioRiffBad, AscendOfAChunkNeverEnteredFails) {
    std::string bytes = "0123";
    HMMIO h = OpenMemory(bytes);
    MMCKINFO bogus{};
    bogus.dwDataOffset = 100;  // beyond the memory file
    bogus.cksize = 10;
    EXPECT_EQ(mmioAscend(h, &bogus, 0), MMIOERR_CANNOTSEEK);
    EXPECT_EQ(mmioDescend(h, nullptr, nullptr, 0), MMSYSERR_INVALPARAM);
    mmioClose(h, 0);
}

// A recording written to a disk that fills up on the way: the write that does not fit is
// reported (a short mmioWrite, or the flush of the buffer at an ascend or the close), and the
// handle closes all the same.
TEST_F(MmioRiffTest, AFullDiskIsReportedWhileARecordingIsWritten) {
    zq::test::SmallDisk disk(Native("FULL"), 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    disk.Fill(8192);
    MMIOINFO info{};
    HMMIO h = mmioOpen(const_cast<LPSTR>("C:\\FULL\\REC.WAV"), &info, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(h);
    MMCKINFO riff{}, data{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioCreateChunk(h, &riff, MMIO_CREATERIFF), MMSYSERR_NOERROR);
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(mmioCreateChunk(h, &data, 0), MMSYSERR_NOERROR);
    const std::string samples(4000, '\x40');
    bool shortWrite = false;
    for (int i = 0; i < 16 && !shortWrite; ++i)  // 64 000 bytes into 8 KB of room
        shortWrite = mmioWrite(h, samples.data(), static_cast<LONG>(samples.size())) != static_cast<LONG>(samples.size());
    const MMRESULT ascended = mmioAscend(h, &data, 0);
    const MMRESULT riffAscended = mmioAscend(h, &riff, 0);
    const MMRESULT closed = mmioClose(h, 0);
    EXPECT_TRUE(shortWrite || ascended != MMSYSERR_NOERROR || riffAscended != MMSYSERR_NOERROR ||
                closed != MMSYSERR_NOERROR)
        << "every step claimed success on a full disk";
    EXPECT_TRUE(shortWrite) << "the write that did not fit said it had";
    EXPECT_NE(mmioClose(h, 0), MMSYSERR_NOERROR) << "the handle is gone after its close";
}

}  // namespace
}  // namespace zq::mm::test
