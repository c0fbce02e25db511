// The virtual mixer through the mixer functions: its card of lines and controls, values
// by channel and item, the notifications of this process's changes, and values kept
// across runs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "mixer_test_support.h"
#include "mmsystem/mixer_backends.h"

namespace zq::mm::test {
namespace {

class MixerVirtualTest : public VirtualMixerTest {
protected:
    void SetUp() override {
        ASSERT_EQ(mixerGetNumDevs(), 1u);
        ASSERT_EQ(mixerOpen(&mixer, 0, (DWORD_PTR)(WORD)window.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    }
    void TearDown() override { EXPECT_EQ(mixerClose(mixer), MMSYSERR_NOERROR); }

    MixerWindow window;
    HMIXER mixer;
};

std::vector<DWORD> TypesOf(const std::vector<MIXERCONTROL>& controls) {
    std::vector<DWORD> types;
    for (const MIXERCONTROL& c : controls) types.push_back(c.dwControlType);
    return types;
}

TEST_F(MixerVirtualTest, TheCardHasSpeakersWithItsSourcesAndARecordingMux) {
    MIXERCAPS caps{};
    ASSERT_EQ(mixerGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Virtual Mixer");
    ASSERT_EQ(DWORD{caps.cDestinations}, 2u);  // a copy: the packed field may be misaligned

    MIXERLINE speakers = Destination(mixer, 0);
    EXPECT_EQ(speakers.dwComponentType, (DWORD)MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(speakers.cChannels, 2u);
    EXPECT_EQ(TypesOf(Controls(mixer, speakers)),
              (std::vector<DWORD>{MIXERCONTROL_CONTROLTYPE_VOLUME, MIXERCONTROL_CONTROLTYPE_MUTE,
                                  MIXERCONTROL_CONTROLTYPE_BASS, MIXERCONTROL_CONTROLTYPE_TREBLE,
                                  MIXERCONTROL_CONTROLTYPE_LOUDNESS, MIXERCONTROL_CONTROLTYPE_PEAKMETER}));
    const DWORD expectedSources[] = {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,     MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                     MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_LINE,
                                     MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,  MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER};
    ASSERT_EQ(speakers.cConnections, std::size(expectedSources));
    for (DWORD s = 0; s < speakers.cConnections; ++s) {
        MIXERLINE src = Source(mixer, 0, s);
        EXPECT_EQ(src.dwComponentType, expectedSources[s]) << src.szName;
        EXPECT_TRUE(src.fdwLine & MIXERLINE_LINEF_SOURCE);
        std::vector<MIXERCONTROL> controls = Controls(mixer, src);
        ASSERT_GE(controls.size(), 2u) << src.szName;
        EXPECT_EQ(controls[0].dwControlType, (DWORD)MIXERCONTROL_CONTROLTYPE_VOLUME);
        EXPECT_GT(controls[0].Metrics.cSteps, 1u) << src.szName;
        EXPECT_EQ(controls[0].Bounds.dwMaximum, 65535u);
        EXPECT_EQ(controls[1].dwControlType, (DWORD)MIXERCONTROL_CONTROLTYPE_MUTE);
        EXPECT_TRUE(controls[1].fdwControl & MIXERCONTROL_CONTROLF_UNIFORM);
    }
    EXPECT_EQ(Source(mixer, 0, 0).Target.dwType, (DWORD)MIXERLINE_TARGETTYPE_WAVEOUT);
    EXPECT_STREQ(Source(mixer, 0, 0).Target.szPname, "Null sound device");

    MIXERLINE recording = Destination(mixer, 1);
    EXPECT_EQ(recording.dwComponentType, (DWORD)MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
    MIXERCONTROL mux = ControlOfType(mixer, recording.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX);
    ASSERT_NE(mux.dwControlID, 0u);
    ASSERT_EQ(mux.cMultipleItems, recording.cConnections);
    EXPECT_EQ(mux.fdwControl & (MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE),
              (DWORD)(MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE));
    // Each item names a source of the destination; its line's high word is its index.
    std::vector<MIXERCONTROLDETAILS_LISTTEXT> items(mux.cMultipleItems);
    MIXERCONTROLDETAILS d{MIXERCONTROLDETAILS_SIZE16, mux.dwControlID, 1, mux.cMultipleItems,
                          sizeof(MIXERCONTROLDETAILS_LISTTEXT), items.data()};
    ASSERT_EQ(mixerGetControlDetails(mixer, &d, MIXER_GETCONTROLDETAILSF_LISTTEXT), MMSYSERR_NOERROR);
    for (DWORD k = 0; k < items.size(); ++k) {
        MIXERLINE src = Source(mixer, 1, k);
        EXPECT_EQ(items[k].dwParam1, src.dwLineID);
        EXPECT_EQ(HIWORD(items[k].dwParam1), k);
        EXPECT_EQ(items[k].dwParam2, src.dwComponentType);
        EXPECT_STREQ(items[k].szName, src.szName);
    }
    // Asked with the line's two channels, as a program that writes by channel asks, the
    // texts come once for each channel.
    std::vector<MIXERCONTROLDETAILS_LISTTEXT> twice(2 * mux.cMultipleItems);
    MIXERCONTROLDETAILS d2{MIXERCONTROLDETAILS_SIZE16, mux.dwControlID, recording.cChannels, mux.cMultipleItems,
                           sizeof(MIXERCONTROLDETAILS_LISTTEXT), twice.data()};
    ASSERT_EQ(mixerGetControlDetails(mixer, &d2, MIXER_GETCONTROLDETAILSF_LISTTEXT), MMSYSERR_NOERROR);
    EXPECT_EQ(twice[mux.cMultipleItems + 2].dwParam1, items[2].dwParam1);
}

TEST_F(MixerVirtualTest, LinesAndControlsAreFoundEachWayTheFunctionsOffer) {
    MIXERLINE wave = Source(mixer, 0, 0);
    MIXERLINE byId{};
    byId.cbStruct = sizeof byId;
    byId.dwLineID = wave.dwLineID;
    ASSERT_EQ(mixerGetLineInfo(mixer, &byId, MIXER_GETLINEINFOF_LINEID), MMSYSERR_NOERROR);
    EXPECT_STREQ(byId.szName, wave.szName);
    MIXERLINE byType{};
    byType.cbStruct = sizeof byType;
    byType.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    ASSERT_EQ(mixerGetLineInfo(mixer, &byType, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
    EXPECT_EQ(byType.dwDestination, 1u);
    // A device number serves as well as the handle.
    MIXERLINE byNumber{};
    byNumber.cbStruct = sizeof byNumber;
    EXPECT_EQ(mixerGetLineInfo(HMIXEROBJ(0), &byNumber, MIXER_GETLINEINFOF_DESTINATION), MMSYSERR_NOERROR);

    MIXERCONTROL mute = ControlOfType(mixer, wave.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE);
    ASSERT_NE(mute.dwControlID, 0u);
    MIXERCONTROL byControl{};
    MIXERLINECONTROLS lc{};
    lc.cbStruct = MIXERLINECONTROLS_SIZE16;
    lc.dwControlID = mute.dwControlID;
    lc.cControls = 1;
    lc.cbmxctrl = sizeof byControl;
    lc.pamxctrl = &byControl;
    ASSERT_EQ(mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ONEBYID), MMSYSERR_NOERROR);
    EXPECT_EQ(lc.dwLineID, wave.dwLineID) << "the control's line is given back";
    EXPECT_STREQ(byControl.szName, mute.szName);

    // The array is read cbmxctrl bytes apart, as the caller sized its elements.
    struct Wide {
        MIXERCONTROL c;
        char extra[20];
    } wide[3];
    std::memset(wide, 0x5A, sizeof wide);
    MIXERLINECONTROLS all{};
    all.cbStruct = sizeof all;
    all.dwLineID = wave.dwLineID;
    all.cControls = wave.cControls;
    all.cbmxctrl = sizeof(Wide);
    all.pamxctrl = &wide[0].c;
    ASSERT_EQ(wave.cControls, 3u);
    ASSERT_EQ(mixerGetLineControls(mixer, &all, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_NOERROR);
    EXPECT_EQ(wide[1].c.dwControlID, mute.dwControlID);
    EXPECT_EQ(wide[1].c.cbStruct, sizeof(MIXERCONTROL));
    EXPECT_EQ(wide[0].extra[0], 0x5A) << "nothing written beyond each control";
}

TEST_F(MixerVirtualTest, ValuesByChannelAndByItem) {
    MIXERCONTROL wave = ControlNamed(mixer, "Wave Output Volume");
    ASSERT_EQ(SetValues(mixer, wave, {20000, 40000}, 2), MMSYSERR_NOERROR);
    EXPECT_EQ(GetValues(mixer, wave, 2), (std::vector<LONG>{20000, 40000}));
    EXPECT_EQ(GetValues(mixer, wave, 1), (std::vector<LONG>{40000})) << "one channel reads the louder";
    ASSERT_EQ(SetValues(mixer, wave, {1000}, 1), MMSYSERR_NOERROR);
    EXPECT_EQ(GetValues(mixer, wave, 2), (std::vector<LONG>{1000, 1000})) << "one channel writes both";

    MIXERCONTROL mute = ControlNamed(mixer, "Wave Output Mute");
    ASSERT_EQ(SetValues(mixer, mute, {5}, 1), MMSYSERR_NOERROR);
    EXPECT_EQ(GetValues(mixer, mute, 1), (std::vector<LONG>{1})) << "a switch is on or off";

    MIXERCONTROL mux = ControlNamed(mixer, "Recording Source");
    EXPECT_EQ(GetValues(mixer, mux, 1), (std::vector<LONG>{1, 0, 0, 0}));
    ASSERT_EQ(SetValues(mixer, mux, {0, 0, 1, 0}, 1), MMSYSERR_NOERROR);
    EXPECT_EQ(GetValues(mixer, mux, 1), (std::vector<LONG>{0, 0, 1, 0}));
}

TEST_F(MixerVirtualTest, EveryOpenerHearsOfAChangeAndNothingComesOfNoChange) {
    MixerWindow second;
    HMIXER other, quiet;
    ASSERT_EQ(mixerOpen(&other, 0, (DWORD_PTR)(WORD)second.hwnd(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(mixerOpen(&quiet, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    MIXERCONTROL bass = ControlNamed(mixer, "Bass");
    ASSERT_EQ(SetValues(quiet, bass, {1234}, 1), MMSYSERR_NOERROR);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.notes().size() == 1 && second.notes().size() == 1; }));
    EXPECT_EQ(window.notes()[0].message, (UINT)MM_MIXM_CONTROL_CHANGE);
    EXPECT_EQ(window.notes()[0].id, bass.dwControlID);
    EXPECT_EQ(window.notes()[0].wParam, static_cast<WPARAM>(mixer));
    EXPECT_EQ(second.notes()[0].wParam, static_cast<WPARAM>(other));

    ASSERT_EQ(SetValues(mixer, bass, {1234}, 1), MMSYSERR_NOERROR);
    MessageWindow::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(window.notes().size(), 1u) << "the same value again is no change";
    EXPECT_EQ(mixerClose(other), MMSYSERR_NOERROR);
    EXPECT_EQ(mixerClose(quiet), MMSYSERR_NOERROR);
}

TEST_F(MixerVirtualTest, ValuesAreKeptAcrossRuns) {
    MIXERCONTROL treble = ControlNamed(mixer, "Treble");
    ASSERT_EQ(SetValues(mixer, treble, {4321}, 1), MMSYSERR_NOERROR);
    ReloadMixerConfiguration();  // as a new program would start
    HMIXER fresh;
    ASSERT_EQ(mixerOpen(&fresh, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(GetValues(fresh, treble, 1), (std::vector<LONG>{4321}));
    EXPECT_EQ(mixerClose(fresh), MMSYSERR_NOERROR);
}

TEST_F(MixerVirtualTest, AStateFileEditedByHandIsTakenUpAtOnce) {
    MIXERCONTROL cd = ControlNamed(mixer, "CD Audio Volume");
    {
        std::ofstream(StateFile() + ".new") << "CD.Volume=111,222\nCD.Mute=banana\n";
    }
    ASSERT_EQ(std::rename((StateFile() + ".new").c_str(), StateFile().c_str()), 0);
    ASSERT_TRUE(MessageWindow::PumpUntil([&] { return window.Count(MM_MIXM_CONTROL_CHANGE, cd.dwControlID) == 1; }));
    EXPECT_EQ(GetValues(mixer, cd, 2), (std::vector<LONG>{111, 222}));
    EXPECT_EQ(GetValues(mixer, ControlNamed(mixer, "CD Audio Mute"), 1), (std::vector<LONG>{0}));
}

TEST_F(MixerVirtualTest, AWriteThatCannotBeSharedIsRefused) {
    // The mixer's folder turned into a file: nothing can be written there.
    std::filesystem::remove_all(root.dir() + "/mixer");
    std::ofstream(root.dir() + "/mixer") << "not a folder\n";
    MIXERCONTROL bass = ControlNamed(mixer, "Bass");
    EXPECT_EQ(SetValues(mixer, bass, {999}, 1), (MMRESULT)MMSYSERR_WRITEERROR);
    EXPECT_EQ(GetValues(mixer, bass, 1), (std::vector<LONG>{32768}));
}

}  // namespace
}  // namespace zq::mm::test
