// The virtual mixer's state file as outside input: what fits a control is taken, anything
// else leaves the control at its default; what is written reads back the same.
#include <gtest/gtest.h>

#include <string>

#include "mmsystem/mixer_state_file.h"
#include "mmsystem/mixer_virtual_layout.h"
#include "testsupport/temp_root.h"

namespace zq::mm {
namespace {

class MixerStateFileTest : public testing::Test {
protected:
    const std::vector<LONG>& Value(const MixerValues& v, const char* key) {
        const MixerControlModel* c = model.ControlByKey(key);
        EXPECT_NE(c, nullptr) << key;
        return v[c->info.dwControlID - 1];
    }
    MixerModel model = BuildVirtualMixerModel();
};

TEST_F(MixerStateFileTest, TakesWhatFitsAndLeavesTheRestAtItsDefault) {
    const MixerValues defaults = DefaultMixerValues(model);
    const std::string text =
        "# comment\r\n"
        "Wave.Volume = 100, 200\r\n"        // taken (blanks and CR allowed)
        "Wave.Mute=1\n"                      // taken
        "MIDI.Volume=5\n"                    // one value for two channels: ignored
        "CD.Volume=65536,0\n"                // out of range: ignored
        "Line.Volume=-1,-1\n"                // out of range: ignored
        "Recording.Source=1,1,0,0\n"         // a MUX with two chosen: ignored
        "Speakers.Bass=12x\n"                // not a number: ignored
        "Nothing.Volume=1,1\n"               // no such control
        "Speakers.Treble\n"                  // no value at all
        "Microphone.Volume=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18\n"  // far too many
        "Microphone.Mute=7\n"                // a switch takes any number as on
        "\x01\xff garbage=\n";
    MixerValues v = DecodeMixerState(model, text);
    EXPECT_EQ(Value(v, "Wave.Volume"), (std::vector<LONG>{100, 200}));
    EXPECT_EQ(Value(v, "Wave.Mute"), (std::vector<LONG>{1}));
    EXPECT_EQ(Value(v, "Microphone.Mute"), (std::vector<LONG>{1}));
    for (const char* key : {"MIDI.Volume", "CD.Volume", "Line.Volume", "Recording.Source", "Speakers.Bass",
                            "Speakers.Treble", "Microphone.Volume"})
        EXPECT_EQ(Value(v, key), Value(defaults, key)) << key;
}

TEST_F(MixerStateFileTest, WhatIsWrittenReadsBackTheSame) {
    MixerValues v = DefaultMixerValues(model);
    v[model.ControlByKey("Wave.Volume")->info.dwControlID - 1] = {1, 65535};
    v[model.ControlByKey("Recording.Source")->info.dwControlID - 1] = {0, 0, 0, 1};
    const std::string text = EncodeMixerState(model, v);
    EXPECT_EQ(DecodeMixerState(model, text), v);
    EXPECT_EQ(text.find("Peak"), std::string::npos) << "meters hold nothing to keep";
}

TEST_F(MixerStateFileTest, AFileTooLargeIsNotRead) {
    zq::test::TempRoot root;
    MixerStateFile file(root.dir() + "/mixer", "state");
    ASSERT_TRUE(file.PrepareDirectory());
    ASSERT_TRUE(file.Update([](const std::string&) { return std::optional<std::string>("Wave.Mute=1\n"); }));
    EXPECT_EQ(file.Read(), std::optional<std::string>("Wave.Mute=1\n"));
    ASSERT_TRUE(file.Update([](const std::string& old) {
        return std::optional<std::string>(old + std::string(kMaxStateBytes, '#'));
    }));
    EXPECT_EQ(file.Read(), std::nullopt);
}

}  // namespace
}  // namespace zq::mm
