// Window DCs and backing surfaces: where a window's DC draws, own and parent DCs, ReleaseDC,
// surfaces following their window's size, drawing reported to the backend, PNG output.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "gdi/tests/png_reader.h"
#include "test_support.h"
#include "user/backend.h"
#include "user/internal.h"

namespace zq::user::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class WindowDCs : public WindowsTest {
protected:
    HWND PaintedTop(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE,
                    const char* className = RecordingClass()) {
        HWND h = windows->Top(x, y, width, height, style, className);
        PumpMessages();
        return h;
    }
};

TEST_F(WindowDCs, ScreenDCsAndWhatIsNotOurs) {
    for (HWND screen : {HWND(), GetDesktopWindow()}) {
        HDC dc = GetDC(screen);
        ASSERT_TRUE(dc);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(ReleaseDC(screen, dc), 1);
        EXPECT_EQ(ReleaseDC(screen, dc), 0);  // released already
        HDC whole = GetWindowDC(screen);
        ASSERT_TRUE(whole);
        EXPECT_EQ(ReleaseDC(screen, whole), 1);
    }
    const HWND bad(0x7777);
    EXPECT_FALSE(GetDC(bad));
    EXPECT_FALSE(GetWindowDC(bad));

    HDC memory = CreateCompatibleDC(HDC());
    EXPECT_EQ(ReleaseDC(HWND(), memory), 0);
    EXPECT_NE(GetTextColor(memory), CLR_INVALID);  // still the program's to delete
    DeleteDC(memory);
    EXPECT_EQ(ReleaseDC(HWND(), HDC(0x7777)), 0);
}

TEST_F(WindowDCs, EachDCDrawsAtItsWindowsPlace) {
    const int border = GetSystemMetrics(SM_CXBORDER);
    HWND top = PaintedTop(100, 100, 120, 90, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND child = windows->Child(top, 20, 30, 40, 25);
    PumpMessages();
    struct Case {
        const char* name;
        HWND hwnd;
        bool whole;
        POINT surface;  // where the DC's (0, 0) lies on the top-level window's surface
        SIZE size;
    };
    const Case cases[] = {
        {"window DC of the top-level window", top, true, {0, 0}, {120, 90}},
        {"client DC of the top-level window", top, false, {border, border}, {120 - 2 * border, 90 - 2 * border}},
        {"client DC of the child", child, false, {border + 20, border + 30}, {40, 25}},
    };
    COLORREF colour = kRed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = c.whole ? GetWindowDC(c.hwnd) : GetDC(c.hwnd);
        ASSERT_TRUE(dc);
        RECT clip, want{0, 0, c.size.cx, c.size.cy};
        EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
        EXPECT_TRUE(EqualRect(&clip, &want));
        const COLORREF before = WindowPixel(top, c.surface.x + c.size.cx, c.surface.y + c.size.cy - 1);
        SetPixel(dc, 0, 0, colour);
        SetPixel(dc, c.size.cx - 1, c.size.cy - 1, colour);
        SetPixel(dc, c.size.cx, c.size.cy - 1, colour);  // outside: lands nowhere
        EXPECT_EQ(WindowPixel(top, c.surface.x, c.surface.y), colour);
        EXPECT_EQ(WindowPixel(top, c.surface.x + c.size.cx - 1, c.surface.y + c.size.cy - 1), colour);
        EXPECT_EQ(WindowPixel(top, c.surface.x + c.size.cx, c.surface.y + c.size.cy - 1), before);
        EXPECT_EQ(ReleaseDC(c.hwnd, dc), 1);
        colour = colour == kRed ? kBlue : kRed;
    }
}

TEST_F(WindowDCs, OwnDCKeepsItsAttributesAndLivesWithItsWindow) {
    const char* ownClass = RecordingClass("ZQ:OwnDC", CS_OWNDC);
    HWND h = PaintedTop(0, 0, 60, 40, WS_POPUP | WS_VISIBLE, ownClass);
    HDC dc = GetDC(h);
    ASSERT_TRUE(dc);
    SetTextColor(dc, kGreen);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(ReleaseDC(h, dc), 1);
    EXPECT_EQ(GetDC(h), dc);
    EXPECT_EQ(GetTextColor(dc), kGreen);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    // Painting uses it too, clipped to the update region only while painting.
    RECT part{0, 0, 10, 10}, clip, all{0, 0, 60, 40};
    InvalidateRect(h, &part, FALSE);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(h, &ps), dc);
    GetClipBox(dc, &clip);
    EXPECT_TRUE(EqualRect(&clip, &part));
    EndPaint(h, &ps);
    GetClipBox(dc, &clip);
    EXPECT_TRUE(EqualRect(&clip, &all));
    EXPECT_EQ(GetTextColor(dc), kGreen);

    // Kept across a resize: it follows the window to its new surface.
    MoveWindow(h, 0, 0, 90, 50, FALSE);
    SetPixel(dc, 80, 45, kRed);
    EXPECT_EQ(ClientPixel(h, 80, 45), kRed);

    DestroyWindow(h);
    EXPECT_EQ(GetTextColor(dc), CLR_INVALID);  // gone with the window
}

TEST_F(WindowDCs, CommonDCsStartAfresh) {
    HWND h = PaintedTop(0, 0, 60, 40);
    HDC first = GetDC(h);
    SetTextColor(first, kGreen);
    EXPECT_EQ(ReleaseDC(h, first), 1);
    HDC second = GetDC(h);
    EXPECT_EQ(GetTextColor(second), RGB(0, 0, 0));
    EXPECT_EQ(ReleaseDC(h, second), 1);
}

TEST_F(WindowDCs, ParentDCDrawsAnywhereInTheParentsClientArea) {
    const char* parentDCClass = RecordingClass("ZQ:ParentDC", CS_PARENTDC);
    // The parent clips its children; a parent DC leaves that aside, or the child could not
    // draw on itself.
    HWND parent = PaintedTop(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN);
    HWND child = windows->Child(parent, 30, 30, 20, 20, WS_CHILD | WS_VISIBLE, parentDCClass);
    PumpMessages();
    const COLORREF frame = ClientPixel(parent, -1, 0);
    HDC dc = GetDC(child);
    for (POINT p : {POINT{5, 5}, POINT{-25, -25}, POINT{60, 60}, POINT{-31, -30}}) SetPixel(dc, p.x, p.y, kRed);
    ReleaseDC(child, dc);
    EXPECT_EQ(ClientPixel(child, 5, 5), kRed);
    EXPECT_EQ(ClientPixel(parent, 5, 5), kRed);
    EXPECT_EQ(ClientPixel(parent, 90, 90), kRed);
    EXPECT_EQ(ClientPixel(parent, -1, 0), frame);  // the parent's frame is not its client area

    // Painting stays within the child's own update region.
    SetPaintColour(child, kBlue);
    CurrentHandler() = PaintWithColours;
    InvalidateRect(child, nullptr, FALSE);
    PumpMessages();
    EXPECT_EQ(ClientPixel(child, 5, 5), kBlue);
    EXPECT_EQ(ClientPixel(parent, 5, 5), kRed);
    CurrentHandler() = nullptr;
    PaintColours().clear();
}

TEST_F(WindowDCs, DCFromBeforeAResizeDrawsHarmlessly) {
    HWND h = PaintedTop(0, 0, 60, 40);
    HDC old = GetDC(h);
    MoveWindow(h, 0, 0, 30, 20, FALSE);
    // The old surface is still held by the DC; nothing shows it and nothing breaks.
    RECT r{0, 0, 60, 40};
    HBRUSH brush = CreateSolidBrush(kRed);
    FillRect(old, &r, brush);
    DeleteObject(brush);
    EXPECT_NE(ClientPixel(h, 5, 5), kRed);
    EXPECT_EQ(ReleaseDC(h, old), 1);
}

class RecordingBackend : public DisplayBackend {
public:
    struct Drawn {
        Window* top;
        RECT rect;
    };
    std::vector<Drawn> drawn;
    void SurfaceDrawn(Window* top, const RECT& r) override { drawn.push_back({top, r}); }
};

TEST_F(WindowDCs, DrawingIsReportedInSurfaceCoordinates) {
    HWND top = PaintedTop(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND child = windows->Child(top, 20, 30, 40, 40);
    PumpMessages();
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend* backend = owned.get();
    SetBackend(std::move(owned));

    HDC dc = GetDC(child);
    RECT r{2, 3, 12, 8};
    HBRUSH brush = CreateSolidBrush(kRed);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(child, dc);
    const int b = GetSystemMetrics(SM_CXBORDER);
    ASSERT_EQ(backend->drawn.size(), 1u);
    EXPECT_EQ(backend->drawn[0].top, FindWin(top));
    RECT want{b + 22, b + 33, b + 32, b + 38};
    EXPECT_TRUE(EqualRect(&backend->drawn[0].rect, &want));

    // A DC that outlived its top-level window draws without telling anyone.
    HDC stale = GetDC(child);
    DestroyWindow(top);
    backend->drawn.clear();
    SetPixel(stale, 1, 1, kRed);
    EXPECT_TRUE(backend->drawn.empty());
    ReleaseDC(HWND(), stale);
    SetBackend(std::make_unique<DisplayBackend>());
}

// ---- backing surfaces

TEST_F(WindowDCs, SurfaceFollowsTheWindowSizeKeepingItsPixels) {
    static HBRUSH green = CreateSolidBrush(kGreen);
    HWND h = PaintedTop(0, 0, 60, 40, WS_POPUP | WS_VISIBLE, RecordingClass("ZQ:GreenSurface", 0, green));
    Window* w = FindWin(h);
    ASSERT_TRUE(w->surface);
    EXPECT_EQ(w->surface->width, 60);
    EXPECT_EQ(w->surface->height, 40);
    FillClient(h, kRed);

    struct Case {
        int width, height;
        int surfaceWidth, surfaceHeight;
    };
    for (Case c : {Case{100, 50, 100, 50}, Case{30, 20, 30, 20}, Case{0, 0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        w->windowRect = w->clientRect = {0, 0, c.width, c.height};
        EnsureSurface(w);
        ASSERT_TRUE(w->surface);
        EXPECT_EQ(w->surface->width, c.surfaceWidth);
        EXPECT_EQ(w->surface->height, c.surfaceHeight);
        EXPECT_EQ(WindowPixel(h, 0, 0), kRed);
        if (c.width == 100) {
            EXPECT_EQ(WindowPixel(h, 59, 39), kRed);
            EXPECT_EQ(WindowPixel(h, 60, 10), kGreen);
            EXPECT_EQ(WindowPixel(h, 10, 45), kGreen);
        }
    }
    // Child windows have none.
    HWND child = windows->Child(h, 0, 0, 10, 10);
    EXPECT_FALSE(FindWin(child)->surface);
}

// ---- PNG

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zq-paint-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

TEST_F(WindowDCs, SavedWindowPictureMatchesTheSurface) {
    HWND top = PaintedTop(0, 0, 80, 60, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND child = windows->Child(top, 10, 15, 30, 20);
    PumpMessages();
    FillClient(top, kBlue);
    FillClient(child, kGreen);
    HDC dc = GetDC(child);
    for (int i = 0; i < 20; ++i) SetPixel(dc, i, i, kRed);
    ReleaseDC(child, dc);

    TempDir dir;
    ASSERT_TRUE(ZqSaveWindowAsPng(top, dir.File("top.png").c_str()));
    ASSERT_TRUE(ZqSaveWindowAsPng(child, dir.File("child.png").c_str()));
    const gdi::Surface& s = *FindWin(top)->surface;
    POINT at = WindowOriginInSurface(FindWin(child));
    struct Case {
        const char* file;
        int width, height;
        POINT origin;
    };
    for (Case c : {Case{"top.png", 80, 60, {0, 0}}, Case{"child.png", 30, 20, at}}) {
        SCOPED_TRACE(c.file);
        zq::test::PngPicture picture = zq::test::ReadPng(dir.File(c.file));
        ASSERT_TRUE(picture.ok);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(picture.At(x, y), s.At(c.origin.x + x, c.origin.y + y)) << x << "," << y;
    }
    EXPECT_FALSE(ZqSaveWindowAsPng(HWND(0x7777), dir.File("none.png").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
    EXPECT_FALSE(ZqSaveWindowAsPng(top, dir.File("no-such-dir/top.png").c_str()));
}

TEST_F(WindowDCs, SavedPictureOfSeveralWindowsLaysThemOverEachOtherBottomFirst) {
    // A window at (10,10) 40x30 and another over its right edge at (40,20) 30x30: the
    // picture spans both, the upper window wins where they overlap, the rest is black.
    HWND below = PaintedTop(10, 10, 40, 30);
    HWND above = PaintedTop(40, 20, 30, 30);
    FillClient(below, kBlue);
    FillClient(above, kGreen);
    TempDir dir;
    const HWND both[] = {below, above};
    ASSERT_TRUE(ZqSaveWindowsAsPng(both, 2, dir.File("both.png").c_str()));
    zq::test::PngPicture picture = zq::test::ReadPng(dir.File("both.png"));
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.width, 60);
    ASSERT_EQ(picture.height, 40);
    const uint32_t blue = gdi::PixelFromColor(kBlue), green = gdi::PixelFromColor(kGreen);
    EXPECT_EQ(picture.At(5, 5), blue);
    EXPECT_EQ(picture.At(35, 15), green);  // the overlap
    EXPECT_EQ(picture.At(55, 35), green);
    EXPECT_EQ(picture.At(5, 35), gdi::kBlack);  // under neither
    const HWND withBad[] = {below, HWND(0x7777)};
    EXPECT_FALSE(ZqSaveWindowsAsPng(withBad, 2, dir.File("bad.png").c_str()));
    EXPECT_FALSE(ZqSaveWindowsAsPng(both, 0, dir.File("none.png").c_str()));
}

}  // namespace
}  // namespace zq::user::test
