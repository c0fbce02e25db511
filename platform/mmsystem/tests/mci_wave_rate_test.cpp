// Files at rates the wave output does not take play at a whole multiple or fraction.
#include "mci_test_support.h"
#include "mmsystem/mci_wave_file.h"
#include "mmsystem/mci_wave_rate.h"

namespace zq::mm::mci_test {
namespace {

TEST(MciWaveRate, ChoosesAWholeFactor) {
    struct Case {
        unsigned fileRate, up, down, outputRate;
    };
    const Case cases[] = {
        {8000, 1, 1, 8000},   {48000, 1, 1, 48000}, {96000, 1, 2, 48000},  {88200, 1, 2, 44100},
        {192000, 1, 4, 48000}, {50000, 1, 2, 25000}, {4000, 2, 1, 8000},    {2000, 4, 1, 8000},
        {49999, 1, 1, 0},     {1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        RateChange r = ChooseOutputRate(c.fileRate);
        EXPECT_EQ(r.outputRate, c.outputRate) << c.fileRate;
        if (c.outputRate) {
            EXPECT_EQ(r.up, c.up) << c.fileRate;
            EXPECT_EQ(r.down, c.down) << c.fileRate;
        }
    }
    const int16_t stereo[] = {0, 100, 2, 200, 4, 400, 7, -7, 9, 9};
    int16_t out[20];
    ASSERT_EQ(ConvertRate(RateChange{1, 2, 1}, 2, stereo, 5, out), 3u);  // the last frame alone
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{1, 150, 5, 196, 9, 9}));
    ASSERT_EQ(ConvertRate(RateChange{2, 1, 1}, 2, stereo, 2, out), 4u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8), (std::vector<int16_t>{0, 100, 0, 100, 2, 200, 2, 200}));
}

class MciWaveRateTest : public MciTest {};

TEST_F(MciWaveRateTest, A96kHzFilePlaysAt48kHzWithItsOwnPositions) {
    auto sink = UseFakeSink(/*instant=*/true);
    MakeTone("hires.wav", 96000, 2, 0.25);
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenWave(Dos("hires.wav"), id), 0u);
    MCI_PLAY_PARMS pp{0, 50, 250};
    ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_TO | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&pp)), 0u);
    EXPECT_EQ(sink->rate, 48000u);
    EXPECT_EQ(sink->samples.size(), size_t(0.2 * 48000 * 2));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 250u);

    std::unique_ptr<WaveFile> f;
    ASSERT_EQ(WaveFile::Open(Native("hires.wav"), f), 0u);
    std::vector<int16_t> first(8);
    f->Seek(4800);
    f->Read(first.data(), 4);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sink->samples[i], static_cast<int16_t>((first[(i / 2) * 4 + i % 2] + first[(i / 2) * 4 + 2 + i % 2]) / 2)) << i;
}

}  // namespace
}  // namespace zq::mm::mci_test
