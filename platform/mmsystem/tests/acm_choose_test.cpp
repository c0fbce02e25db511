// The format chooser: a real modal dialog driven by keys injected while its loop is idle
// (the owner's WM_ENTERIDLE), its choice handed back in ACMFORMATCHOOSE; screenshots of it
// land in the test's temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "msacm.h"
#include "testsupport/temp_root.h"
#include "user/inject.h"

namespace {

using Step = std::function<void(HWND dialog)>;

std::deque<Step>& Steps() {
    static std::deque<Step> steps;
    return steps;
}

// The owner runs the next step each time the dialog's loop falls idle; with none left the
// dialog is destroyed (and the test fails) rather than waiting for ever.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        const HWND dialog = HWND(LOWORD(lParam));
        if (Steps().empty()) {
            ADD_FAILURE() << "the chooser is still waiting after the last step";
            DestroyWindow(dialog);
            return 0;
        }
        Step step = std::move(Steps().front());
        Steps().pop_front();
        step(dialog);
        if (IsWindow(dialog)) PostMessage(dialog, WM_NULL, 0, 0);  // idle again after the step
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string SelectedText(HWND dialog, int id) {
    const LRESULT index = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    char text[160] = {};
    if (index >= 0) SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

LRESULT Count(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0); }

std::string Caption(HWND dialog) {
    char text[80] = {};
    GetWindowText(dialog, text, sizeof text);
    return text;
}

void Type(std::initializer_list<UINT> keys) {
    for (UINT vk : keys) zq::user::InjectKeyPress(vk);
}

// The chooser's control IDs, as its template has them.
constexpr int kTags = 101, kFormats = 102;

class AcmChooseTest : public testing::Test {
protected:
    AcmChooseTest() { setenv("ZQ_AUDIO_BACKEND", "null", 1); }

    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "ZqAcmTestOwner";
        RegisterClass(&wc);
        owner_ = CreateWindow("ZqAcmTestOwner", "Wave Player", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 60, 40, 480,
                              300, HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(owner_);
        Steps().clear();
    }
    void TearDown() override {
        EXPECT_TRUE(Steps().empty()) << "steps left over: the dialog ended early";
        Steps().clear();
        DestroyWindow(owner_);
    }

    // The structure as the Wave Player fills it: 228, INITTOWFXSTRUCT, its 146-byte format.
    ACMFORMATCHOOSE Request(const WAVEFORMATEX& initial, DWORD fdwEnum) {
        std::memset(format_, 0, sizeof format_);
        std::memcpy(format_, &initial, sizeof initial);
        ACMFORMATCHOOSE c{};
        c.cbStruct = 228;
        c.fdwStyle = ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT;
        c.hwndOwner = owner_;
        c.pwfx = reinterpret_cast<WAVEFORMATEX*>(format_);
        c.cbwfx = sizeof format_;
        c.fdwEnum = fdwEnum;
        return c;
    }
    WAVEFORMATEX Chosen() const {
        WAVEFORMATEX w;
        std::memcpy(&w, format_, sizeof w);
        return w;
    }
    static std::string Shot(const char* name) { return testing::TempDir() + name; }

    zq::test::TempRoot root_;
    HWND owner_;
    unsigned char format_[146];
};

// The Wave Player asks with ACM_FORMATENUMF_INPUT: only what can be recorded is offered,
// which through the wave mapper is every tag.
TEST_F(AcmChooseTest, WavePlayerChoosesARecordingFormat) {
    const WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
    ACMFORMATCHOOSE c = Request(pcm, ACM_FORMATENUMF_INPUT);
    Steps().push_back([&](HWND dialog) {
        EXPECT_EQ(Caption(dialog), "Sound Selection");
        EXPECT_EQ(Count(dialog, kTags), 5);
        EXPECT_EQ(SelectedText(dialog, kTags), "PCM");
        EXPECT_EQ(SelectedText(dialog, kFormats), "11.025 kHz, 8 Bit, Mono");
        EXPECT_TRUE(ZqSaveWindowAsPng(dialog, Shot("acm_chooser_input.png").c_str()));
        Type({VK_TAB, VK_DOWN, VK_RETURN});  // to "Attributes:", the next format, OK
    });
    const HINSTANCE acm = LoadLibrary("MSACM.DLL");
    auto choose = reinterpret_cast<MMRESULT (*)(LPACMFORMATCHOOSE)>(GetProcAddress(acm, "ACMFORMATCHOOSE"));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose(&c), MMSYSERR_NOERROR);
    FreeLibrary(acm);
    const WAVEFORMATEX expected{WAVE_FORMAT_PCM, 2, 11025, 22050, 2, 8, 0};
    const WAVEFORMATEX got = Chosen();
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
    EXPECT_STREQ(c.szFormatTag, "PCM");
    EXPECT_STREQ(c.szFormat, "11.025 kHz, 8 Bit, Stereo");
}

TEST_F(AcmChooseTest, AnotherTagOffersItsOwnFormats) {
    const WAVEFORMATEX ima{WAVE_FORMAT_IMA_ADPCM, 1, 22050, 11100, 512, 4, 2};
    ACMFORMATCHOOSE c = Request(ima, 0);
    c.pszTitle = "Record Format";
    Steps().push_back([&](HWND dialog) {
        EXPECT_EQ(Caption(dialog), "Record Format");
        EXPECT_EQ(Count(dialog, kTags), 5);
        EXPECT_EQ(SelectedText(dialog, kTags), "IMA ADPCM");
        EXPECT_EQ(Count(dialog, kFormats), 8);
        EXPECT_EQ(SelectedText(dialog, kFormats), "22.050 kHz, 4 Bit, Mono");
        EXPECT_TRUE(ZqSaveWindowAsPng(dialog, Shot("acm_chooser_ima.png").c_str()));
        Type({VK_END});  // the last tag
    });
    Steps().push_back([&](HWND dialog) {
        EXPECT_EQ(SelectedText(dialog, kTags), "GSM 6.10");
        EXPECT_EQ(Count(dialog, kFormats), 1);
        EXPECT_EQ(SelectedText(dialog, kFormats), "8.000 kHz, Mono");
        Type({VK_RETURN});
    });
    EXPECT_EQ(acmFormatChoose(&c), MMSYSERR_NOERROR);
    const WAVEFORMATEX expected{WAVE_FORMAT_GSM610, 1, 8000, 1625, 65, 0, 2};
    const WAVEFORMATEX got = Chosen();
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
    EXPECT_EQ(format_[18] | format_[19] << 8, 320);  // samples per block
    EXPECT_STREQ(c.szFormatTag, "GSM 6.10");
    EXPECT_STREQ(c.szFormat, "8.000 kHz, Mono");
}

TEST_F(AcmChooseTest, CancelLeavesTheFormatAsItWas) {
    const WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
    ACMFORMATCHOOSE c = Request(pcm, 0);
    Steps().push_back([](HWND) { Type({VK_DOWN, VK_ESCAPE}); });
    EXPECT_EQ(acmFormatChoose(&c), static_cast<MMRESULT>(ACMERR_CANCELED));
    const WAVEFORMATEX got = Chosen();
    EXPECT_EQ(std::memcmp(&got, &pcm, sizeof got), 0);
    EXPECT_STREQ(c.szFormat, "");
}

TEST_F(AcmChooseTest, ABufferTooSmallForTheChoiceIsNotPossible) {
    const WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
    ACMFORMATCHOOSE c = Request(pcm, ACM_FORMATENUMF_WFORMATTAG);
    WAVEFORMATEX restriction{};
    restriction.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    c.pwfxEnum = &restriction;
    c.cbwfx = 18;  // an IMA ADPCM format needs 20
    Steps().push_back([](HWND) { Type({VK_RETURN}); });
    EXPECT_EQ(acmFormatChoose(&c), static_cast<MMRESULT>(ACMERR_NOTPOSSIBLE));
    EXPECT_EQ(Chosen().wFormatTag, WAVE_FORMAT_PCM);
}

// These are answered before any dialog is shown (a dialog would meet no steps and fail).
TEST_F(AcmChooseTest, RequestsThatShowNothing) {
    const WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
    WAVEFORMATEX unknown{};
    unknown.wFormatTag = 0x55;
    struct Case {
        const char* name;
        std::function<void(ACMFORMATCHOOSE&)> change;
        MMRESULT result;
    } cases[] = {
        {"old structure", [](ACMFORMATCHOOSE& c) { c.cbStruct = 100; }, MMSYSERR_INVALPARAM},
        {"no format buffer", [](ACMFORMATCHOOSE& c) { c.pwfx = nullptr; }, MMSYSERR_INVALPARAM},
        {"hook", [](ACMFORMATCHOOSE& c) { c.fdwStyle |= ACMFORMATCHOOSE_STYLEF_ENABLEHOOK; }, MMSYSERR_NOTSUPPORTED},
        {"unknown style", [](ACMFORMATCHOOSE& c) { c.fdwStyle |= 0x1000; }, MMSYSERR_INVALFLAG},
        {"restriction without format", [](ACMFORMATCHOOSE& c) { c.fdwEnum = ACM_FORMATENUMF_WFORMATTAG; },
         MMSYSERR_INVALPARAM},
        {"nothing fits",
         [&](ACMFORMATCHOOSE& c) {
             c.fdwEnum = ACM_FORMATENUMF_WFORMATTAG;
             c.pwfxEnum = &unknown;
         },
         ACMERR_NOTPOSSIBLE},
        {"owner gone", [](ACMFORMATCHOOSE& c) { c.hwndOwner = HWND(0x7777); }, MMSYSERR_INVALHANDLE},
    };
    for (const Case& k : cases) {
        ACMFORMATCHOOSE c = Request(pcm, 0);
        k.change(c);
        EXPECT_EQ(acmFormatChoose(&c), k.result) << k.name;
    }
    EXPECT_EQ(acmFormatChoose(nullptr), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

}  // namespace
