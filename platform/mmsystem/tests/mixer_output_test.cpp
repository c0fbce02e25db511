// The virtual mixer acts on what the suite plays: volumes and mutes scale what the null
// device writes, peak meters read its level, and a line carries a signal while a stream
// of its source is open.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "mixer_test_support.h"
#include "mmsystem/midi_synth.h"
#include "mmsystem/mixer_sources.h"

namespace zq::mm::test {
namespace {

constexpr unsigned kRate = 22050;

// RMS of one channel of interleaved 16-bit stereo, full scale 1.
double Rms(const std::vector<uint8_t>& bytes, unsigned channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = channel * 2; i + 1 < bytes.size(); i += 4, ++n) {
        double s = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)) / 32768.0;
        sum += s * s;
    }
    return n ? std::sqrt(sum / n) : 0;
}

class MixerOutputTest : public VirtualMixerTest {
protected:
    void SetUp() override { ASSERT_EQ(mixerOpen(&mixer, 0, (DWORD_PTR)(WORD)window.hwnd(), 0, CALLBACK_WINDOW), 0u); }
    void TearDown() override { mixerClose(mixer); }

    void Set(const char* control, std::vector<LONG> values) {
        MIXERCONTROL c = ControlNamed(mixer, control);
        ASSERT_EQ(SetValues(mixer, c, values, static_cast<DWORD>(values.size())), MMSYSERR_NOERROR) << control;
    }

    // Plays the tone as a stream of that source and gives what the null device wrote.
    std::vector<uint8_t> Play(const std::vector<uint8_t>& tone, MixerSource source = MixerSource::Wave,
                              unsigned channels = 2, unsigned bits = 16) {
        const PCMWAVEFORMAT f = PcmFormat(kRate, channels, bits);
        HWAVEOUT out{};
        EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        EXPECT_TRUE(SetWaveOutMixerSource(out, source));
        std::vector<uint8_t> data = tone;
        WAVEHDR h{};
        h.lpData = reinterpret_cast<LPSTR>(data.data());
        h.dwBufferLength = static_cast<DWORD>(data.size());
        EXPECT_TRUE(PlayAndWait(out, h));
        EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
        WavContents played;
        EXPECT_TRUE(ReadWav(OutputPath(), played));
        return played.bytes;
    }

    MixerWindow window;
    HMIXER mixer;
};

TEST_F(MixerOutputTest, VolumesAndMutesScaleWhatTheNullDeviceWrites) {
    const std::vector<uint8_t> tone = Sine(kRate, 2, 16, 440, 0.15, 0.5);
    const double full = Rms(tone, 0);
    EXPECT_EQ(Play(tone), tone) << "the card's defaults leave the sound as it is";

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::vector<LONG>>> settings;
        MixerSource source;
        double left, right;  // of the full level
    } cases[] = {
        {"wave muted", {{"Wave Output Mute", {1}}}, MixerSource::Wave, 0, 0},
        {"wave at half", {{"Wave Output Volume", {32768, 32768}}}, MixerSource::Wave, 0.5, 0.5},
        {"wave and master at half",
         {{"Wave Output Volume", {32768, 32768}}, {"Master Volume", {32768, 32768}}}, MixerSource::Wave, 0.25, 0.25},
        {"master muted", {{"Master Mute", {1}}}, MixerSource::Wave, 0, 0},
        {"wave to the left", {{"Wave Output Volume", {65535, 0}}}, MixerSource::Wave, 1, 0},
        {"MIDI muted, wave plays", {{"MIDI Synthesizer Mute", {1}}}, MixerSource::Wave, 1, 1},
        {"MIDI muted, MIDI silent", {{"MIDI Synthesizer Mute", {1}}}, MixerSource::Synth, 0, 0},
        {"MIDI at a quarter", {{"MIDI Synthesizer Volume", {16384, 16384}}}, MixerSource::Synth, 0.25, 0.25},
        {"wave muted, MIDI plays", {{"Wave Output Mute", {1}}}, MixerSource::Synth, 1, 1},
    };
    for (const Case& c : cases) {
        for (const auto& [control, values] : c.settings) Set(control, values);
        std::vector<uint8_t> played = Play(tone, c.source);
        EXPECT_EQ(played.size(), tone.size()) << c.what;
        EXPECT_NEAR(Rms(played, 0) / full, c.left, 0.005) << c.what;
        EXPECT_NEAR(Rms(played, 1) / full, c.right, 0.005) << c.what;
        for (const char* control : {"Wave Output Volume", "MIDI Synthesizer Volume", "Master Volume"})
            Set(control, {65535, 65535});
        for (const char* control : {"Wave Output Mute", "MIDI Synthesizer Mute", "Master Mute"}) Set(control, {0});
    }
}

TEST_F(MixerOutputTest, AnEightBitMonoStreamIsScaledAroundItsSilence) {
    const std::vector<uint8_t> tone = Sine(kRate, 1, 8, 440, 0.1, 1.0);
    Set("Wave Output Volume", {65535, 32768});  // a mono stream is heard at the louder side
    EXPECT_EQ(Play(tone, MixerSource::Wave, 1, 8), tone);
    Set("Wave Output Volume", {32768, 32768});
    std::vector<uint8_t> played = Play(tone, MixerSource::Wave, 1, 8);
    ASSERT_EQ(played.size(), tone.size());
    for (size_t i = 0; i < tone.size(); ++i)
        ASSERT_NEAR(played[i] - 128, (tone[i] - 128) / 2.0, 1.0) << "sample " << i;
}

TEST_F(MixerOutputTest, PeakMetersFollowATestTone) {
    Set("Master Volume", {32768, 32768});
    const MIXERCONTROL wave = ControlNamed(mixer, "Wave Output Peak Meter");
    const MIXERCONTROL midi = ControlNamed(mixer, "MIDI Synthesizer Peak Meter");
    const MIXERCONTROL master = ControlNamed(mixer, "Master Peak Meter");
    for (const MIXERCONTROL* m : {&wave, &midi, &master}) EXPECT_EQ(GetValues(mixer, *m, 2), (std::vector<LONG>{0, 0}));

    // Half a second at half of full scale in the left channel, a quarter in the right.
    std::vector<uint8_t> tone = Sine(kRate, 2, 16, 440, 0.5, 0.5);
    for (size_t i = 2; i + 1 < tone.size(); i += 4) {
        auto s = static_cast<int16_t>(static_cast<int16_t>(tone[i] | (tone[i + 1] << 8)) / 2);
        tone[i] = static_cast<uint8_t>(s & 0xFF);
        tone[i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
    }
    const PCMWAVEFORMAT f = PcmFormat(kRate, 2, 16);
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(tone.data());
    h.dwBufferLength = static_cast<DWORD>(tone.size());
    ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<LONG> w = GetValues(mixer, wave, 2), m = GetValues(mixer, master, 2);
    const std::vector<LONG> louder = GetValues(mixer, wave, 1), silent = GetValues(mixer, midi, 2);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return (h.dwFlags & WHDR_DONE) != 0; })) << "the tone ends";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<LONG> after = GetValues(mixer, wave, 2);
    waveOutUnprepareHeader(out, &h, sizeof h);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);

    EXPECT_NEAR(w[0], 16384, 200) << "left";
    EXPECT_NEAR(w[1], 8192, 200) << "right";
    EXPECT_NEAR(louder[0], 16384, 200) << "one channel is the louder";
    EXPECT_NEAR(m[0], 8192, 200) << "the master meter shows what the master volume leaves";
    EXPECT_NEAR(m[1], 4096, 200);
    EXPECT_EQ(silent, (std::vector<LONG>{0, 0})) << "nothing plays into the MIDI line";
    EXPECT_EQ(after, (std::vector<LONG>{0, 0})) << "silence once the tone has been heard";
}

TEST_F(MixerOutputTest, ALineCarriesASignalWhileAStreamOfItsSourceIsOpen) {
    const MIXERLINE wave = Source(mixer, 0, 0), midi = Source(mixer, 0, 1);
    EXPECT_FALSE(wave.fdwLine & MIXERLINE_LINEF_ACTIVE);
    const PCMWAVEFORMAT f = PcmFormat(kRate, 1, 8);
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_LINE_CHANGE, wave.dwLineID) == 1; }));
    EXPECT_TRUE(Source(mixer, 0, 0).fdwLine & MIXERLINE_LINEF_ACTIVE);

    ASSERT_TRUE(SetWaveOutMixerSource(out, MixerSource::Synth));
    ASSERT_TRUE(MessageWindow::PumpUntil([&] {
        return window.Count(MM_MIXM_LINE_CHANGE, wave.dwLineID) == 2 && window.Count(MM_MIXM_LINE_CHANGE, midi.dwLineID) == 1;
    }));
    EXPECT_FALSE(Source(mixer, 0, 0).fdwLine & MIXERLINE_LINEF_ACTIVE);
    EXPECT_TRUE(Source(mixer, 0, 1).fdwLine & MIXERLINE_LINEF_ACTIVE);

    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_LINE_CHANGE, midi.dwLineID) == 2; }));
    EXPECT_FALSE(Source(mixer, 0, 1).fdwLine & MIXERLINE_LINEF_ACTIVE);
    EXPECT_FALSE(SetWaveOutMixerSource(out, MixerSource::Wave)) << "a closed device";
}

// The built-in synthesizer plays into the MIDI line: its mute silences the synthesizer, the
// wave line's does not.
TEST_F(MixerOutputTest, TheSynthesizerPlaysIntoTheMidiLine) {
    if (!SynthAvailable()) GTEST_SKIP() << "no soundfont";
    auto playNote = [&] {
        HMIDIOUT out{};
        EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, DWORD_PTR(0), 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        midiOutShortMsg(out, 0x00643C90);  // note 60 on, velocity 100
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        midiOutShortMsg(out, 0x00003C80);
        EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
        EXPECT_TRUE(WaitForSynthIdle(std::chrono::seconds(5)));
        WavContents played;
        EXPECT_TRUE(ReadWav(OutputPath(), played));
        return std::max(Rms(played.bytes, 0), Rms(played.bytes, 1));
    };
    Set("MIDI Synthesizer Mute", {1});
    EXPECT_EQ(playNote(), 0) << "the MIDI line's mute silences the synthesizer";
    Set("MIDI Synthesizer Mute", {0});
    Set("Wave Output Mute", {1});
    EXPECT_GT(playNote(), 0.001) << "the wave line's mute leaves it alone";
    Set("Wave Output Mute", {0});
}

}  // namespace
}  // namespace zq::mm::test
