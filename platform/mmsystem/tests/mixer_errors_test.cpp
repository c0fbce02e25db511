// What the mixer functions answer to bad requests: the documented codes, and nothing
// written where a request is refused.
#include <gtest/gtest.h>

#include "mixer_test_support.h"

namespace zq::mm::test {
namespace {

class MixerErrorsTest : public VirtualMixerTest {
protected:
    void SetUp() override { ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR); }
    void TearDown() override { mixerClose(mixer); }
    HMIXER mixer;
};

TEST_F(MixerErrorsTest, StructuresOfTheWrongSizeAreRefused) {
    MIXERLINE line{};
    line.cbStruct = sizeof line - 1;
    EXPECT_EQ(mixerGetLineInfo(mixer, &line, MIXER_GETLINEINFOF_DESTINATION), (MMRESULT)MMSYSERR_INVALPARAM);
    EXPECT_EQ(mixerGetLineInfo(mixer, nullptr, MIXER_GETLINEINFOF_DESTINATION), (MMRESULT)MMSYSERR_INVALPARAM);

    MIXERLINE speakers = Destination(mixer, 0);
    MIXERCONTROL controls[8];
    struct Case {
        const char* what;
        DWORD cbStruct, cbmxctrl, cControls;
        MMRESULT expected;
    } cases[] = {
        {"16-bit size", MIXERLINECONTROLS_SIZE16, sizeof(MIXERCONTROL), speakers.cControls, MMSYSERR_NOERROR},
        {"short structure", MIXERLINECONTROLS_SIZE16 - 1, sizeof(MIXERCONTROL), speakers.cControls, MMSYSERR_INVALPARAM},
        {"short controls", MIXERLINECONTROLS_SIZE16, sizeof(MIXERCONTROL) - 1, speakers.cControls, MMSYSERR_INVALPARAM},
        {"too few controls", MIXERLINECONTROLS_SIZE16, sizeof(MIXERCONTROL), speakers.cControls - 1, MMSYSERR_INVALPARAM},
        {"too many controls", MIXERLINECONTROLS_SIZE16, sizeof(MIXERCONTROL), speakers.cControls + 1, MMSYSERR_INVALPARAM},
    };
    for (const Case& c : cases) {
        MIXERLINECONTROLS lc{};
        lc.cbStruct = c.cbStruct;
        lc.dwLineID = speakers.dwLineID;
        lc.cControls = c.cControls;
        lc.cbmxctrl = c.cbmxctrl;
        lc.pamxctrl = controls;
        EXPECT_EQ(mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ALL), c.expected) << c.what;
    }

    MIXERCONTROL volume = ControlNamed(mixer, "Master Volume");
    LONG values[2] = {};
    MIXERCONTROLDETAILS_LISTTEXT texts[4];
    MIXERCONTROL mux = ControlNamed(mixer, "Recording Source");
    struct Details {
        const char* what;
        DWORD cbStruct, cbDetails, flags;
        const MIXERCONTROL* control;
        void* buffer;
        MMRESULT expected;
    } details[] = {
        {"16-bit size", MIXERCONTROLDETAILS_SIZE16, 4, MIXER_GETCONTROLDETAILSF_VALUE, &volume, values, MMSYSERR_NOERROR},
        {"short structure", MIXERCONTROLDETAILS_SIZE16 - 1, 4, MIXER_GETCONTROLDETAILSF_VALUE, &volume, values,
         MMSYSERR_INVALPARAM},
        {"short value", MIXERCONTROLDETAILS_SIZE16, 3, MIXER_GETCONTROLDETAILSF_VALUE, &volume, values,
         MMSYSERR_INVALPARAM},
        {"no buffer", MIXERCONTROLDETAILS_SIZE16, 4, MIXER_GETCONTROLDETAILSF_VALUE, &volume, nullptr,
         MMSYSERR_INVALPARAM},
        {"short text", MIXERCONTROLDETAILS_SIZE16, 71, MIXER_GETCONTROLDETAILSF_LISTTEXT, &mux, texts,
         MMSYSERR_INVALPARAM},
        {"text of a fader", MIXERCONTROLDETAILS_SIZE16, 72, MIXER_GETCONTROLDETAILSF_LISTTEXT, &volume, texts,
         MMSYSERR_INVALPARAM},
        {"unknown query", MIXERCONTROLDETAILS_SIZE16, 4, 7, &volume, values, MMSYSERR_INVALFLAG},
    };
    for (const Details& c : details) {
        const bool list = c.control == &mux;
        MIXERCONTROLDETAILS d{c.cbStruct, c.control->dwControlID, list ? 1u : 2u, list ? 4u : 0u, c.cbDetails, c.buffer};
        EXPECT_EQ(mixerGetControlDetails(mixer, &d, c.flags), c.expected) << c.what;
    }
}

TEST_F(MixerErrorsTest, UnknownLinesAndControls) {
    MIXERLINE l{};
    l.cbStruct = sizeof l;
    l.dwDestination = 2;
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_DESTINATION), (MMRESULT)MIXERR_INVALLINE);
    l.dwDestination = 0;
    l.dwSource = 6;
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_SOURCE), (MMRESULT)MIXERR_INVALLINE);
    l.dwLineID = 0x12345678;
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_LINEID), (MMRESULT)MIXERR_INVALLINE);
    l.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE;
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_COMPONENTTYPE), (MMRESULT)MIXERR_INVALLINE);
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, 9), (MMRESULT)MMSYSERR_INVALFLAG);

    MIXERCONTROL c{};
    MIXERLINECONTROLS lc{};
    lc.cbStruct = sizeof lc;
    lc.cControls = 1;
    lc.cbmxctrl = sizeof c;
    lc.pamxctrl = &c;
    lc.dwControlID = 999;
    EXPECT_EQ(mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ONEBYID), (MMRESULT)MIXERR_INVALCONTROL);
    lc.dwLineID = Source(mixer, 0, 5).dwLineID;  // the PC speaker has no bass
    lc.dwControlType = MIXERCONTROL_CONTROLTYPE_BASS;
    EXPECT_EQ(mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE), (MMRESULT)MIXERR_INVALCONTROL);
    lc.dwLineID = 0x12345678;
    EXPECT_EQ(mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE), (MMRESULT)MIXERR_INVALLINE);

    LONG value = 0;
    MIXERCONTROLDETAILS d{MIXERCONTROLDETAILS_SIZE16, 999, 1, 0, sizeof value, &value};
    EXPECT_EQ(mixerGetControlDetails(mixer, &d, MIXER_GETCONTROLDETAILSF_VALUE), (MMRESULT)MIXERR_INVALCONTROL);
    EXPECT_EQ(mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE), (MMRESULT)MIXERR_INVALCONTROL);
}

TEST_F(MixerErrorsTest, ChannelsItemsAndValuesTheControlCannotTake) {
    MIXERCONTROL volume = ControlNamed(mixer, "Master Volume");
    MIXERCONTROL mute = ControlNamed(mixer, "Master Mute");
    MIXERCONTROL mic = ControlNamed(mixer, "Microphone Volume");  // one channel
    MIXERCONTROL mux = ControlNamed(mixer, "Recording Source");
    MIXERCONTROL peak = ControlNamed(mixer, "Master Peak Meter");
    struct Case {
        const char* what;
        const MIXERCONTROL* control;
        DWORD channels, items;
        std::vector<LONG> values;
        MMRESULT expected;
    } cases[] = {
        {"no channel", &volume, 0, 0, {1}, MMSYSERR_INVALPARAM},
        {"three channels of two", &volume, 3, 0, {1, 2, 3}, MMSYSERR_INVALPARAM},
        {"two channels of one", &mic, 2, 0, {1, 2}, MMSYSERR_INVALPARAM},
        {"two channels of a uniform control", &mute, 2, 0, {1, 1}, MMSYSERR_INVALPARAM},
        {"items on a fader", &volume, 1, 2, {1, 2}, MMSYSERR_INVALPARAM},
        {"too many items", &mux, 1, 5, {1, 0, 0, 0, 0}, MMSYSERR_INVALPARAM},
        {"too few items", &mux, 1, 3, {1, 0, 0}, MMSYSERR_INVALPARAM},
        {"above the maximum", &volume, 2, 0, {65536, 0}, MIXERR_INVALVALUE},
        {"two sources of a MUX", &mux, 1, 4, {1, 1, 0, 0}, MIXERR_INVALVALUE},
        {"no source of a MUX", &mux, 1, 4, {0, 0, 0, 0}, MIXERR_INVALVALUE},
        {"a meter", &peak, 1, 0, {5}, MMSYSERR_NOTSUPPORTED},
    };
    const std::vector<LONG> before = GetValues(mixer, volume, 2);
    const std::vector<LONG> muxBefore = GetValues(mixer, mux, 1);
    for (const Case& c : cases) {
        std::vector<LONG> values = c.values;
        MIXERCONTROLDETAILS d{MIXERCONTROLDETAILS_SIZE16, c.control->dwControlID, c.channels, c.items, sizeof(LONG),
                              values.data()};
        EXPECT_EQ(mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE), c.expected) << c.what;
    }
    EXPECT_EQ(GetValues(mixer, volume, 2), before);
    EXPECT_EQ(GetValues(mixer, mux, 1), muxBefore);
    LONG value = 0;
    MIXERCONTROLDETAILS custom{MIXERCONTROLDETAILS_SIZE16, volume.dwControlID, 1, 0, sizeof value, &value};
    EXPECT_EQ(mixerSetControlDetails(mixer, &custom, MIXER_SETCONTROLDETAILSF_CUSTOM), (MMRESULT)MMSYSERR_NOTSUPPORTED);
}

TEST_F(MixerErrorsTest, HandlesDevicesAndFlags) {
    MIXERCAPS caps{};
    EXPECT_EQ(mixerGetDevCaps(1, &caps, sizeof caps), (MMRESULT)MMSYSERR_BADDEVICEID);
    EXPECT_EQ(mixerGetDevCaps(0, nullptr, sizeof caps), (MMRESULT)MMSYSERR_INVALPARAM);
    EXPECT_EQ(mixerGetDevCaps(static_cast<UINT>(static_cast<WORD>(mixer)), &caps, sizeof caps), MMSYSERR_NOERROR)
        << "an open handle in place of the number";

    MIXERLINE l{};
    l.cbStruct = sizeof l;
    EXPECT_EQ(mixerGetLineInfo(HMIXEROBJ(0x7777), &l, MIXER_OBJECTF_HMIXER), (MMRESULT)MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerGetLineInfo(HMIXEROBJ(3), &l, MIXER_OBJECTF_MIXER), (MMRESULT)MMSYSERR_BADDEVICEID);
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, 0x00000100), (MMRESULT)MMSYSERR_INVALFLAG);
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_TARGETTYPE), (MMRESULT)MMSYSERR_NOTSUPPORTED);

    HMIXER h;
    EXPECT_EQ(mixerOpen(&h, 1, 0, 0, CALLBACK_NULL), (MMRESULT)MMSYSERR_BADDEVICEID);
    EXPECT_EQ(mixerOpen(&h, 0, 0, 0, CALLBACK_FUNCTION), (MMRESULT)MMSYSERR_INVALFLAG);
    EXPECT_EQ(mixerOpen(&h, 0, 0x4321, 0, CALLBACK_WINDOW), (MMRESULT)MMSYSERR_INVALPARAM) << "not a window";
    EXPECT_EQ(mixerOpen(nullptr, 0, 0, 0, CALLBACK_NULL), (MMRESULT)MMSYSERR_INVALPARAM);
    EXPECT_EQ(mixerClose(HMIXER(0x7777)), (MMRESULT)MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerMessage(mixer, 0x4000, 0, 0), (DWORD)MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(mixerMessage(HMIXER(0x7777), 0x4000, 0, 0), (DWORD)MMSYSERR_INVALHANDLE);

    // A closed handle is gone for good.
    HMIXER closed;
    ASSERT_EQ(mixerOpen(&closed, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(mixerClose(closed), MMSYSERR_NOERROR);
    EXPECT_EQ(mixerClose(closed), (MMRESULT)MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerGetLineInfo(closed, &l, MIXER_OBJECTF_HMIXER), (MMRESULT)MMSYSERR_INVALHANDLE);
}

TEST_F(MixerErrorsTest, TheMixerOfAWaveDevice) {
    UINT id = 99;
    EXPECT_EQ(mixerGetID(mixer, &id, MIXER_OBJECTF_HMIXER), MMSYSERR_NOERROR);
    EXPECT_EQ(id, 0u);
    id = 99;
    EXPECT_EQ(mixerGetID(HMIXEROBJ(0), &id, MIXER_OBJECTF_WAVEOUT), MMSYSERR_NOERROR);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(mixerGetID(HMIXEROBJ(WAVE_MAPPER), &id, MIXER_OBJECTF_WAVEIN), MMSYSERR_NOERROR);
    EXPECT_EQ(mixerGetID(HMIXEROBJ(5), &id, MIXER_OBJECTF_WAVEOUT), (MMRESULT)MMSYSERR_BADDEVICEID);
    EXPECT_EQ(mixerGetID(HMIXEROBJ(0x7777), &id, MIXER_OBJECTF_HWAVEOUT), (MMRESULT)MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerGetID(HMIXEROBJ(0), &id, MIXER_OBJECTF_MIDIIN), (MMRESULT)MMSYSERR_NODRIVER);
    EXPECT_EQ(mixerGetID(HMIXEROBJ(0), &id, 0x60000000), (MMRESULT)MMSYSERR_INVALFLAG);

    const PCMWAVEFORMAT f = PcmFormat(8000, 1, 8);
    HWAVEOUT out{};
    ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    id = 99;
    EXPECT_EQ(mixerGetID(HMIXEROBJ(static_cast<WORD>(out)), &id, MIXER_OBJECTF_HWAVEOUT), MMSYSERR_NOERROR);
    EXPECT_EQ(id, 0u);
    MIXERLINE l{};
    l.cbStruct = sizeof l;
    EXPECT_EQ(mixerGetLineInfo(HMIXEROBJ(static_cast<WORD>(out)), &l, MIXER_OBJECTF_HWAVEOUT), MMSYSERR_NOERROR)
        << "a wave device's handle names its mixer";
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

}  // namespace
}  // namespace zq::mm::test
