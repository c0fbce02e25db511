// The waveaudio device's files: every WAV variant sox writes, FLAC, Ogg and MP3, the
// sounds Debian installs, and damaged files, checked against what sox itself reads.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "mci_test_support.h"
#include "mmsystem/mci_wave_file.h"

namespace zq::mm::mci_test {
namespace {

class MciWaveFileTest : public MciTest {
protected:
    // Length in milliseconds as MCI reports it (opened as waveaudio); -1 when it fails.
    double MciLengthMs(const std::string& name) {
        MCIDEVICEID id = 0;
        EXPECT_EQ(OpenWave(Dos(name), id), 0u) << name;
        if (!id) return -1;
        MCIERROR err = 0;
        DWORD ms = Status(id, MCI_STATUS_LENGTH, &err);
        EXPECT_EQ(err, 0u);
        mciSendCommand(id, MCI_CLOSE, 0, 0);
        return err ? -1 : static_cast<double>(ms);
    }

    std::vector<int16_t> Decode(const std::string& name, unsigned* channels = nullptr) {
        std::unique_ptr<WaveFile> f;
        EXPECT_EQ(WaveFile::Open(Native(name), f), 0u) << name;
        if (!f) return {};
        std::vector<int16_t> samples(f->Frames() * f->Channels());
        long n = f->Read(samples.data(), f->Frames());
        EXPECT_EQ(n, static_cast<long>(f->Frames())) << name;
        if (channels) *channels = f->Channels();
        return samples;
    }
};

double Rms(const std::vector<int16_t>& s, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

double RmsDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return std::sqrt(sum / double(count));
}

struct Variant {
    const char* name;
    std::vector<std::string> encoding;
    double blockMs;        // compressed data is stored in blocks of this length (0: none)
    double maxNoise;       // the decoded tone against the 16-bit one: RMS difference / RMS
};

TEST_F(MciWaveFileTest, EveryWavVariantOpensWithItsLengthAndDecodesTheTone) {
    const std::vector<Variant> variants{
        {"pcm8.wav", {"-b", "8", "-e", "unsigned-integer"}, 0, 0.02},
        {"pcm16.wav", {"-b", "16", "-e", "signed-integer"}, 0, 0},
        {"pcm24.wav", {"-b", "24", "-e", "signed-integer"}, 0, 0.001},
        {"pcm32.wav", {"-b", "32", "-e", "signed-integer"}, 0, 0.001},
        {"float32.wav", {"-b", "32", "-e", "floating-point"}, 0, 0.001},
        {"float64.wav", {"-b", "64", "-e", "floating-point"}, 0, 0.001},
        {"ulaw.wav", {"-e", "u-law"}, 0, 0.05},
        {"alaw.wav", {"-e", "a-law"}, 0, 0.05},
        {"ima.wav", {"-e", "ima-adpcm"}, 64, 0.2},
        {"msadpcm.wav", {"-e", "ms-adpcm"}, 64, 0.2},
        {"gsm.wav", {"-e", "gsm-full-rate"}, 40, 0.6},
    };
    const unsigned rate = 8000;
    const double seconds = 0.3217;
    for (const Variant& v : variants) MakeTone(v.name, rate, 1, seconds, v.encoding);
    const std::vector<int16_t> reference = Decode("pcm16.wav");
    ASSERT_EQ(reference.size(), size_t(2574));
    const double toneMs = 2574 * 1000.0 / rate;

    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const double soxMs = SoxiMilliseconds(Native(v.name));
        const double mciMs = MciLengthMs(v.name);
        // The length is the tone's; sox counts whole blocks of compressed data, padding included.
        EXPECT_NEAR(mciMs, toneMs, 1.0);
        EXPECT_GE(soxMs + 1.0, mciMs);
        EXPECT_LT(soxMs - mciMs, v.blockMs + 1.0);

        const std::vector<int16_t> decoded = Decode(v.name);
        ASSERT_EQ(decoded.size(), reference.size());
        const double level = Rms(reference, reference.size());
        EXPECT_LE(RmsDifference(decoded, reference, reference.size()) / level, v.maxNoise);
        EXPECT_NEAR(Rms(decoded, decoded.size()) / level, 1.0, 0.1);

        // A play from the middle decodes what a play from the start has there (GSM 6.10
        // cannot seek: it is decoded again from the start).
        std::unique_ptr<WaveFile> f;
        ASSERT_EQ(WaveFile::Open(Native(v.name), f), 0u);
        std::vector<int16_t> middle(200);
        ASSERT_TRUE(f->Seek(1000));
        ASSERT_TRUE(f->Seek(1500));
        ASSERT_TRUE(f->Seek(1000));
        ASSERT_EQ(f->Read(middle.data(), middle.size()), 200);
        EXPECT_EQ(middle, std::vector<int16_t>(decoded.begin() + 1000, decoded.begin() + 1200));
    }
}

TEST_F(MciWaveFileTest, FlacOggAndMp3LengthsAgreeWithSox) {
    struct Case {
        const char* name;
        double toleranceMs;
    };
    std::vector<Case> cases{{"tone.flac", 1.0}, {"tone.ogg", 1.0}, {"tone.wav", 1.0}};
    // MP3 decoders differ in how much of the encoder's delay and padding they drop: two
    // MPEG frames of 1152 samples.
    SF_FORMAT_INFO mpeg{SF_FORMAT_MPEG, nullptr, nullptr};
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &mpeg, sizeof mpeg) == 0) cases.push_back({"tone.mp3", 2 * 1152 * 1000.0 / 44100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTone(c.name, 44100, 2, 0.4321);
        EXPECT_NEAR(MciLengthMs(c.name), SoxiMilliseconds(Native(c.name)), c.toleranceMs);
    }
}

TEST_F(MciWaveFileTest, DebianSoundsAgreeWithSox) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/share/sounds/alsa", ec))
        if (e.path().extension() == ".wav") files.push_back(e.path().string());
    if (files.empty()) GTEST_SKIP() << "no WAV files in /usr/share/sounds/alsa (alsa-utils installs them)";
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        MCIDEVICEID id = 0;
        ASSERT_EQ(OpenWave(kernel::NativeToDos(f), id), 0u);
        EXPECT_NEAR(static_cast<double>(Status(id, MCI_STATUS_LENGTH)), SoxiMilliseconds(f), 1.0);
        std::string frames;
        ASSERT_EQ(RunTool({"soxi", "-s", f}, &frames), 0);
        ASSERT_EQ(SetTimeFormat(id, MCI_FORMAT_SAMPLES), 0u);
        EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), std::stoul(frames));
        mciSendCommand(id, MCI_CLOSE, 0, 0);
    }
}

TEST_F(MciWaveFileTest, MoreThanTwoChannelsAreMixedToStereo) {
    MakeTone("six.wav", 8000, 6, 0.1);
    unsigned channels = 0;
    std::vector<int16_t> s = Decode("six.wav", &channels);
    EXPECT_EQ(channels, 2u);
    ASSERT_FALSE(s.empty());
    EXPECT_GT(Rms(s, s.size()), 1000.0);
}

std::string Le32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

TEST_F(MciWaveFileTest, DamagedFilesFailWithTheirError) {
    MakeTone("good.wav", 8000, 1, 0.1);
    const std::string good = ReadWholeFile(Native("good.wav"));
    ASSERT_GT(good.size(), 100u);
    std::string random(4000, '\0');
    uint32_t x = 12345;
    for (char& c : random) c = char((x = x * 1103515245 + 12345) >> 24);
    std::string badFormat = good;
    badFormat.replace(16, 4, Le32(100000));  // the fmt chunk claims more than the file holds
    std::string noChannels = good;
    noChannels[22] = noChannels[23] = 0;

    struct Case {
        const char* name;
        std::string bytes;
        MCIERROR error;
    };
    const std::vector<Case> cases{
        {"empty.wav", "", MCIERR_INVALID_FILE},
        {"random.wav", random, MCIERR_INVALID_FILE},
        {"text.wav", "This is not a sound file.\n", MCIERR_INVALID_FILE},
        {"header.wav", good.substr(0, 20), MCIERR_INVALID_FILE},
        {"riffonly.wav", good.substr(0, 12), MCIERR_INVALID_FILE},
        {"badfmt.wav", badFormat, MCIERR_INVALID_FILE},
        {"nochan.wav", noChannels, MCIERR_INVALID_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(Native(c.name), c.bytes);
        MCIDEVICEID id = 0;
        EXPECT_EQ(OpenWave(Dos(c.name), id), c.error);
        EXPECT_EQ(id, 0u);
    }

    MCIDEVICEID id = 0;
    EXPECT_EQ(OpenWave(Dos("missing.wav"), id), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenWave("C:\\NODIR\\MISSING.WAV", id), MCIERR_FILE_NOT_FOUND);
    std::filesystem::create_directory(Native("folder.wav"));
    EXPECT_EQ(OpenWave(Dos("folder.wav"), id), MCIERR_FILE_NOT_FOUND);
    // A FIFO must not make the open wait for a writer.
    ASSERT_EQ(mkfifo(Native("fifo.wav").c_str(), 0600), 0);
    EXPECT_EQ(OpenWave(Dos("fifo.wav"), id), MCIERR_INVALID_FILE);
    if (geteuid() != 0) {
        WriteWholeFile(Native("locked.wav"), good);
        chmod(Native("locked.wav").c_str(), 0);
        EXPECT_EQ(OpenWave(Dos("locked.wav"), id), MCIERR_FILE_READ);
    }
}

TEST_F(MciWaveFileTest, DataShorterThanItsHeaderSaysPlaysWhatIsThere) {
    MakeTone("good.wav", 8000, 1, 0.1);  // 800 frames of 16 bits after a 44-byte header
    const std::string good = ReadWholeFile(Native("good.wav"));
    ASSERT_EQ(good.size(), 44u + 1600u);
    WriteWholeFile(Native("cut.wav"), good.substr(0, 44 + 1000));  // header still says 1600 bytes
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenWave(Dos("cut.wav"), id), 0u);
    ASSERT_EQ(SetTimeFormat(id, MCI_FORMAT_SAMPLES), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 500u);
}

}  // namespace
}  // namespace zq::mm::mci_test
