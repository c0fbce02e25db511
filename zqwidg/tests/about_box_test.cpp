// WidgAboutBox: the calling program's title, version and copyright (its version resource,
// compiled into this test program) and its icon, in a modal box that OK closes.
#include <functional>

#include "kernel/module.h"
#include "widg_fixture.h"
#include "zqwidg/about_box.h"

namespace zq::widg::test {
namespace {

std::function<void(HWND)>& WhileOpen() {
    static std::function<void(HWND)> step;
    return step;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && WhileOpen()) {
        auto step = std::move(WhileOpen());
        WhileOpen() = nullptr;
        step(HWND(LOWORD(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string Text(HWND dialog, int id) {
    char text[128] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "ZQ:WidgAboutOwner";
        RegisterClass(&wc);
        owner_ = CreateWindow("ZQ:WidgAboutOwner", "Wave Player", WS_CAPTION | WS_VISIBLE, 50, 50, 300, 200, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
    }
    void TearDown() override {
        WhileOpen() = nullptr;
        DestroyWindow(owner_);
    }
    HWND owner_;
};

TEST_F(AboutBoxTest, TheContentComesFromTheWindowAndTheVersionResource) {
    const AboutContent c = ReadAboutContent(owner_, kernel::ProgramInstance());
    EXPECT_EQ(c.title, "Wave Player");
    EXPECT_EQ(c.version, "Version 2.50");
    EXPECT_EQ(c.copyright, "Copyright of the tests");
    EXPECT_TRUE(c.icon);
    // Without a title the program's name stands in.
    SetWindowText(owner_, "");
    EXPECT_EQ(ReadAboutContent(owner_, kernel::ProgramInstance()).title, "Widget Tests");
}

TEST_F(AboutBoxTest, TheBoxShowsItAndOkClosesIt) {
    bool seen = false;
    WhileOpen() = [&](HWND box) {
        seen = true;
        char caption[64] = "";
        GetWindowText(box, caption, sizeof caption);
        EXPECT_STREQ(caption, "About Wave Player");
        EXPECT_EQ(Text(box, kAboutTitle), "Wave Player");
        EXPECT_EQ(Text(box, kAboutVersion), "Version 2.50");
        EXPECT_EQ(Text(box, kAboutCopyright), "Copyright of the tests");
        EXPECT_EQ(Text(box, kAboutLibrary), "Tunestack controls 1.04");
        EXPECT_TRUE(SendDlgItemMessage(box, kAboutIcon, STM_GETICON, 0, 0));
        ZqSaveWindowAsPng(box, "zqwidg_about_box.png");
        SendMessage(box, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(WidgAboutBox(owner_, kernel::ProgramInstance(), 0, 0, 0), IDOK);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace zq::widg::test
