// The mouse on a scroll bar: a modal loop that holds the capture until the button comes
// up, repeating arrow and page scrolls and following a dragged thumb.
//
// The loop reads the queue itself, as Windows does while a bar is held: mouse messages
// are taken by their screen point whichever window they were routed to (a release queued
// before the press was seen went to the window under the mouse), the repeat timer's
// messages are its own, and everything else is dispatched. A press repeats after 400 ms
// and then every 50 ms while the mouse stays on the part pressed; a page press stops once
// the thumb has come under the mouse. The owner sets the position itself in answer to
// each scroll code; only a dragged thumb is drawn where the mouse has it.
#include <algorithm>

#include "user/internal.h"
#include "user/scrollbar_internal.h"

namespace zq::user {
namespace scroll {
namespace {

constexpr UINT kRepeatTimer = 0xFFF0;
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 50;

int CodeFor(Part part) {
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

class Tracker {
public:
    Tracker(Window* w, int bar) : w_(w), hwnd_(HandleOf(w)), bar_(bar) {}

    void Run(POINT screen) {
        const Layout l = Current();
        const POINT p = ToBarCoordinates(w_, bar_, screen);
        const Part part = PartAt(l, p);
        if (part == Part::None || !PartEnabled(l, *StateOf(w_, bar_), part)) return;
        Tracking& t = CurrentTracking();
        t = {hwnd_, bar_, part, true, -1};
        if (part == Part::Thumb) {
            grab_ = Along(l, p) - l.thumb;
            t.thumbEdge = l.thumb;
            position_ = StateOf(w_, bar_)->position;
        }
        SetCapture(hwnd_);
        RedrawBar(w_, bar_);
        if (part != Part::Thumb) {
            // The delay runs from the press, however long the owner takes to answer it.
            SetTimer(hwnd_, kRepeatTimer, kFirstDelay, nullptr);
            Notify(w_, bar_, CodeFor(part), 0);
        }
        Loop(screen);
        Finish(part);
    }

private:
    bool Alive() const { return FindWin(hwnd_) == w_ && StateOf(w_, bar_) && IsShown(w_, bar_); }

    Layout Current(int dragged = -1) const {
        const bool enabled = bar_ != SB_CTL || !(w_->style & WS_DISABLED);
        return LayOut(BarRect(w_, bar_), IsVertical(w_, bar_), *StateOf(w_, bar_), enabled, dragged);
    }

    static int Along(const Layout& l, POINT p) { return l.vertical ? p.y - l.bar.top : p.x - l.bar.left; }

    void Loop(POINT mouse) {
        MSG msg;
        while (Alive() && GetCapture() == hwnd_) {
            if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
                WaitMessage();
                continue;
            }
            switch (msg.message) {
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP: return;
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                mouse = msg.pt;
                Moved(mouse);
                break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_NCLBUTTONDOWN:
            case WM_NCLBUTTONDBLCLK: break;  // the button is already down
            case WM_TIMER:
                if (msg.hwnd == hwnd_ && msg.wParam == kRepeatTimer && !msg.lParam) {
                    Repeat(mouse);
                    break;
                }
                [[fallthrough]];
            default:
                TranslateMessage(&msg);
                DispatchMessage(&msg);
                break;
            }
        }
    }

    // The part under the mouse, in the bar as it is now (the owner may have moved the thumb).
    Part Under(POINT screen) const { return PartAt(Current(), ToBarCoordinates(w_, bar_, screen)); }

    void Moved(POINT screen) {
        Tracking& t = CurrentTracking();
        if (t.part != Part::Thumb) {
            const bool over = Under(screen) == t.part;
            if (over != t.pressed) {
                t.pressed = over;
                RedrawBar(w_, bar_);
            }
            return;
        }
        const Layout l = Current();
        const int edge = std::clamp(Along(l, ToBarCoordinates(w_, bar_, screen)) - grab_, l.trackStart,
                                    l.trackStart + l.travel);
        if (edge != t.thumbEdge) {
            t.thumbEdge = edge;
            RedrawBar(w_, bar_);
        }
        const int position = PositionForThumb(l, *StateOf(w_, bar_), edge);
        if (position == position_) return;
        position_ = position;
        Notify(w_, bar_, SB_THUMBTRACK, position);
    }

    void Repeat(POINT screen) {
        if (!repeating_) {
            repeating_ = true;
            SetTimer(hwnd_, kRepeatTimer, kRepeatDelay, nullptr);
        }
        Tracking& t = CurrentTracking();
        const bool over = Under(screen) == t.part;
        if (over != t.pressed) {
            t.pressed = over;
            RedrawBar(w_, bar_);
        }
        if (over) Notify(w_, bar_, CodeFor(t.part), 0);
    }

    void Finish(Part part) {
        CurrentTracking() = {};
        if (FindWin(hwnd_) != w_) return;
        KillTimer(hwnd_, kRepeatTimer);
        if (GetCapture() == hwnd_) ReleaseCapture();
        RedrawBar(w_, bar_);
        if (part == Part::Thumb) {
            Notify(w_, bar_, SB_THUMBPOSITION, position_);
            if (FindWin(hwnd_) != w_) return;
        }
        Notify(w_, bar_, SB_ENDSCROLL, 0);
    }

    Window* w_;
    HWND hwnd_;
    int bar_;
    int grab_ = 0;        // where on the thumb the mouse took hold of it
    int position_ = 0;    // the position the dragged thumb last reported
    bool repeating_ = false;
};

}  // namespace
}  // namespace scroll

void TrackScrollBar(Window* w, int bar, POINT screen) {
    using namespace scroll;
    // One bar at a time: a press that comes while another is held is ignored.
    if (!w || CurrentTracking().hwnd || !StateOf(w, bar) || !IsShown(w, bar)) return;
    Tracker(w, bar).Run(screen);
}

}  // namespace zq::user
