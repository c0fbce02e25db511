// The compression manager's formats: found by name as the Wave Player finds them, the
// sizes of each tag's formats, suggestions, details, metrics and restricted enumeration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "msacm.h"
#include "testsupport/temp_root.h"

namespace {

// A fresh data root and the null audio device only, so that what the wave devices take
// does not depend on the machine.
class AcmTest : public testing::Test {
protected:
    AcmTest() { setenv("ZQ_AUDIO_BACKEND", "null", 1); }
    zq::test::TempRoot root;
};

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    const WORD align = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// A restriction naming only a tag (and channels).
WAVEFORMATEX Tagged(WORD tag, WORD channels = 0) {
    WAVEFORMATEX w{};
    w.wFormatTag = tag;
    w.nChannels = channels;
    return w;
}

WORD ExtraWord(const unsigned char* format) { return static_cast<WORD>(format[18] | format[19] << 8); }

TEST_F(AcmTest, TheWavePlayerFindsTheEntriesByName) {
    const HINSTANCE acm = LoadLibrary("MSACM.DLL");
    ASSERT_GE(static_cast<uint16_t>(acm), 32);
    using Suggest = MMRESULT (*)(HACMDRIVER, LPWAVEFORMATEX, LPWAVEFORMATEX, DWORD, DWORD);
    auto suggest = reinterpret_cast<Suggest>(GetProcAddress(acm, "ACMFORMATSUGGEST"));
    ASSERT_NE(suggest, nullptr);
    EXPECT_EQ(reinterpret_cast<FARPROC>(acmFormatChoose), GetProcAddress(acm, "ACMFORMATCHOOSE"));

    // Start-up with a stored IMA ADPCM tag: suggested from 16-bit PCM of the stored rate and channels.
    WAVEFORMATEX source = Pcm(1, 11025, 16);
    unsigned char buffer[146] = {};
    reinterpret_cast<WAVEFORMATEX*>(buffer)->wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    ASSERT_EQ(suggest(HACMDRIVER(), &source, reinterpret_cast<WAVEFORMATEX*>(buffer), sizeof buffer,
                      ACM_FORMATSUGGESTF_WFORMATTAG),
              MMSYSERR_NOERROR);
    WAVEFORMATEX got;
    std::memcpy(&got, buffer, sizeof got);
    EXPECT_EQ(got.wFormatTag, WAVE_FORMAT_IMA_ADPCM);
    EXPECT_EQ(got.nChannels, 1);
    EXPECT_EQ(got.nSamplesPerSec, 11025u);
    EXPECT_EQ(got.nBlockAlign, 256);
    EXPECT_EQ(got.wBitsPerSample, 4);
    EXPECT_EQ(got.cbSize, 2);
    EXPECT_EQ(ExtraWord(buffer), 505);
    EXPECT_EQ(got.nAvgBytesPerSec, 5588u);
    FreeLibrary(acm);
}

struct Suggestion {
    const char* name;
    WAVEFORMATEX source;
    WORD tag;
    DWORD flags;
    MMRESULT result;
    WAVEFORMATEX expected;
    WORD samplesPerBlock;
};

class AcmSuggestTest : public AcmTest, public testing::WithParamInterface<Suggestion> {};

TEST_P(AcmSuggestTest, SuggestsTheDocumentedFormat) {
    const Suggestion& s = GetParam();
    WAVEFORMATEX source = s.source;
    unsigned char buffer[64] = {};
    auto* wanted = reinterpret_cast<WAVEFORMATEX*>(buffer);
    wanted->wFormatTag = s.tag;
    wanted->nChannels = 2;  // read only when the flags ask for the channels
    ASSERT_EQ(acmFormatSuggest(HACMDRIVER(), &source, wanted, sizeof buffer, s.flags), s.result);
    if (s.result != MMSYSERR_NOERROR) return;
    WAVEFORMATEX got;
    std::memcpy(&got, buffer, sizeof got);
    EXPECT_EQ(std::memcmp(&got, &s.expected, sizeof got), 0)
        << "tag " << got.wFormatTag << " ch " << got.nChannels << " rate " << got.nSamplesPerSec << " avg "
        << got.nAvgBytesPerSec << " align " << got.nBlockAlign << " bits " << got.wBitsPerSample << " cb "
        << got.cbSize;
    if (got.cbSize == 2) {
        EXPECT_EQ(ExtraWord(buffer), s.samplesPerBlock);
    }
}

constexpr DWORD kTag = ACM_FORMATSUGGESTF_WFORMATTAG;

INSTANTIATE_TEST_SUITE_P(
    Formats, AcmSuggestTest,
    testing::Values(
        // IMA ADPCM: 256 bytes per channel for every 11025 samples a second, 4-byte headers.
        Suggestion{"ImaMono8000", Pcm(1, 8000, 16), WAVE_FORMAT_IMA_ADPCM, kTag, 0,
                   {WAVE_FORMAT_IMA_ADPCM, 1, 8000, 4055, 256, 4, 2}, 505},
        Suggestion{"ImaStereo22050", Pcm(2, 22050, 16), WAVE_FORMAT_IMA_ADPCM, kTag, 0,
                   {WAVE_FORMAT_IMA_ADPCM, 2, 22050, 22201, 1024, 4, 2}, 1017},
        Suggestion{"ImaMono44100", Pcm(1, 44100, 8), WAVE_FORMAT_IMA_ADPCM, kTag, 0,
                   {WAVE_FORMAT_IMA_ADPCM, 1, 44100, 22125, 1024, 4, 2}, 2041},
        Suggestion{"ImaStereo44100", Pcm(2, 44100, 16), WAVE_FORMAT_IMA_ADPCM, kTag, 0,
                   {WAVE_FORMAT_IMA_ADPCM, 2, 44100, 44251, 2048, 4, 2}, 2041},
        // GSM 6.10: 320 samples in 65 bytes, mono at 8000 only.
        Suggestion{"Gsm", Pcm(1, 8000, 16), WAVE_FORMAT_GSM610, kTag, 0, {WAVE_FORMAT_GSM610, 1, 8000, 1625, 65, 0, 2},
                   320},
        Suggestion{"GsmAt11025", Pcm(1, 11025, 16), WAVE_FORMAT_GSM610, kTag, ACMERR_NOTPOSSIBLE, {}, 0},
        Suggestion{"GsmStereo", Pcm(2, 8000, 16), WAVE_FORMAT_GSM610, kTag, ACMERR_NOTPOSSIBLE, {}, 0},
        Suggestion{"MuLawStereo", Pcm(2, 22050, 16), WAVE_FORMAT_MULAW, kTag, 0,
                   {WAVE_FORMAT_MULAW, 2, 22050, 44100, 2, 8, 0}, 0},
        Suggestion{"ALawMono", Pcm(1, 11025, 8), WAVE_FORMAT_ALAW, kTag, 0, {WAVE_FORMAT_ALAW, 1, 11025, 11025, 1, 8, 0},
                   0},
        // Without a tag: PCM; a compressed source decodes to 16 bits of its rate and channels.
        Suggestion{"PcmKeepsItsBits", Pcm(2, 44100, 8), 0, 0, 0, Pcm(2, 44100, 8), 0},
        Suggestion{"ImaToPcm", {WAVE_FORMAT_IMA_ADPCM, 1, 22050, 11100, 512, 4, 2}, WAVE_FORMAT_PCM, kTag, 0,
                   Pcm(1, 22050, 16), 0},
        Suggestion{"ChannelsAsked", Pcm(1, 8000, 16), WAVE_FORMAT_PCM, kTag | ACM_FORMATSUGGESTF_NCHANNELS, 0,
                   Pcm(2, 8000, 16), 0},
        // Compressed formats keep the rate and channels of their PCM side.
        Suggestion{"ImaWithOtherChannels", Pcm(1, 8000, 16), WAVE_FORMAT_IMA_ADPCM, kTag | ACM_FORMATSUGGESTF_NCHANNELS,
                   ACMERR_NOTPOSSIBLE, {}, 0},
        Suggestion{"UnknownTag", Pcm(1, 8000, 16), 0x0055, kTag, ACMERR_NOTPOSSIBLE, {}, 0},
        Suggestion{"UnknownSource", {0x0055, 1, 8000, 1000, 1, 0, 0}, WAVE_FORMAT_PCM, kTag, ACMERR_NOTPOSSIBLE, {}, 0},
        Suggestion{"BadFlag", Pcm(1, 8000, 16), WAVE_FORMAT_PCM, 0x1, MMSYSERR_INVALFLAG, {}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AcmTest, SuggestRefusesWhatCannotHoldTheAnswer) {
    WAVEFORMATEX source = Pcm(1, 8000, 16);
    unsigned char small[18] = {};
    reinterpret_cast<WAVEFORMATEX*>(small)->wFormatTag = WAVE_FORMAT_GSM610;
    EXPECT_EQ(acmFormatSuggest(HACMDRIVER(), &source, reinterpret_cast<WAVEFORMATEX*>(small), sizeof small, kTag),
              MMSYSERR_INVALPARAM);  // GSM 6.10 needs 20 bytes
    PCMWAVEFORMAT pcm{};
    pcm.wf.wFormatTag = WAVE_FORMAT_PCM;  // a PCM answer fits a PCMWAVEFORMAT
    EXPECT_EQ(acmFormatSuggest(HACMDRIVER(), &source, reinterpret_cast<WAVEFORMATEX*>(&pcm), sizeof pcm, kTag),
              MMSYSERR_NOERROR);
    EXPECT_EQ(pcm.wBitsPerSample, 16);
    EXPECT_EQ(acmFormatSuggest(HACMDRIVER(), nullptr, reinterpret_cast<WAVEFORMATEX*>(&pcm), sizeof pcm, kTag),
              MMSYSERR_INVALPARAM);
    EXPECT_EQ(acmFormatSuggest(HACMDRIVER(0x1234), &source, reinterpret_cast<WAVEFORMATEX*>(&pcm), sizeof pcm, kTag),
              MMSYSERR_INVALHANDLE);
}

TEST_F(AcmTest, TagsAndTheirDetails) {
    DWORD largest = 0;
    ASSERT_EQ(acmMetrics(HACMOBJ(), ACM_METRIC_MAX_SIZE_FORMAT, &largest), MMSYSERR_NOERROR);
    EXPECT_EQ(largest, 20u);
    EXPECT_GT(acmGetVersion(), 0u);

    struct Expected {
        WORD tag;
        const char* name;
        DWORD formats, size;
    } expected[] = {
        {WAVE_FORMAT_PCM, "PCM", 16, 18},         {WAVE_FORMAT_ALAW, "CCITT A-Law", 8, 18},
        {WAVE_FORMAT_MULAW, "CCITT \xB5-Law", 8, 18}, {WAVE_FORMAT_IMA_ADPCM, "IMA ADPCM", 8, 20},
        {WAVE_FORMAT_GSM610, "GSM 6.10", 1, 20},
    };
    for (DWORD i = 0; i < std::size(expected); ++i) {
        ACMFORMATTAGDETAILS d{};
        d.cbStruct = sizeof d;
        d.dwFormatTagIndex = i;
        ASSERT_EQ(acmFormatTagDetails(HACMDRIVER(), &d, ACM_FORMATTAGDETAILSF_INDEX), MMSYSERR_NOERROR) << i;
        EXPECT_EQ(d.dwFormatTag, expected[i].tag);
        EXPECT_STREQ(d.szFormatTag, expected[i].name);
        EXPECT_EQ(d.cStandardFormats, expected[i].formats) << expected[i].name;
        EXPECT_EQ(d.cbFormatSize, expected[i].size);
    }
    ACMFORMATTAGDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwFormatTagIndex = 5;
    EXPECT_EQ(acmFormatTagDetails(HACMDRIVER(), &d, ACM_FORMATTAGDETAILSF_INDEX), ACMERR_NOTPOSSIBLE);
    d.dwFormatTag = WAVE_FORMAT_UNKNOWN;
    ASSERT_EQ(acmFormatTagDetails(HACMDRIVER(), &d, ACM_FORMATTAGDETAILSF_LARGESTSIZE), MMSYSERR_NOERROR);
    EXPECT_EQ(d.cbFormatSize, 20u);
    d.dwFormatTag = 0x55;
    EXPECT_EQ(acmFormatTagDetails(HACMDRIVER(), &d, ACM_FORMATTAGDETAILSF_FORMATTAG), ACMERR_NOTPOSSIBLE);
}

TEST_F(AcmTest, FormatDetailsByIndexAndByFormat) {
    unsigned char buffer[20] = {};
    ACMFORMATDETAILS d{};
    d.cbStruct = sizeof d;
    d.pwfx = reinterpret_cast<WAVEFORMATEX*>(buffer);
    d.cbwfx = sizeof buffer;
    d.dwFormatTag = WAVE_FORMAT_PCM;
    d.dwFormatIndex = 3;
    ASSERT_EQ(acmFormatDetails(HACMDRIVER(), &d, ACM_FORMATDETAILSF_INDEX), MMSYSERR_NOERROR);
    EXPECT_STREQ(d.szFormat, "8.000 kHz, 16 Bit, Stereo");
    EXPECT_EQ(d.fdwSupport, static_cast<DWORD>(ACMDRIVERDETAILS_SUPPORTF_CONVERTER));

    const WAVEFORMATEX gsm{WAVE_FORMAT_GSM610, 1, 8000, 1625, 65, 0, 2};
    std::memcpy(buffer, &gsm, sizeof gsm);
    d.dwFormatTag = WAVE_FORMAT_GSM610;
    ASSERT_EQ(acmFormatDetails(HACMDRIVER(), &d, ACM_FORMATDETAILSF_FORMAT), MMSYSERR_NOERROR);
    EXPECT_STREQ(d.szFormat, "8.000 kHz, Mono");
    EXPECT_EQ(d.dwFormatIndex, 0u);
    d.dwFormatTag = WAVE_FORMAT_IMA_ADPCM;
    d.dwFormatIndex = 8;  // one past the last
    EXPECT_EQ(acmFormatDetails(HACMDRIVER(), &d, ACM_FORMATDETAILSF_INDEX), ACMERR_NOTPOSSIBLE);
}

struct Enumerated {
    std::vector<std::string> names;
    size_t stopAfter = 1000;
};

BOOL CALLBACK CollectFormat(HACMDRIVERID, LPACMFORMATDETAILS pafd, DWORD_PTR instance, DWORD) {
    auto* e = reinterpret_cast<Enumerated*>(instance);
    char tag[ACMFORMATTAGDETAILS_FORMATTAG_CHARS];
    ACMFORMATTAGDETAILS t{};
    t.cbStruct = sizeof t;
    t.dwFormatTag = pafd->pwfx->wFormatTag;
    acmFormatTagDetails(HACMDRIVER(), &t, ACM_FORMATTAGDETAILSF_FORMATTAG);
    std::snprintf(tag, sizeof tag, "%s", t.szFormatTag);
    e->names.push_back(std::string(tag) + ": " + pafd->szFormat);
    return e->names.size() < e->stopAfter;
}

std::vector<std::string> Enumerate(DWORD flags, const WAVEFORMATEX& restriction, size_t stopAfter = 1000) {
    unsigned char buffer[20] = {};
    std::memcpy(buffer, &restriction, sizeof restriction);
    ACMFORMATDETAILS d{};
    d.cbStruct = sizeof d;
    d.pwfx = reinterpret_cast<WAVEFORMATEX*>(buffer);
    d.cbwfx = sizeof buffer;
    Enumerated e;
    e.stopAfter = stopAfter;
    EXPECT_EQ(acmFormatEnum(HACMDRIVER(), &d, CollectFormat, reinterpret_cast<DWORD_PTR>(&e), flags),
              MMSYSERR_NOERROR);
    return e.names;
}

TEST_F(AcmTest, EnumerationKeepsToItsRestrictions) {
    using testing::ElementsAre;
    EXPECT_THAT(Enumerate(ACM_FORMATENUMF_WFORMATTAG | ACM_FORMATENUMF_NCHANNELS, Tagged(WAVE_FORMAT_IMA_ADPCM, 1)),
                ElementsAre("IMA ADPCM: 8.000 kHz, 4 Bit, Mono", "IMA ADPCM: 11.025 kHz, 4 Bit, Mono",
                            "IMA ADPCM: 22.050 kHz, 4 Bit, Mono", "IMA ADPCM: 44.100 kHz, 4 Bit, Mono"));
    EXPECT_THAT(Enumerate(ACM_FORMATENUMF_CONVERT, {WAVE_FORMAT_GSM610, 1, 8000, 1625, 65, 0, 2}),
                ElementsAre("PCM: 8.000 kHz, 8 Bit, Mono", "PCM: 8.000 kHz, 16 Bit, Mono"));
    EXPECT_THAT(Enumerate(ACM_FORMATENUMF_SUGGEST, Pcm(2, 22050, 16)),
                ElementsAre("PCM: 22.050 kHz, 16 Bit, Stereo", "CCITT A-Law: 22.050 kHz, 8 Bit, Stereo",
                            "CCITT \xB5-Law: 22.050 kHz, 8 Bit, Stereo", "IMA ADPCM: 22.050 kHz, 4 Bit, Stereo"));
    EXPECT_EQ(Enumerate(0, {}).size(), 16u + 8 + 8 + 8 + 1);
    EXPECT_EQ(Enumerate(0, {}, 3).size(), 3u);  // the callback's FALSE ends it
}

// What can be recorded is what the wave mapper takes: PCM, and every compressed format it
// records by converting. The hardware itself takes PCM only.
TEST_F(AcmTest, InputOffersWhatTheWaveInputTakes) {
    EXPECT_EQ(Enumerate(ACM_FORMATENUMF_INPUT, {}), Enumerate(0, {}));
    EXPECT_THAT(Enumerate(ACM_FORMATENUMF_INPUT | ACM_FORMATENUMF_WFORMATTAG, Tagged(WAVE_FORMAT_GSM610)),
                testing::ElementsAre("GSM 6.10: 8.000 kHz, Mono"));
    const std::vector<std::string> hardware = Enumerate(ACM_FORMATENUMF_HARDWARE, {});
    EXPECT_EQ(hardware.size(), 16u);
    for (const std::string& name : hardware) EXPECT_THAT(name, testing::StartsWith("PCM: "));
    EXPECT_EQ(Enumerate(ACM_FORMATENUMF_OUTPUT | ACM_FORMATENUMF_WFORMATTAG, Tagged(WAVE_FORMAT_MULAW)).size(), 0u);
}

TEST_F(AcmTest, EnumerationArgumentsAreChecked) {
    ACMFORMATDETAILS d{};
    d.cbStruct = sizeof d;
    Enumerated e;
    EXPECT_EQ(acmFormatEnum(HACMDRIVER(), &d, CollectFormat, reinterpret_cast<DWORD_PTR>(&e), 0), MMSYSERR_INVALPARAM);
    unsigned char buffer[20] = {};
    d.pwfx = reinterpret_cast<WAVEFORMATEX*>(buffer);
    d.cbwfx = sizeof buffer;
    EXPECT_EQ(acmFormatEnum(HACMDRIVER(), &d, CollectFormat, reinterpret_cast<DWORD_PTR>(&e), 0x4), MMSYSERR_INVALFLAG);
    EXPECT_EQ(acmFormatEnum(HACMDRIVER(), &d, nullptr, 0, 0), MMSYSERR_INVALPARAM);
    ACMFORMATTAGDETAILS t{};
    t.cbStruct = 10;
    EXPECT_EQ(acmFormatTagDetails(HACMDRIVER(), &t, ACM_FORMATTAGDETAILSF_INDEX), MMSYSERR_INVALPARAM);
}

}  // namespace
