// WidgSavePosition and WidgRestorePosition: a position comes back as it was saved, kept on
// the screen, and the window is shown with the command given.
#include "testsupport/temp_root.h"
#include "widg_fixture.h"

namespace zq::widg::test {
namespace {

class PositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ZQ:WidgPositionTest";
        RegisterClass(&wc);
        // Hidden at first, as the rack is until it restores its position.
        window_ = CreateWindow("ZQ:WidgPositionTest", "Rack", WS_CAPTION | WS_SYSMENU, 30, 40, 300, 200, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    }
    void TearDown() override { DestroyWindow(window_); }

    RECT Rect() const {
        RECT r;
        GetWindowRect(window_, &r);
        return r;
    }
    void Store(const char* text) { WritePrivateProfileString("Rack", "Position", text, "TEST.INI"); }
    std::string Stored() const {
        char text[64] = "";
        GetPrivateProfileString("Rack", "Position", "", text, sizeof text, "TEST.INI");
        return text;
    }

    zq::test::TempRoot root_;
    HWND window_;
};

TEST_F(PositionTest, ASavedPositionComesBack) {
    SetWindowPos(window_, HWND(), 123, -7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(WidgSavePosition(window_, "Rack", "Position", "TEST.INI"));
    EXPECT_EQ(Stored(), "123,-7");
    SetWindowPos(window_, HWND(), 500, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Store("123,70");
    EXPECT_TRUE(WidgRestorePosition(window_, "Rack", "Position", "TEST.INI", SW_SHOWNORMAL));
    EXPECT_EQ(Rect().left, 123);
    EXPECT_EQ(Rect().top, 70);
    EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(PositionTest, RestoringKeepsTheWindowOnTheScreen) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* stored;
        int left, top;
    };
    const Case cases[] = {
        {"-50,20", 0, 20},
        {"5000,20", screenWidth - 300, 20},
        {"10,-300", 10, 0},
        {"10,9999", 10, screenHeight - 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(c.stored);
        WidgRestorePosition(window_, "Rack", "Position", "TEST.INI", SW_SHOWNORMAL);
        EXPECT_EQ(Rect().left, c.left);
        EXPECT_EQ(Rect().top, c.top);
    }
}

TEST_F(PositionTest, WithoutAStoredPositionTheWindowIsOnlyShown) {
    for (const char* stored : {"", "12", "a,b", "1,2,3", "99999999999,1"}) {
        SCOPED_TRACE(stored);
        ShowWindow(window_, SW_HIDE);
        SetWindowPos(window_, HWND(), 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Store(stored);
        EXPECT_FALSE(WidgRestorePosition(window_, "Rack", "Position", "TEST.INI", SW_SHOW));
        EXPECT_EQ(Rect().left, 30);
        EXPECT_EQ(Rect().top, 40);
        EXPECT_TRUE(IsWindowVisible(window_));
    }
    // The show command is the caller's: a hidden start stays hidden.
    ShowWindow(window_, SW_HIDE);
    WidgRestorePosition(window_, "Rack", "Position", "TEST.INI", SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(window_));
}

TEST_F(PositionTest, WindowResizedKeepsItOnTheScreen) {
    SetWindowPos(window_, HWND(), -40, -40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WidgWindowResized(window_);
    EXPECT_EQ(Rect().left, 0);
    EXPECT_EQ(Rect().top, 0);
}

}  // namespace
}  // namespace zq::widg::test
