// The wave functions' checks of what programs pass them, through the null device:
// formats, flags, handles, headers and sizes, device caps, error texts and the module's
// exports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

class WaveChecksTest : public NullDeviceTest {
protected:
    HWAVEOUT Open(const PCMWAVEFORMAT& f) {
        HWAVEOUT out{};
        EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        return out;
    }
};

TEST_F(WaveChecksTest, QueryAcceptsTheDevicesFormatsAndRefusesOthers) {
    struct Case {
        WORD tag, channels, bits;
        DWORD rate;
        MMRESULT expected;
    } cases[] = {
        {WAVE_FORMAT_PCM, 1, 8, 11025, MMSYSERR_NOERROR},   {WAVE_FORMAT_PCM, 2, 16, 44100, MMSYSERR_NOERROR},
        {WAVE_FORMAT_PCM, 1, 16, 8000, MMSYSERR_NOERROR},   {WAVE_FORMAT_PCM, 2, 8, 48000, MMSYSERR_NOERROR},
        {WAVE_FORMAT_PCM, 1, 16, 22050, MMSYSERR_NOERROR},  {WAVE_FORMAT_PCM, 1, 16, 7999, WAVERR_BADFORMAT},
        {WAVE_FORMAT_PCM, 1, 16, 96000, WAVERR_BADFORMAT},  {WAVE_FORMAT_PCM, 1, 24, 44100, WAVERR_BADFORMAT},
        {WAVE_FORMAT_PCM, 1, 12, 44100, WAVERR_BADFORMAT},  {WAVE_FORMAT_PCM, 3, 16, 44100, WAVERR_BADFORMAT},
        {WAVE_FORMAT_PCM, 0, 16, 44100, WAVERR_BADFORMAT},  {WAVE_FORMAT_ADPCM, 1, 4, 22050, WAVERR_BADFORMAT},
        {WAVE_FORMAT_IEEE_FLOAT, 1, 32, 44100, WAVERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        PCMWAVEFORMAT f = PcmFormat(c.rate, c.channels, c.bits);
        f.wf.wFormatTag = c.tag;
        EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &f.wf, 0, 0, WAVE_FORMAT_QUERY), c.expected)
            << "tag " << c.tag << " " << c.channels << "ch " << c.bits << "bit " << c.rate;
        EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &f.wf, 0, 0, WAVE_FORMAT_QUERY), c.expected);
    }
    // Inconsistent block alignment or byte rate is not PCM of that kind.
    PCMWAVEFORMAT f = PcmFormat(22050, 2, 16);
    f.wf.nBlockAlign = 2;
    EXPECT_EQ(waveOutOpen(nullptr, 0, &f.wf, 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT);
    f = PcmFormat(22050, 2, 16);
    f.wf.nAvgBytesPerSec = 22050;
    EXPECT_EQ(waveOutOpen(nullptr, 0, &f.wf, 0, 0, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT);
    // A refused open leaves the handle alone and opens nothing.
    HWAVEOUT out(0x1234);
    EXPECT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    EXPECT_EQ(out, HWAVEOUT(0x1234));
}

TEST_F(WaveChecksTest, BadArgumentsGiveTheirCodes) {
    PCMWAVEFORMAT f = PcmFormat(11025, 1, 8);
    HWAVEOUT out{};
    EXPECT_EQ(waveOutOpen(&out, 0, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(nullptr, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(&out, 1, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, 0x00400000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(&out, 0, &f.wf, 0, 0, 0x00050000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(&out, 0, &f.wf, DWORD_PTR(0x7777), 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);

    // Values that are no open output device: never handed out, a window, an input device.
    MessageWindow window;
    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, 0, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    for (HWAVEOUT bad : {HWAVEOUT(0x1234), HWAVEOUT(static_cast<WORD>(window.hwnd())), HWAVEOUT(static_cast<WORD>(in))}) {
        WAVEHDR h{};
        MMTIME t{};
        UINT id = 0;
        EXPECT_EQ(waveOutClose(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutPrepareHeader(bad, &h, sizeof h), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutWrite(bad, &h, sizeof h), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutReset(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutPause(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutGetPosition(bad, &t, sizeof t), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutGetID(bad, &id), MMSYSERR_INVALHANDLE);
    }
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);

    out = Open(f);
    WAVEHDR h{};
    EXPECT_EQ(waveOutPrepareHeader(out, nullptr, sizeof h), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutPrepareHeader(out, &h, sizeof h - 1), MMSYSERR_INVALPARAM);
    h.dwBufferLength = 10;  // no data for that length
    EXPECT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_INVALPARAM);
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    EXPECT_EQ(waveOutGetPosition(out, &t, 7), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetPosition(out, &t, 8), MMSYSERR_NOERROR);  // wType and one DWORD are enough
    EXPECT_EQ(waveOutGetPitch(out, nullptr), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveChecksTest, CapsNameTheNullDeviceWithinTheSizeGiven) {
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    WAVEOUTCAPS caps{};
    ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Null sound device");
    EXPECT_EQ(caps.dwFormats, 0x0FFFu);
    EXPECT_EQ(caps.wChannels, 2);
    EXPECT_TRUE(caps.dwSupport & WAVECAPS_LRVOLUME);
    ASSERT_EQ(waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Null sound device");
    EXPECT_EQ(waveOutGetDevCaps(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);

    // A short structure gets only its own bytes.
    unsigned char bytes[sizeof(WAVEOUTCAPS) + 8];
    std::memset(bytes, 0xCC, sizeof bytes);
    const UINT part = offsetof(WAVEOUTCAPS, szPname) + 4;
    ASSERT_EQ(waveOutGetDevCaps(0, reinterpret_cast<WAVEOUTCAPS*>(bytes), part), MMSYSERR_NOERROR);
    EXPECT_EQ(std::memcmp(bytes + offsetof(WAVEOUTCAPS, szPname), "Null", 4), 0);
    for (size_t i = part; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], 0xCC) << "byte " << i;
}

TEST_F(WaveChecksTest, ErrorTextsAreClearAndBounded) {
    const MMRESULT codes[] = {MMSYSERR_ERROR,      MMSYSERR_BADDEVICEID, MMSYSERR_NOTENABLED, MMSYSERR_ALLOCATED,
                              MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER,   MMSYSERR_NOMEM,      MMSYSERR_NOTSUPPORTED,
                              MMSYSERR_INVALFLAG,  MMSYSERR_INVALPARAM,  WAVERR_BADFORMAT,    WAVERR_STILLPLAYING,
                              WAVERR_UNPREPARED,   WAVERR_SYNC};
    std::vector<std::string> seen;
    for (MMRESULT code : codes) {
        char text[MAXERRORLENGTH];
        ASSERT_EQ(waveOutGetErrorText(code, text, sizeof text), MMSYSERR_NOERROR) << code;
        EXPECT_GT(std::strlen(text), 10u) << code;
        for (const std::string& s : seen) EXPECT_NE(s, text) << code;
        seen.push_back(text);
        char in[MAXERRORLENGTH];
        ASSERT_EQ(waveInGetErrorText(code, in, sizeof in), MMSYSERR_NOERROR);
        EXPECT_STREQ(in, text);
    }
    char small[12];
    std::memset(small, 'x', sizeof small);
    ASSERT_EQ(waveOutGetErrorText(WAVERR_BADFORMAT, small, 8), MMSYSERR_NOERROR);
    EXPECT_EQ(std::strlen(small), 7u);
    EXPECT_EQ(small[8], 'x');
    char text[MAXERRORLENGTH];
    EXPECT_EQ(waveOutGetErrorText(WAVERR_LASTERROR + 1, text, sizeof text), MMSYSERR_BADERRNUM);
    EXPECT_EQ(waveOutGetErrorText(WAVERR_BADFORMAT, nullptr, 10), MMSYSERR_INVALPARAM);
}

TEST_F(WaveChecksTest, TheModuleExportsTheFunctionsByName) {
    HMODULE mmsystem = GetModuleHandle("MMSYSTEM");
    ASSERT_TRUE(mmsystem);
    auto numDevs = reinterpret_cast<UINT (*)()>(GetProcAddress(mmsystem, "waveOutGetNumDevs"));
    ASSERT_NE(numDevs, nullptr);
    EXPECT_EQ(numDevs(), waveOutGetNumDevs());
    for (const char* name : {"waveOutOpen", "waveOutWrite", "waveInOpen", "waveInAddBuffer", "sndPlaySound"})
        EXPECT_NE(GetProcAddress(mmsystem, name), nullptr) << name;
}

}  // namespace
}  // namespace zq::mm::test
