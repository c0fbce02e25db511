// Scrolling a list box: the top index (never so far that the last page is not full), an
// item brought into view, the sideways offset that LB_SETHORIZONTALEXTENT allows, the
// scroll bars that follow them, and what the bars report.
#include <algorithm>

#include "user/internal.h"
#include "user/listbox_internal.h"

namespace zq::user::listbox {
namespace {

// One bar to a range of 0 .. `maximum` at `position`: hidden while there is nothing to
// scroll, unless LBS_DISABLENOSCROLL keeps it shown with both arrows disabled.
void SetBar(ListBox& lb, int bar, int maximum, int position) {
    const bool keep = (lb.Style() & LBS_DISABLENOSCROLL) != 0;
    if (maximum > 0) {
        if (keep) EnableScrollBar(lb.hwnd, bar, ESB_ENABLE_BOTH);
        SetScrollRange(lb.hwnd, bar, 0, maximum, lb.redraw);
        SetScrollPos(lb.hwnd, bar, position, lb.redraw);
    } else if (keep) {
        if (Window* w = FindWin(lb.hwnd)) w->scrollBars[bar] = {0, 0, 0, w->scrollBars[bar].disabledArrows};
        ShowScrollBar(lb.hwnd, bar, TRUE);
        EnableScrollBar(lb.hwnd, bar, ESB_DISABLE_BOTH);
    } else {
        SetScrollRange(lb.hwnd, bar, 0, 0, lb.redraw);
    }
}

}  // namespace

void ListBox::SetTop(int index) {
    index = std::clamp(index, 0, MaxTop());
    if (index == top) return;
    top = index;
    UpdateScrollBar();
    InvalidateAll();
}

void ListBox::EnsureVisible(int index) {
    if (!Valid(index)) return;
    if (index < top) {
        SetTop(index);
        return;
    }
    const int height = ClientRect().bottom;
    if (ItemRect(index).bottom <= height) return;
    // The smallest top that shows the item wholly (or at least at the top).
    int t = index, y = HeightOf(index);
    while (t > top && y + HeightOf(t - 1) <= height) y += HeightOf(--t);
    SetTop(t);
}

int ListBox::MaxLeft() const { return hasHScroll ? std::max(0, horizontalExtent - ClientRect().right) : 0; }

void ListBox::SetLeft(int x) {
    x = std::clamp(x, 0, MaxLeft());
    if (x == left) return;
    left = x;
    UpdateScrollBar();
    InvalidateAll();
}

void ListBox::UpdateScrollBar() {
    Window* w = FindWin(hwnd);
    if (!w || updatingBar || w->destroying) return;
    const int oldTop = top, oldLeft = left;
    updatingBar = true;
    // A bar that comes or goes changes the room the other one has; a second pass settles
    // both.
    for (int pass = 0; pass < 2 && Alive(); ++pass) {
        top = std::min(top, MaxTop());
        left = std::min(left, MaxLeft());
        if (hasVScroll) SetBar(*this, SB_VERT, MaxTop(), top);
        if (hasHScroll && Alive()) SetBar(*this, SB_HORZ, MaxLeft(), left);
    }
    if (!Alive()) return;
    updatingBar = false;
    if (top != oldTop || left != oldLeft) InvalidateAll();
}

void ListBox::Scrolled(int code, int position) {
    switch (code) {
    case SB_LINEUP: SetTop(top - 1); break;
    case SB_LINEDOWN: SetTop(top + 1); break;
    case SB_PAGEUP: SetTop(top - PageSize()); break;
    case SB_PAGEDOWN: SetTop(top + PageSize()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(position); break;
    case SB_TOP: SetTop(0); break;
    case SB_BOTTOM: SetTop(MaxTop()); break;
    default: break;
    }
}

void ListBox::ScrolledSideways(int code, int position) {
    // A line is an average character, a page the width of the list.
    const int line = AverageCharWidth(), page = std::max(1, ClientRect().right);
    switch (code) {
    case SB_LINELEFT: SetLeft(left - line); break;
    case SB_LINERIGHT: SetLeft(left + line); break;
    case SB_PAGELEFT: SetLeft(left - page); break;
    case SB_PAGERIGHT: SetLeft(left + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetLeft(position); break;
    case SB_LEFT: SetLeft(0); break;
    case SB_RIGHT: SetLeft(MaxLeft()); break;
    default: break;
    }
}

}  // namespace zq::user::listbox
