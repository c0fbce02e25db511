// mmio memory files: a clip's bytes read as a RIFF file, files that grow in mmio's own
// buffer, and a caller's buffer that holds what it holds and no more.
#include <cstring>

#include "mmio_test_support.h"

namespace zq::mm::test {
namespace {

// A clip as a program finds it in its resources: it opens the bytes as a memory file,
// reads the format, and takes the data chunk's size and start to play the bytes in place.
TEST(MmioMemory, AClipIsReadInPlace) {
    const std::string format = PcmFormat(1, 11025, 8);
    std::string clip = Riff("WAVE", Chunk("fmt ", format) + Chunk("data", "12345"));
    HMMIO h = OpenMemory(clip);
    ASSERT_TRUE(h);
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO ck{};
    ck.ckid = mmioFOURCC('f', 'm', 't', ' ');
    ASSERT_EQ(mmioDescend(h, &ck, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    PCMWAVEFORMAT read{};
    ASSERT_EQ(mmioRead(h, reinterpret_cast<char*>(&read), sizeof read), 16);
    EXPECT_EQ(std::memcmp(&read, format.data(), 16), 0);
    ASSERT_EQ(mmioAscend(h, &ck, 0), MMSYSERR_NOERROR);
    ck.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(mmioDescend(h, &ck, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(ck.cksize, 5u);
    const LONG start = mmioSeek(h, 0, SEEK_CUR);
    EXPECT_EQ(start, 44);
    EXPECT_EQ(clip.substr(static_cast<size_t>(start), ck.cksize), "12345");
    // The odd chunk's pad byte is the last byte of the clip; ascending passes it.
    EXPECT_EQ(mmioAscend(h, &ck, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), static_cast<LONG>(clip.size()));
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
}

TEST(MmioMemory, ReadsAndSeeksStayInsideTheBuffer) {
    std::string bytes = "0123456789";
    HMMIO h = OpenMemory(bytes);
    ASSERT_TRUE(h);
    char out[16] = {};
    EXPECT_EQ(mmioSeek(h, -4, SEEK_END), 6);
    EXPECT_EQ(mmioRead(h, out, sizeof out), 4);
    EXPECT_STREQ(out, "6789");
    EXPECT_EQ(mmioRead(h, out, sizeof out), 0);
    EXPECT_EQ(mmioSeek(h, 11, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(h, -11, SEEK_END), -1);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 10);  // a refused seek leaves the position
    EXPECT_EQ(mmioWrite(h, "x", 1), -1);        // opened for reading
    mmioClose(h, 0);
}

TEST(MmioMemory, OwnBufferGrowsByTheIncrement) {
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.adwInfo[0] = 64;  // the growth increment
    HMMIO h = mmioOpen(nullptr, &info, MMIO_CREATE | MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(h);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_END), 0);  // MMIO_CREATE: empty to begin with

    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioCreateChunk(h, &riff, MMIO_CREATERIFF), MMSYSERR_NOERROR);
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(mmioCreateChunk(h, &data, 0), MMSYSERR_NOERROR);
    std::string samples;
    for (int i = 0; i < 1001; ++i) samples += static_cast<char>(i * 7);
    for (size_t at = 0; at < samples.size(); at += 13)
        ASSERT_EQ(mmioWrite(h, samples.data() + at, static_cast<LONG>(std::min<size_t>(13, samples.size() - at))),
                  static_cast<LONG>(std::min<size_t>(13, samples.size() - at)));
    ASSERT_EQ(mmioAscend(h, &data, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioAscend(h, &riff, 0), MMSYSERR_NOERROR);

    MMIOINFO now;
    ASSERT_EQ(mmioGetInfo(h, &now, 0), MMSYSERR_NOERROR);
    const std::string image(now.pchBuffer, static_cast<size_t>(mmioSeek(h, 0, SEEK_END)));
    EXPECT_EQ(image, Riff("WAVE", Chunk("data", samples)));
    EXPECT_EQ(now.cchBuffer % 64, 0);
    mmioClose(h, 0);
}

TEST(MmioMemory, CallerBufferDoesNotGrow) {
    std::string buffer(10, '.');
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = buffer.data();
    info.cchBuffer = 10;
    info.adwInfo[0] = 64;  // asks for growth, but the memory is the caller's
    HMMIO h = mmioOpen(nullptr, &info, MMIO_CREATE | MMIO_WRITE);
    ASSERT_TRUE(h);
    EXPECT_EQ(mmioWrite(h, "12345678", 8), 8);
    EXPECT_EQ(mmioWrite(h, "abcd", 4), 2);  // what fits
    EXPECT_EQ(mmioWrite(h, "z", 1), -1);
    EXPECT_EQ(mmioAdvance(h, nullptr, MMIO_WRITE), MMIOERR_CANNOTEXPAND);
    mmioClose(h, 0);
    EXPECT_EQ(buffer, "12345678ab");
}

}  // namespace
}  // namespace zq::mm::test
