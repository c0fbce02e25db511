// The zqwave tool through the null device: it lists the devices, plays a file into the
// null device's output file and records the null device's input file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

std::string Tool() {
    const char* dir = std::getenv("ZQ_BIN_DIR");
    return std::string(dir ? dir : ".") + "/zqwave";
}

class ZqwaveToolTest : public NullDeviceTest {};

TEST_F(ZqwaveToolTest, ListsTheDevices) {
    std::string out;
    ASSERT_EQ(RunProgram({Tool(), "devices"}, &out), 0) << out;
    EXPECT_NE(out.find("output devices: 1\n  0: Null sound device"), std::string::npos) << out;
    EXPECT_NE(out.find("input devices: 1\n  0: Null sound device"), std::string::npos) << out;
}

TEST_F(ZqwaveToolTest, PlaysAFileIntoTheNullDevice) {
    std::vector<uint8_t> tone = Sine(22050, 2, 16, 440, 0.3);
    WriteWav(Path("tone.wav"), 22050, 2, 16, tone);
    std::string out;
    ASSERT_EQ(RunProgram({Tool(), "play", Path("tone.wav")}, &out), 0) << out;
    EXPECT_NE(out.find("0.30 / 0.30 s"), std::string::npos) << out;
    WavContents played;
    ASSERT_TRUE(ReadWav(OutputPath(), played));
    EXPECT_TRUE(played.bytes == tone);
}

TEST_F(ZqwaveToolTest, RecordsTheNullDevicesInput) {
    std::vector<uint8_t> source = Ramp(1, 8, 8000);
    WriteWav(Path("source.wav"), 8000, 1, 8, source);
    UseInput(Path("source.wav"));
    std::string out;
    ASSERT_EQ(RunProgram({Tool(), "record", Path("rec.wav"), "0.3", "--rate", "8000", "--bits", "8"}, &out), 0) << out;
    WavContents recorded;
    ASSERT_TRUE(ReadWav(Path("rec.wav"), recorded));
    EXPECT_EQ(recorded.rate, 8000u);
    EXPECT_GE(recorded.bytes.size(), 2400u);
    ASSERT_LE(recorded.bytes.size(), source.size());
    EXPECT_TRUE(std::equal(recorded.bytes.begin(), recorded.bytes.end(), source.begin()));
}

TEST_F(ZqwaveToolTest, ReportsWhatItCannotDo) {
    std::string out;
    EXPECT_EQ(RunProgram({Tool(), "play"}, &out), 2) << out;
    EXPECT_EQ(RunProgram({Tool(), "record", Path("x.wav"), "1", "--rate", "96000"}, &out), 1);
    EXPECT_NE(out.find("does not support this sound format"), std::string::npos) << out;
    EXPECT_EQ(RunProgram({Tool(), "play", Path("missing.wav")}, &out), 1);
}

}  // namespace
}  // namespace zq::mm::test
