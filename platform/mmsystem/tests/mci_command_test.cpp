// mciSendCommand on the waveaudio device, with a scripted sink in place of the wave
// output: opening, identifiers and names, time formats, status items, positions through
// play, pause, stop and seek, and the notifications.
#include <filesystem>

#include "mci_test_support.h"
#include "mmsystem/mci_wave_file.h"

namespace zq::mm::mci_test {
namespace {

class MciCommandTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        MakeTone("tone.wav", 8000, 1, 0.5);  // 4000 frames, 500 ms
        hwnd = MakeNotifyWindow();
    }
    void TearDown() override {
        MciTest::TearDown();
        DestroyWindow(hwnd);
        PumpMessages();
    }

    MCIDEVICEID OpenTone() {
        MCIDEVICEID id = 0;
        EXPECT_EQ(OpenWave(Dos("tone.wav"), id), 0u);
        return id;
    }
    DWORD Callback() const { return static_cast<DWORD>(static_cast<WORD>(hwnd)); }
    MCIERROR Play(MCIDEVICEID id, DWORD flags, DWORD from = 0, DWORD to = 0) {
        MCI_PLAY_PARMS pp{Callback(), from, to};
        return mciSendCommand(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&pp));
    }
    MCIERROR Seek(MCIDEVICEID id, DWORD flags, DWORD to = 0) {
        MCI_SEEK_PARMS sp{Callback(), to};
        return mciSendCommand(id, MCI_SEEK, flags, reinterpret_cast<DWORD_PTR>(&sp));
    }
    MCIERROR Simple(MCIDEVICEID id, UINT message, DWORD flags = 0) {
        MCI_GENERIC_PARMS gp{Callback()};
        return mciSendCommand(id, message, flags, reinterpret_cast<DWORD_PTR>(&gp));
    }
    // Lets the scripted output play on until the device has stopped.
    void PlayToEnd(FakeSinkState& sink, MCIDEVICEID id) {
        for (int i = 0; i < 1000 && Status(id, MCI_STATUS_MODE) == MCI_MODE_PLAY; ++i) {
            sink.Advance(400);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool WaitForMode(MCIDEVICEID id, DWORD mode) {
        return PumpUntil([&] { return Status(id, MCI_STATUS_MODE) == mode; });
    }
    // The tone's own samples, frames [from, to).
    std::vector<int16_t> ToneFrames(uint64_t from, uint64_t to) {
        std::unique_ptr<WaveFile> f;
        EXPECT_EQ(WaveFile::Open(Native("tone.wav"), f), 0u);
        std::vector<int16_t> s(to - from);
        f->Seek(from);
        f->Read(s.data(), s.size());
        return s;
    }

    HWND hwnd{};
};

TEST_F(MciCommandTest, OpenFindsTheDeviceType) {
    MCIDEVICEID id = OpenTone();
    EXPECT_EQ(id, 1u);

    auto open = [&](DWORD flags, LPCSTR type, LPCSTR element) {
        MCI_OPEN_PARMS op{};
        op.lpstrDeviceType = type;
        op.lpstrElementName = element;
        return mciSendCommand(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&op));
    };
    const std::string tone = Dos("tone.wav");
    EXPECT_EQ(open(MCI_OPEN_ELEMENT, nullptr, tone.c_str()), 0u);  // wav=waveaudio without WIN.INI
    EXPECT_EQ(open(MCI_OPEN_TYPE, ("WaveAudio!" + tone).c_str(), nullptr), 0u);
    EXPECT_EQ(open(MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                   reinterpret_cast<LPCSTR>(uintptr_t(MCI_DEVTYPE_WAVEFORM_AUDIO)), tone.c_str()),
              0u);

    ASSERT_TRUE(std::filesystem::copy_file(Native("tone.wav"), Native("tone.snd1")));
    const std::string other = Dos("tone.snd1");
    EXPECT_EQ(open(MCI_OPEN_ELEMENT, nullptr, other.c_str()), MCIERR_EXTENSION_NOT_FOUND);
    WriteProfileString("mci extensions", "snd1", "waveaudio");
    EXPECT_EQ(open(MCI_OPEN_ELEMENT, nullptr, other.c_str()), 0u);

    EXPECT_EQ(open(MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, "videodisc", tone.c_str()), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(open(MCI_OPEN_TYPE, "waveaudio", nullptr), MCIERR_FILENAME_REQUIRED);
    EXPECT_EQ(open(0, nullptr, nullptr), MCIERR_MISSING_PARAMETER);
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, 0), MCIERR_NULL_PARAMETER_BLOCK);
}

TEST_F(MciCommandTest, IdentifiersAliasesAndClose) {
    auto openAs = [&](LPCSTR alias, MCIERROR* error = nullptr) {
        const std::string tone = Dos("tone.wav");
        MCI_OPEN_PARMS op{};
        op.lpstrDeviceType = "waveaudio";
        op.lpstrElementName = tone.c_str();
        op.lpstrAlias = alias;
        MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS,
                                      reinterpret_cast<DWORD_PTR>(&op));
        if (error) *error = err;
        return err ? 0 : op.wDeviceID;
    };
    EXPECT_EQ(openAs("player"), 1u);
    EXPECT_EQ(openAs("audition"), 2u);
    MCIERROR err = 0;
    EXPECT_EQ(openAs("PLAYER", &err), 0u);
    EXPECT_EQ(err, MCIERR_DUPLICATE_ALIAS);
    EXPECT_EQ(mciGetDeviceID("Player"), 1u);
    EXPECT_EQ(mciGetDeviceID("audition"), 2u);
    EXPECT_EQ(mciGetDeviceID("nobody"), 0u);
    EXPECT_EQ(mciGetDeviceID("all"), MCIDEVICEID(MCI_ALL_DEVICE_ID));

    EXPECT_EQ(Simple(1, MCI_CLOSE, MCI_NOTIFY), 0u);
    EXPECT_EQ(Simple(1, MCI_STOP), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(Simple(1, MCI_CLOSE), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(openAs("again"), 1u);  // the lowest free identifier
    EXPECT_EQ(mciGetDeviceID("player"), 0u);

    EXPECT_EQ(Play(MCI_ALL_DEVICE_ID, 0), MCIERR_CANNOT_USE_ALL);
    EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(mciGetDeviceID("again"), 0u);
    EXPECT_EQ(mciGetDeviceID("audition"), 0u);
    EXPECT_EQ(Simple(2, MCI_STOP), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(Simple(1, 0x0999), MCIERR_INVALID_DEVICE_ID);

    MCIDEVICEID id = OpenTone();
    EXPECT_EQ(Simple(id, 0x0999), MCIERR_UNRECOGNIZED_COMMAND);
    EXPECT_EQ(Simple(id, MCI_RECORD), MCIERR_UNSUPPORTED_FUNCTION);
    PumpMessages();
    ASSERT_EQ(Notifications().size(), 1u);  // the close asked to be told
    EXPECT_EQ(Notifications()[0].flag, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Notifications()[0].device, 1u);
}

TEST_F(MciCommandTest, TimeFormatsAndStatusItems) {
    MCIDEVICEID id = OpenTone();
    struct Format {
        DWORD format;
        DWORD length;
    };
    for (const Format& f : {Format{MCI_FORMAT_MILLISECONDS, 500}, {MCI_FORMAT_SAMPLES, 4000}, {MCI_FORMAT_BYTES, 8000}}) {
        ASSERT_EQ(SetTimeFormat(id, f.format), 0u);
        EXPECT_EQ(Status(id, MCI_STATUS_TIME_FORMAT), f.format);
        EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), f.length);
        ASSERT_EQ(Seek(id, MCI_TO | MCI_WAIT, f.length / 4), 0u);
        EXPECT_EQ(Status(id, MCI_STATUS_POSITION), f.length / 4);
    }
    EXPECT_EQ(SetTimeFormat(id, MCI_FORMAT_HMS), MCIERR_BAD_TIME_FORMAT);
    EXPECT_EQ(Status(id, MCI_STATUS_TIME_FORMAT), DWORD(MCI_FORMAT_BYTES));

    const std::pair<DWORD, DWORD> items[] = {
        {MCI_STATUS_MODE, MCI_MODE_STOP}, {MCI_STATUS_READY, TRUE}, {MCI_STATUS_NUMBER_OF_TRACKS, 1},
        {MCI_WAVE_STATUS_FORMATTAG, WAVE_FORMAT_PCM}, {MCI_WAVE_STATUS_CHANNELS, 1},
        {MCI_WAVE_STATUS_SAMPLESPERSEC, 8000}, {MCI_WAVE_STATUS_AVGBYTESPERSEC, 16000},
        {MCI_WAVE_STATUS_BLOCKALIGN, 2}, {MCI_WAVE_STATUS_BITSPERSAMPLE, 16}};
    for (const auto& [item, value] : items) EXPECT_EQ(Status(id, item), value) << item;

    MCIERROR err = 0;
    Status(id, 0x77, &err);
    EXPECT_EQ(err, MCIERR_UNSUPPORTED_FUNCTION);
    MCI_STATUS_PARMS sp{};
    sp.dwItem = MCI_STATUS_LENGTH;
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, 0, reinterpret_cast<DWORD_PTR>(&sp)), MCIERR_MISSING_PARAMETER);
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, 0), MCIERR_NULL_PARAMETER_BLOCK);
    EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_AUDIO, reinterpret_cast<DWORD_PTR>(&sp)), MCIERR_UNSUPPORTED_FUNCTION);
}

TEST_F(MciCommandTest, MillisecondsRoundTripAtUnevenRates) {
    MakeTone("odd.wav", 44100, 2, 0.4321);  // 19056 frames: 432.1 ms
    MCIDEVICEID id = 0;
    ASSERT_EQ(OpenWave(Dos("odd.wav"), id), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 432u);
    for (DWORD ms : {0u, 1u, 7u, 250u, 431u, 432u}) {
        ASSERT_EQ(Seek(id, MCI_TO, ms), 0u) << ms;
        EXPECT_EQ(Status(id, MCI_STATUS_POSITION), ms);
    }
    EXPECT_EQ(Seek(id, MCI_TO, 433), MCIERR_OUTOFRANGE);
    ASSERT_EQ(Seek(id, MCI_SEEK_TO_END), 0u);
    ASSERT_EQ(SetTimeFormat(id, MCI_FORMAT_SAMPLES), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 19056u);
}

TEST_F(MciCommandTest, PlayFromToPlaysExactlyThoseSamples) {
    auto sink = UseFakeSink(/*instant=*/true);
    MCIDEVICEID id = OpenTone();
    ASSERT_EQ(Play(id, MCI_FROM | MCI_TO | MCI_WAIT, 100, 300), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 300u);
    EXPECT_EQ(sink->rate, 8000u);
    EXPECT_EQ(sink->channels, 1u);
    EXPECT_EQ(sink->samples, ToneFrames(800, 2400));
    EXPECT_FALSE(sink->open);  // the output is let go once nothing plays

    // No flags: from the position to the end.
    sink->samples.clear();
    ASSERT_EQ(Seek(id, MCI_TO | MCI_WAIT, 400), 0u);
    ASSERT_EQ(Play(id, MCI_WAIT), 0u);
    EXPECT_EQ(sink->samples, ToneFrames(3200, 4000));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 500u);
    // At the end, a play with no flags has nothing to play and ends at once.
    ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
    ASSERT_TRUE(PumpUntil([] { return !Notifications().empty(); }));
    EXPECT_EQ(NotifyFlags(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
}

TEST_F(MciCommandTest, PositionIsWhatTheOutputHasPlayed) {
    auto sink = UseFakeSink();
    MCIDEVICEID id = OpenTone();
    ASSERT_EQ(Play(id, 0), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 0u);  // decoded ahead, nothing heard yet
    sink->Advance(800);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 100u);

    ASSERT_EQ(Simple(id, MCI_PAUSE), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PAUSE));
    sink->Advance(800);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 100u);
    ASSERT_EQ(Simple(id, MCI_RESUME), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    sink->Advance(400);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 150u);

    // Stop keeps the position where the sound stopped; the next play goes on from there.
    ASSERT_EQ(Simple(id, MCI_STOP, MCI_WAIT), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 150u);
    sink->samples.clear();
    ASSERT_EQ(Play(id, 0), 0u);
    ASSERT_GE(sink->samples.size(), 10u);
    EXPECT_EQ(std::vector<int16_t>(sink->samples.begin(), sink->samples.begin() + 10), ToneFrames(1200, 1210));

    // Seeking stops the sound.
    ASSERT_EQ(Seek(id, MCI_TO | MCI_WAIT, 50), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 50u);

    // Played to the end, the device stops by itself at the end.
    ASSERT_EQ(Play(id, 0), 0u);
    PlayToEnd(*sink, id);
    ASSERT_TRUE(WaitForMode(id, MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 500u);
}

TEST_F(MciCommandTest, NotificationsOfAPlay) {
    auto sink = UseFakeSink();
    MCIDEVICEID id = OpenTone();
    struct Case {
        const char* what;
        std::function<void()> then;      // what follows a "play notify"
        std::vector<WPARAM> expected;    // the notifications, in order
    };
    const std::vector<Case> cases{
        {"played to its end", [&] { PlayToEnd(*sink, id); }, {MCI_NOTIFY_SUCCESSFUL}},
        {"stopped", [&] { Simple(id, MCI_STOP); }, {MCI_NOTIFY_ABORTED}},
        {"stopped with notify", [&] { Simple(id, MCI_STOP, MCI_NOTIFY); }, {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}},
        {"seek", [&] { Seek(id, MCI_SEEK_TO_START); }, {MCI_NOTIFY_ABORTED}},
        {"another play with notify",
         [&] {
             Play(id, MCI_FROM | MCI_NOTIFY, 0);
             PlayToEnd(*sink, id);
         },
         {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}},
        {"a status with notify (the play then ends unreported)",
         [&] {
             MCI_STATUS_PARMS sp{Callback(), 0, MCI_STATUS_MODE, 0};
             mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&sp));
             PlayToEnd(*sink, id);
         },
         {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}},
        {"closed", [&] { Simple(id, MCI_CLOSE); }, {MCI_NOTIFY_ABORTED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!mciGetDeviceID(Dos("tone.wav").c_str())) id = OpenTone();
        ASSERT_EQ(Play(id, MCI_FROM | MCI_NOTIFY, 0), 0u);
        c.then();
        ASSERT_TRUE(PumpUntil([&] { return Notifications().size() >= c.expected.size() &&
                                           (Status(id, MCI_STATUS_MODE) != MCI_MODE_PLAY || !mciGetDeviceID(Dos("tone.wav").c_str())); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // nothing more may come
        PumpMessages();
        EXPECT_EQ(NotifyFlags(), c.expected);
        for (const Notification& n : Notifications()) EXPECT_EQ(n.device, id);
        Notifications().clear();
    }
}

TEST_F(MciCommandTest, RangeErrors) {
    UseFakeSink(true);
    MCIDEVICEID id = OpenTone();
    EXPECT_EQ(Play(id, MCI_FROM, 501), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play(id, MCI_TO, 0, 501), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play(id, MCI_FROM | MCI_TO, 300, 200), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Seek(id, MCI_TO, 501), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Seek(id, 0), MCIERR_MISSING_PARAMETER);
    EXPECT_EQ(Seek(id, MCI_SEEK_TO_START | MCI_SEEK_TO_END), MCIERR_FLAGS_NOT_COMPATIBLE);
    EXPECT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM, 0), MCIERR_NULL_PARAMETER_BLOCK);
    ASSERT_EQ(Seek(id, MCI_TO, 400), 0u);
    EXPECT_EQ(Play(id, MCI_TO, 0, 300), MCIERR_OUTOFRANGE);  // before the position
    EXPECT_EQ(Play(id, MCI_FROM | MCI_TO | MCI_WAIT, 500, 500), 0u);
    PumpMessages();
    EXPECT_TRUE(Notifications().empty());  // failed commands notify nobody
}

TEST_F(MciCommandTest, AnOutputThatCannotOpenFailsThePlay) {
    auto sink = UseFakeSink();
    sink->openError = MCIERR_WAVE_OUTPUTSINUSE;
    MCIDEVICEID id = OpenTone();
    EXPECT_EQ(Play(id, MCI_NOTIFY), MCIERR_WAVE_OUTPUTSINUSE);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    PumpMessages();
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(MciCommandTest, PlayWithWaitReturnsWhenTheSoundEnds) {
    auto sink = UseFakeSink();
    MCIDEVICEID id = OpenTone();
    std::thread listener([&] {  // plays the output on while the program's thread waits
        for (int i = 0; i < 2000 && sink->Played() < 4000; ++i) {
            sink->Advance(200);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(Play(id, MCI_WAIT | MCI_NOTIFY), 0u);
    listener.join();
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 500u);
    PumpMessages();
    EXPECT_EQ(NotifyFlags(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
}

TEST_F(MciCommandTest, DevicesPlayIndependently) {
    std::vector<std::shared_ptr<FakeSinkState>> sinks;  // one output each
    SetWaveSinkFactory([&sinks] {
        sinks.push_back(std::make_shared<FakeSinkState>());
        return std::make_unique<FakeSink>(sinks.back());
    });
    MCIDEVICEID a = OpenTone();
    MCIDEVICEID b = 0;
    ASSERT_EQ(OpenWave(Dos("tone.wav"), b), 0u);  // the same file twice, without an alias
    ASSERT_NE(a, b);
    ASSERT_EQ(Play(a, 0), 0u);
    ASSERT_EQ(Play(b, MCI_FROM, 250), 0u);
    ASSERT_EQ(sinks.size(), 2u);
    sinks[0]->Advance(800);
    sinks[1]->Advance(400);
    EXPECT_EQ(Status(a, MCI_STATUS_POSITION), 100u);
    EXPECT_EQ(Status(b, MCI_STATUS_POSITION), 300u);
    ASSERT_EQ(Simple(a, MCI_STOP), 0u);
    EXPECT_EQ(Status(a, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
    EXPECT_EQ(Status(b, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    PlayToEnd(*sinks[1], b);
    EXPECT_EQ(Status(b, MCI_STATUS_POSITION), 500u);
    EXPECT_EQ(Status(a, MCI_STATUS_POSITION), 100u);
}

}  // namespace
}  // namespace zq::mm::mci_test
