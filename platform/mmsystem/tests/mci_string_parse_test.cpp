// Reading command strings: the words each command takes, quoting, and the errors of
// malformed strings.
#include <gtest/gtest.h>

#include "mmsystem/mci_string_parse.h"

namespace zq::mm {
namespace {

TEST(MciStringParse, CommandsWithTheirKeywords) {
    struct Case {
        const char* text;
        UINT message;
        const char* device;
        DWORD flags;
    };
    const Case cases[] = {
        {"open C:\\A.WAV type waveaudio alias tune shareable wait", MCI_OPEN, "C:\\A.WAV",
         MCI_OPEN_TYPE | MCI_OPEN_ALIAS | MCI_OPEN_SHAREABLE | MCI_WAIT},
        {"OPEN \"C:\\MY TUNES\\A B.WAV\" ALIAS tune", MCI_OPEN, "C:\\MY TUNES\\A B.WAV", MCI_OPEN_ALIAS},
        {"play tune from 10 to 500 notify", MCI_PLAY, "tune", MCI_FROM | MCI_TO | MCI_NOTIFY},
        {"play tune wait notify", MCI_PLAY, "tune", MCI_WAIT | MCI_NOTIFY},
        {"seek tune to 250 wait", MCI_SEEK, "tune", MCI_TO | MCI_WAIT},
        {"seek tune to start", MCI_SEEK, "tune", MCI_SEEK_TO_START},
        {"seek tune to END", MCI_SEEK, "tune", MCI_SEEK_TO_END},
        {"set tune time format samples", MCI_SET, "tune", MCI_SET_TIME_FORMAT},
        {"status tune number of tracks", MCI_STATUS, "tune", MCI_STATUS_ITEM},
        {"status tune position start", MCI_STATUS, "tune", MCI_STATUS_ITEM | MCI_STATUS_START},
        {"  stop\ttune  ", MCI_STOP, "tune", 0},
        {"pause tune", MCI_PAUSE, "tune", 0},
        {"resume tune notify", MCI_RESUME, "tune", MCI_NOTIFY},
        {"close all wait", MCI_CLOSE, "all", MCI_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MciStringCommand cmd;
        ASSERT_EQ(ParseMciString(c.text, cmd), 0u);
        EXPECT_EQ(cmd.message, c.message);
        EXPECT_EQ(cmd.device, c.device);
        EXPECT_EQ(cmd.flags, c.flags);
    }
}

TEST(MciStringParse, Values) {
    MciStringCommand c;
    ASSERT_EQ(ParseMciString("open a.wav type waveaudio alias \"my tune\"", c), 0u);
    EXPECT_EQ(c.type, "waveaudio");
    EXPECT_EQ(c.alias, "my tune");
    ASSERT_EQ(ParseMciString("play t from 0 to 4294967295", c), 0u);
    EXPECT_EQ(c.from, 0u);
    EXPECT_EQ(c.to, 4294967295u);
    ASSERT_EQ(ParseMciString("seek t to 77", c), 0u);
    EXPECT_EQ(c.to, 77u);

    const std::pair<const char*, DWORD> formats[] = {
        {"milliseconds", MCI_FORMAT_MILLISECONDS}, {"ms", MCI_FORMAT_MILLISECONDS},
        {"samples", MCI_FORMAT_SAMPLES}, {"BYTES", MCI_FORMAT_BYTES}, {"smpte 30 drop", MCI_FORMAT_SMPTE_30DROP}};
    for (const auto& [word, format] : formats) {
        ASSERT_EQ(ParseMciString(std::string("set t time format ") + word, c), 0u) << word;
        EXPECT_EQ(c.timeFormat, format) << word;
    }

    const std::pair<const char*, DWORD> items[] = {
        {"length", MCI_STATUS_LENGTH}, {"position", MCI_STATUS_POSITION}, {"mode", MCI_STATUS_MODE},
        {"ready", MCI_STATUS_READY}, {"time format", MCI_STATUS_TIME_FORMAT}, {"channels", MCI_WAVE_STATUS_CHANNELS}};
    for (const auto& [word, item] : items) {
        ASSERT_EQ(ParseMciString(std::string("status t ") + word, c), 0u) << word;
        EXPECT_EQ(c.item, item) << word;
    }
}

TEST(MciStringParse, Errors) {
    const std::pair<const char*, MCIERROR> cases[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"   ", MCIERR_MISSING_COMMAND_STRING},
        {"jump tune", MCIERR_UNRECOGNIZED_COMMAND},
        {"\"play\" tune", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"play \"\"", MCIERR_MISSING_DEVICE_NAME},
        {"open \"C:\\A B.WAV alias a", MCIERR_NO_CLOSING_QUOTE},
        {"play tune quickly", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play tune from", MCIERR_MISSING_PARAMETER},
        {"play tune from ten", MCIERR_BAD_INTEGER},
        {"play tune from -5", MCIERR_BAD_INTEGER},
        {"play tune to 4294967296", MCIERR_BAD_INTEGER},
        {"play tune from 1 from 2", MCIERR_DUPLICATE_FLAGS},
        {"play tune wait wait", MCIERR_DUPLICATE_FLAGS},
        {"seek tune to", MCIERR_MISSING_PARAMETER},
        {"seek tune to start to 5", MCIERR_DUPLICATE_FLAGS},
        {"seek tune to middle", MCIERR_BAD_INTEGER},
        {"set tune time format", MCIERR_MISSING_PARAMETER},
        {"set tune time format fortnights", MCIERR_BAD_TIME_FORMAT},
        {"set tune volume 5", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status tune length mode", MCIERR_FLAGS_NOT_COMPATIBLE},
        {"status tune colour", MCIERR_UNRECOGNIZED_KEYWORD},
        {"open a.wav alias", MCIERR_MISSING_STRING_ARGUMENT},
        {"stop tune from 5", MCIERR_UNRECOGNIZED_KEYWORD},
    };
    for (const auto& [text, error] : cases) {
        MciStringCommand c;
        EXPECT_EQ(ParseMciString(text, c), error) << text;
    }
}

}  // namespace
}  // namespace zq::mm
