// Pixels on the screen: what a window paints reaches its X window, the menu bar (drawn by
// the platform) is part of what the X window shows, and exposed parts come back from the
// backing surface without a repaint.
#include "gdi/surface.h"
#include "x11/tests/display_fixture.h"

namespace zq::x11::test {
namespace {

class PaintTest : public DisplayTest {};

constexpr unsigned long kBlue = 0x0000FF, kGreen = 0x00FF00;

TEST_F(PaintTest, PaintedClientAreaReachesTheXWindow) {
    paintColour = RGB(0, 0, 255);
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    // The client area begins where the X window does: frame and caption are the window
    // manager's.
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 0, 0) == kBlue; }));
    EXPECT_EQ(PixelAt(xid, 291, 172), kBlue);

    // A later paint of part of the window reaches the screen too.
    paintColour = RGB(0, 255, 0);
    RECT part{10, 10, 50, 30};
    InvalidateRect(h, &part, FALSE);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 20, 20) == kGreen; }));
    EXPECT_EQ(PixelAt(xid, 100, 100), kBlue);
}

TEST_F(PaintTest, WithoutSharedMemoryThePixelsGoOverTheConnection) {
    // As on a remote display, where MIT-SHM cannot be used.
    setenv("ZQ_NO_MITSHM", "1", 1);
    paintColour = RGB(0, 255, 0);
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 291, 172) == kGreen; }));
    paintColour = RGB(0, 0, 255);
    RECT part{10, 10, 50, 30};
    InvalidateRect(h, &part, FALSE);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 20, 20) == kBlue; }));
    EXPECT_EQ(PixelAt(xid, 100, 100), kGreen);
    unsetenv("ZQ_NO_MITSHM");
}

TEST_F(PaintTest, MenuBarIsShownAboveTheClientArea) {
    paintColour = RGB(0, 0, 255);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&File");
    HWND h = CreateWindow(ClassName(), "Menu", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, HWND(), bar, HINSTANCE(),
                          nullptr);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(xid, 0, GetSystemMetrics(SM_CYMENU) + 1) == kBlue; }));
    // The bar's face is the menu colour, not the client's.
    EXPECT_EQ(PixelAt(xid, 200, 4), static_cast<unsigned long>(zq::gdi::PixelFromColor(GetSysColor(COLOR_MENU))));
    DestroyWindow(h);
}

TEST_F(PaintTest, ExposedPartsComeFromTheSurfaceWithoutRepaint) {
    paintColour = RGB(0, 0, 255);
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(xid, 50, 50) == kBlue; }));

    // Another client's window covers part of ours and goes away again.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xFF0000;
    const POINT at = RootPosition(xid);
    ::Window cover = XCreateWindow(other, DefaultRootWindow(other), at.x + 20, at.y + 20, 100, 80, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(other, cover);
    XSync(other, False);
    Pump(100);
    const size_t paints = Count(WM_PAINT, h);
    XDestroyWindow(other, cover);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 50, 50) == kBlue; }));
    EXPECT_EQ(Count(WM_PAINT, h), paints);
}

TEST_F(PaintTest, ChildControlsAreDrawnIntoTheTopLevelWindow) {
    paintColour = RGB(0, 0, 255);
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100, 300, 200);
    HWND child = CreateWindow(ClassName(), "", WS_CHILD | WS_VISIBLE, 40, 30, 60, 40, h, HMENU(5), HINSTANCE(), nullptr);
    ShowAndWait(h);
    EXPECT_EQ(XWindowOf(child), 0u);
    const ::Window xid = XWindowOf(h);
    paintColour = RGB(0, 255, 0);
    InvalidateRect(child, nullptr, TRUE);
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(xid, 50, 40) == kGreen; }));
    EXPECT_EQ(PixelAt(xid, 20, 20), kBlue);
}

}  // namespace
}  // namespace zq::x11::test
