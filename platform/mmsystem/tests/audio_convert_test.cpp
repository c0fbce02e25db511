// The converter behind the null device's input and sndPlaySound: channels, widths and
// rates.
#include <gtest/gtest.h>

#include <cmath>

#include "mmsystem/audio_convert.h"

namespace zq::mm {
namespace {

std::vector<uint8_t> Convert(unsigned rate, unsigned channels, const std::vector<int16_t>& in, const PcmFormat& to) {
    PcmConverter c(rate, channels, to);
    std::vector<uint8_t> out;
    c.Push(in.data(), in.size() / channels, true, out);
    EXPECT_FALSE(c.failed());
    return out;
}

int16_t Sample16(const std::vector<uint8_t>& b, size_t i) { return static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8)); }

TEST(PcmConverterTest, ChannelsAndWidthsAtTheSameRate) {
    // Stereo to mono takes the mean; mono to stereo doubles; stereo stays as it is.
    std::vector<uint8_t> mono = Convert(8000, 2, {1000, 3000, -2000, -4000}, {8000, 1, 16});
    ASSERT_EQ(mono.size(), 4u);
    EXPECT_EQ(Sample16(mono, 0), 2000);
    EXPECT_EQ(Sample16(mono, 1), -3000);
    std::vector<uint8_t> stereo = Convert(8000, 1, {1234, -5}, {8000, 2, 16});
    ASSERT_EQ(stereo.size(), 8u);
    EXPECT_EQ(Sample16(stereo, 0), 1234);
    EXPECT_EQ(Sample16(stereo, 1), 1234);
    EXPECT_EQ(Sample16(stereo, 3), -5);
    // Four channels to stereo: the first two.
    std::vector<uint8_t> front = Convert(8000, 4, {1, 2, 3, 4}, {8000, 2, 16});
    ASSERT_EQ(front.size(), 4u);
    EXPECT_EQ(Sample16(front, 0), 1);
    EXPECT_EQ(Sample16(front, 1), 2);
    // 16 to 8 bits: the high byte, offset to unsigned; 8-bit data read as 16 comes back exact.
    std::vector<uint8_t> narrow = Convert(8000, 1, {-32768, 0, 32767, 0x1280, -0x0100}, {8000, 1, 8});
    EXPECT_EQ(narrow, (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0x92, 0x7F}));
}

TEST(PcmConverterTest, RateChangeKeepsPitchLevelAndLength) {
    std::vector<int16_t> tone(44100 / 5);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 500 * i / 44100.0));
    for (unsigned rate : {8000u, 11025u, 48000u}) {
        // Fed in pieces, as the readers do, to show that nothing is lost between them.
        PcmConverter c(44100, 1, {rate, 1, 16});
        std::vector<uint8_t> out;
        for (size_t at = 0; at < tone.size(); at += 1000) {
            size_t n = std::min<size_t>(1000, tone.size() - at);
            c.Push(tone.data() + at, n, at + n == tone.size(), out);
        }
        const size_t frames = out.size() / 2;
        EXPECT_NEAR(double(frames), rate / 5.0, 2) << rate;
        double sum = 0;
        int crossings = 0;
        for (size_t i = 20; i + 20 < frames; ++i) {
            sum += double(Sample16(out, i)) * Sample16(out, i);
            crossings += (Sample16(out, i - 1) < 0) != (Sample16(out, i) < 0);
        }
        double seconds = (frames - 40) / double(rate);
        EXPECT_NEAR(std::sqrt(sum / (frames - 40)), 16000 / std::sqrt(2.0), 300) << rate;
        EXPECT_NEAR(crossings / 2.0 / seconds, 500, 10) << rate;
    }
}

}  // namespace
}  // namespace zq::mm
