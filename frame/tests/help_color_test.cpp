// The help commands open the program's page in the viewer (F1's 603, 604's help on help),
// HELP_QUIT closes nothing; the colour dialog opens on the display colour and its choice
// becomes the colour, with the dim colour and the drawing objects made anew.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <commdlg.h>

#include "frame_fixture.h"

namespace zq::frame::test {
namespace {

std::function<void(HWND)>& WhileDialogOpen() {
    static std::function<void(HWND)> step;
    return step;
}

LRESULT CALLBACK DialogOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && WhileDialogOpen()) {
        auto step = std::move(WhileDialogOpen());
        WhileDialogOpen() = nullptr;
        step(HWND(LOWORD(lParam)));
        return 0;
    }
    return TestAppletProc(hwnd, message, wParam, lParam);
}

class HelpTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        pages_ = root_.dir() + "/pages";
        std::filesystem::create_directories(pages_);
        marker_ = root_.dir() + "/viewer.args";
        viewer_ = root_.dir() + "/viewer";
        std::ofstream(viewer_) << "#!/bin/sh\necho \"$@\" >> '" << marker_ << "'\n";
        chmod(viewer_.c_str(), 0755);
        setenv("ZQ_HELP_DIR", pages_.c_str(), 1);
        setenv("ZQ_HELP_VIEWER", viewer_.c_str(), 1);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        unsetenv("ZQ_HELP_DIR");
        unsetenv("ZQ_HELP_VIEWER");
        FrameTest::TearDown();
    }
    // The lines the viewer was started with, once `count` have come.
    std::vector<std::string> ViewerCalls(size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i) {
            lines.clear();
            std::ifstream in(marker_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    std::string pages_, marker_, viewer_, savedPath_;
};

TEST_F(HelpTest, TheHelpCommandsOpenThePagesAndQuitClosesNothing) {
    std::ofstream(pages_ + "/tstapp.html") << "<p>help</p>";
    std::ofstream(pages_ + "/helponhelp.html") << "<p>help on help</p>";
    const HWND main = Start(PlayerTable());
    SendMessage(main, WM_COMMAND, IDM_HELPINDEX, 0);
    SendMessage(main, WM_COMMAND, IDM_HELPONHELP, 0);
    // The two viewers run side by side: either may write first.
    std::vector<std::string> calls = ViewerCalls(2);
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{pages_ + "/helponhelp.html", pages_ + "/tstapp.html"}));
    EXPECT_TRUE(WinHelp(main, "TSTAPP.HLP", HELP_QUIT, 0));
    DestroyWindow(main);  // its shutdown asks HELP_QUIT too
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ViewerCalls(2).size(), 2u) << "nothing more was opened";
}

TEST_F(HelpTest, OnlyAPageThatIsThereIsOpened) {
    std::ofstream(pages_ + "/tstapp.html") << "<p>help</p>";
    struct Case {
        const char* file;
        BOOL opened;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\TSTAPP.HLP", TRUE},  // the directory is the help file's own business
        {"tstapp.hlp", TRUE},
        {"MISSING.HLP", FALSE},
        {"TST APP.HLP", FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(WinHelp(HWND(), c.file, HELP_INDEX, 0), c.opened) << c.file;
    EXPECT_FALSE(WinHelp(HWND(), nullptr, HELP_INDEX, 0));
    unsetenv("ZQ_HELP_VIEWER");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(WinHelp(HWND(), "TSTAPP.HLP", HELP_INDEX, 0)) << "no viewer to be had";
}

class ColorTest : public FrameTest {
protected:
    HWND StartWithOwnerProc() {
        AppletTable t = PlayerTable();
        t.className = "ZQ:FrameColorTest";
        t.windowProc = DialogOwnerProc;
        static bool changed;
        changed = false;
        AppletHooks hooks{};
        hooks.colorChanged = [] { changed = true; };
        changed_ = &changed;
        return Start(t, false, hooks);
    }
    static std::vector<int> Rgb(HWND dlg) {
        std::vector<int> out;
        for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
            out.push_back(static_cast<int>(GetDlgItemInt(dlg, id, nullptr, FALSE)));
        return out;
    }
    bool* changed_ = nullptr;
};

TEST_F(ColorTest, TheChosenColourBecomesTheDisplayColour) {
    const HWND main = StartWithOwnerProc();
    const HBRUSH oldBrush = g_frame.litBrush;
    std::vector<int> chosen;
    WhileDialogOpen() = [&](HWND dlg) {
        EXPECT_EQ(Rgb(dlg), (std::vector<int>{0, 255, 255})) << "it opens on the display colour";
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, COLOR_RAINBOW))) << "fully open";
        ZqSaveWindowAsPng(dlg, "frame_color_dialog.png");
        // Another basic colour with the arrow keys, then OK.
        user::InjectKeyPress(VK_RIGHT);
        user::InjectKeyPress(VK_DOWN);
        WhileDialogOpen() = [&](HWND again) {
            chosen = Rgb(again);
            user::InjectKeyPress(VK_RETURN);
        };
    };
    ValidateRect(main, nullptr);
    SendMessage(main, WM_COMMAND, IDM_COLOR, 0);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_NE(chosen, (std::vector<int>{0, 255, 255}));
    EXPECT_EQ(g_frame.displayColor, RGB(chosen[0], chosen[1], chosen[2]));
    EXPECT_EQ(g_frame.dimColor, RGB((chosen[0] + 1) / 4, (chosen[1] + 1) / 4, (chosen[2] + 1) / 4));
    EXPECT_TRUE(*changed_);
    LOGBRUSH lb{};
    GetObject(g_frame.litBrush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, g_frame.displayColor) << "the brushes were made anew";
    (void)oldBrush;
    RECT update;
    EXPECT_TRUE(GetUpdateRect(main, &update, FALSE)) << "the window is painted anew";
    // Written only with the other settings at the end.
    EXPECT_EQ(Setting("DisplayColor"), "(none)");
}

TEST_F(ColorTest, CancelChangesNothing) {
    const HWND main = StartWithOwnerProc();
    WhileDialogOpen() = [](HWND) {
        user::InjectKeyPress(VK_RIGHT);
        WhileDialogOpen() = [](HWND) { user::InjectKeyPress(VK_ESCAPE); };
    };
    SendMessage(main, WM_COMMAND, IDM_COLOR, 0);
    EXPECT_EQ(g_frame.displayColor, RGB(0, 255, 255));
    EXPECT_FALSE(*changed_);
}

}  // namespace
}  // namespace zq::frame::test
