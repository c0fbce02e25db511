// How the elements of real kinds of ALSA mixers become lines and controls: a desktop
// codec with a capture-source chooser, an old card with exclusive capture switches, one
// whose switches mix, and a sound server's two elements.
#include <gtest/gtest.h>

#include "mmsystem/mixer_alsa_layout.h"

namespace zq::mm {
namespace {

AlsaElementInfo Playback(const std::string& name, unsigned channels = 2, bool volume = true, bool sw = true) {
    AlsaElementInfo e;
    e.name = name;
    e.playbackVolume = volume;
    e.playbackSwitch = sw;
    e.playbackChannels = channels;
    e.playbackMax = 31;
    return e;
}

AlsaElementInfo Named(const std::string& name) {
    AlsaElementInfo e;
    e.name = name;
    return e;
}

AlsaElementInfo WithCapture(AlsaElementInfo e, bool volume, bool sw, bool exclusive = false) {
    e.captureVolume = volume;
    e.captureSwitch = sw;
    e.captureChannels = 2;
    e.captureMax = 15;
    e.captureExclusive = exclusive;
    return e;
}

struct LineView {
    std::string name;
    DWORD type;
    std::vector<DWORD> controls;
};

std::vector<LineView> Lines(const MixerModel& m, size_t destination) {
    std::vector<LineView> out;
    const MixerLineModel& d = m.lines[m.destinations[destination]];
    auto view = [&](const MixerLineModel& l) {
        LineView v{l.info.szName, l.info.dwComponentType, {}};
        for (size_t c : l.controls) v.controls.push_back(m.controls[c].info.dwControlType);
        return v;
    };
    out.push_back(view(d));
    for (size_t s : d.sources) out.push_back(view(m.lines[s]));
    return out;
}

constexpr DWORD kVol = MIXERCONTROL_CONTROLTYPE_VOLUME, kMute = MIXERCONTROL_CONTROLTYPE_MUTE,
                kPeak = MIXERCONTROL_CONTROLTYPE_PEAKMETER;

TEST(MixerAlsaLayoutTest, ADesktopCodecWithAnInputSourceChooser) {
    AlsaElementInfo chooser;
    chooser.name = "Input Source";
    chooser.enumCapture = true;
    chooser.enumItems = {"Mic", "Line", "Front Mic"};
    AlsaElementInfo beep = Playback("Beep", 1);
    beep.active = false;
    const std::vector<AlsaElementInfo> els = {
        Playback("Master", 1), Playback("Headphone"), Playback("PCM", 2, true, false), WithCapture(Playback("Mic"), true, false),
        Playback("Line"), beep, WithCapture(Named("Capture"), true, true), chooser};
    AlsaLayout layout = BuildAlsaLayout("HDA Intel", els);
    const MixerModel& m = layout.model;
    ASSERT_EQ(m.destinations.size(), 2u);
    EXPECT_STREQ(m.caps.szPname, "HDA Intel");

    std::vector<LineView> speakers = Lines(m, 0);
    ASSERT_EQ(speakers.size(), 6u);
    EXPECT_EQ(speakers[0].controls, (std::vector<DWORD>{kVol, kMute, kPeak}));
    EXPECT_EQ(m.lines[m.destinations[0]].info.cChannels, 1u) << "a mono master";
    const std::pair<const char*, DWORD> sources[] = {{"Headphone", MIXERLINE_COMPONENTTYPE_SRC_ANALOG},
                                                     {"PCM", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT},
                                                     {"Mic", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE},
                                                     {"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE},
                                                     {"Beep", MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER}};
    for (size_t i = 0; i < std::size(sources); ++i) {
        EXPECT_EQ(speakers[i + 1].name, sources[i].first);
        EXPECT_EQ(speakers[i + 1].type, sources[i].second) << sources[i].first;
    }
    EXPECT_EQ(speakers[2].controls, (std::vector<DWORD>{kVol})) << "PCM has no switch";
    const MixerLineModel& beepLine = m.lines[m.lines[m.destinations[0]].sources[4]];
    EXPECT_FALSE(beepLine.info.fdwLine & MIXERLINE_LINEF_ACTIVE);
    EXPECT_TRUE(m.controls[beepLine.controls[0]].info.fdwControl & MIXERCONTROL_CONTROLF_DISABLED);

    // Recording: the capture element's own controls, the mic's capture volume, and a MUX
    // of the chooser's items, an item that is no element becoming a line of its own.
    std::vector<LineView> recording = Lines(m, 1);
    EXPECT_EQ(recording[0].controls, (std::vector<DWORD>{kVol, kMute, MIXERCONTROL_CONTROLTYPE_MUX}));
    ASSERT_EQ(recording.size(), 4u);
    EXPECT_EQ(recording[1].name, "Mic");
    EXPECT_EQ(recording[1].controls, (std::vector<DWORD>{kVol}));
    EXPECT_EQ(recording[2].name, "Line");
    EXPECT_EQ(recording[3].name, "Front Mic");
    const MixerControlModel& mux = m.controls[m.lines[m.destinations[1]].controls[2]];
    ASSERT_EQ(mux.items.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(HIWORD(mux.items[k].dwParam1), k) << mux.items[k].szName;
    const AlsaBinding& b = layout.bindings[mux.info.dwControlID - 1];
    EXPECT_EQ(b.kind, AlsaBinding::CaptureEnum);
    EXPECT_EQ(b.enumItems, (std::vector<unsigned>{0, 1, 2}));
}

TEST(MixerAlsaLayoutTest, CaptureSwitchesAreAMuxWhenTheyExcludeEachOtherElseAMixer) {
    for (bool exclusive : {true, false}) {
        const std::vector<AlsaElementInfo> els = {Playback("Master"), WithCapture(Playback("CD"), false, true, exclusive),
                                                  WithCapture(Playback("Mic", 1), true, true, exclusive),
                                                  Playback("Tone Control - Bass", 1, true, false),
                                                  Playback("Loudness", 1, false, true)};
        AlsaLayout layout = BuildAlsaLayout("Card", els);
        std::vector<LineView> speakers = Lines(layout.model, 0);
        EXPECT_EQ(speakers[0].controls, (std::vector<DWORD>{kVol, kMute, MIXERCONTROL_CONTROLTYPE_BASS,
                                                            MIXERCONTROL_CONTROLTYPE_LOUDNESS, kPeak}));
        EXPECT_EQ(speakers.size(), 3u) << "tone and loudness are no sources";
        std::vector<LineView> recording = Lines(layout.model, 1);
        ASSERT_EQ(recording.size(), 3u);
        EXPECT_EQ(recording[0].controls,
                  (std::vector<DWORD>{DWORD(exclusive ? MIXERCONTROL_CONTROLTYPE_MUX : MIXERCONTROL_CONTROLTYPE_MIXER)}));
        EXPECT_EQ(recording[1].controls, (std::vector<DWORD>{})) << "CD records without a volume";
        EXPECT_EQ(recording[2].controls, (std::vector<DWORD>{kVol}));
    }
}

TEST(MixerAlsaLayoutTest, ASoundServersMasterAndCapture) {
    AlsaElementInfo master = Playback("Master");
    master.playbackMax = 65536;
    AlsaLayout layout = BuildAlsaLayout("PulseAudio", {master, WithCapture(Named("Capture"), true, true)});
    ASSERT_EQ(layout.model.destinations.size(), 2u);
    EXPECT_EQ(Lines(layout.model, 0).size(), 1u);
    EXPECT_EQ(Lines(layout.model, 1)[0].controls, (std::vector<DWORD>{kVol, kMute}));
    EXPECT_EQ(layout.model.controls[0].info.Metrics.cSteps, 65535u);
    EXPECT_TRUE(BuildAlsaLayout("Nothing", {}).model.destinations.empty());
}

TEST(MixerAlsaLayoutTest, VolumesKeepTheElementsStepsBothWays) {
    for (long max : {3L, 31L, 255L, 65536L}) {
        for (long raw = 0; raw <= max; raw += max > 300 ? 97 : 1)
            ASSERT_EQ(MixerToAlsaVolume(AlsaToMixerVolume(raw, 0, max), 0, max), raw) << raw << " of " << max;
        EXPECT_EQ(AlsaToMixerVolume(max, 0, max), 65535);
        EXPECT_EQ(AlsaToMixerVolume(0, 0, max), 0);
    }
    EXPECT_EQ(MixerToAlsaVolume(65535, -6400, 0), 0) << "a range in hundredths of a decibel";
    EXPECT_EQ(MixerToAlsaVolume(0, -6400, 0), -6400);
}

}  // namespace
}  // namespace zq::mm
