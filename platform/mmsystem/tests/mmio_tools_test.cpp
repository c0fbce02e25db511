// RIFF WAVE files written with mmio, read by tools no one here wrote: libsndfile's
// sndfile-info and sox. Each runs with a fixed argument list (posix_spawn, no shell).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "mmio_test_support.h"

extern char** environ;

namespace zq::mm::test {
namespace {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and error together
};

ToolRun RunTool(std::vector<std::string> argv) {
    ToolRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
        waitpid(pid, &run.status, 0);
    }
    close(pipeFds[0]);
    return run;
}

// Writes a WAVE file the way the recorder does: the format with its cbSize, a "fact"
// chunk for a compressed format, the data, sizes written when the chunks are ascended;
// with a title, a "LIST" of type "INFO" holding it as "INAM" before the data.
void WriteWave(const std::string& name, const std::string& format, const std::string& data, int64_t factSamples,
               const std::string& title = {}) {
    HMMIO h = Open(name, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(h);
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioCreateChunk(h, &riff, MMIO_CREATERIFF), MMSYSERR_NOERROR);
    auto chunk = [&](const char* id, const std::string& bytes) {
        MMCKINFO ck{};
        ck.ckid = mmioStringToFOURCC(id, 0);
        ASSERT_EQ(mmioCreateChunk(h, &ck, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(mmioWrite(h, bytes.data(), static_cast<LONG>(bytes.size())), static_cast<LONG>(bytes.size()));
        ASSERT_EQ(mmioAscend(h, &ck, 0), MMSYSERR_NOERROR);
    };
    chunk("fmt ", format);
    if (factSamples >= 0) chunk("fact", Le32(static_cast<uint32_t>(factSamples)));
    if (!title.empty()) {
        MMCKINFO list{};
        list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
        ASSERT_EQ(mmioCreateChunk(h, &list, MMIO_CREATELIST), MMSYSERR_NOERROR);
        chunk("INAM", title + '\0');
        ASSERT_EQ(mmioAscend(h, &list, 0), MMSYSERR_NOERROR);
    }
    chunk("data", data);
    ASSERT_EQ(mmioAscend(h, &riff, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
}

class MmioToolsTest : public MmioTest {};

TEST_F(MmioToolsTest, PcmStereoWithATitleIsReadBySndfileAndSox) {
    // 0.25 s of a 440 Hz tone, 16-bit stereo at 22050 Hz.
    std::string data;
    for (int i = 0; i < 5512; ++i) {
        const auto v = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
        data += Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(-v));
    }
    WriteWave("C:\\TONE.WAV", PcmFormat(2, 22050, 16) + Le16(0), data, -1, "Take one");  // an odd name: padded
    const std::string path = Native("TONE.WAV");

    const ToolRun info = RunTool({"sndfile-info", path});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_THAT(info.output, testing::HasSubstr("Sample Rate : 22050"));
    EXPECT_THAT(info.output, testing::HasSubstr("Frames      : 5512"));
    EXPECT_THAT(info.output, testing::HasSubstr("Channels    : 2"));
    EXPECT_THAT(info.output, testing::HasSubstr("LIST : 22\n  INFO\n    INAM : Take one"));
    // Its complaint about a size that does not match the file: "RIFF : 847 (should be 837)".
    EXPECT_THAT(info.output, testing::Not(testing::HasSubstr("(should be")));

    const ToolRun sox = RunTool({"sox", "--i", path});
    ASSERT_EQ(sox.status, 0) << sox.output;
    EXPECT_THAT(sox.output, testing::HasSubstr("Channels       : 2"));
    EXPECT_THAT(sox.output, testing::HasSubstr("Sample Rate    : 22050"));
    EXPECT_THAT(sox.output, testing::HasSubstr("5512 samples"));
    EXPECT_THAT(sox.output, testing::HasSubstr("16-bit Signed Integer PCM"));
}

TEST_F(MmioToolsTest, OddLengthMuLawWithFactIsReadBySndfileAndSox) {
    // An odd number of 8-bit u-law samples: the data chunk carries a pad byte.
    std::string data;
    for (int i = 0; i < 801; ++i) data += static_cast<char>(0xFF - i % 64);
    const std::string format = Le16(WAVE_FORMAT_MULAW) + Le16(1) + Le32(8000) + Le32(8000) + Le16(1) + Le16(8) + Le16(0);
    WriteWave("C:\\MULAW.WAV", format, data, 801);
    const std::string path = Native("MULAW.WAV");

    const ToolRun info = RunTool({"sndfile-info", path});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_THAT(info.output, testing::HasSubstr("WAVE_FORMAT_MULAW"));
    EXPECT_THAT(info.output, testing::HasSubstr("frames  : 801"));
    EXPECT_THAT(info.output, testing::HasSubstr("Frames      : 801"));
    // It notes the odd size ("should be an even number"), which RIFF allows; the sizes match.
    EXPECT_THAT(info.output, testing::HasSubstr("RIFF : 852\n"));
    EXPECT_THAT(info.output, testing::Not(testing::HasSubstr("(should be")));

    const ToolRun sox = RunTool({"sox", "--i", path});
    ASSERT_EQ(sox.status, 0) << sox.output;
    EXPECT_THAT(sox.output, testing::HasSubstr("801 samples"));
    EXPECT_THAT(sox.output, testing::HasSubstr("u-law"));
}

}  // namespace
}  // namespace zq::mm::test
