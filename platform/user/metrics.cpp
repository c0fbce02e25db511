// GetSystemMetrics: the platform's fixed metrics and the screen the backend reports.
#include "user/metrics.h"

#include "user/backend.h"

using namespace zq::user::metrics;

int GetSystemMetrics(int index) {
    SIZE screen = zq::user::Backend().ScreenSize();
    switch (index) {
        case SM_CXSCREEN: return screen.cx;
        case SM_CYSCREEN: return screen.cy;
        case SM_CXFULLSCREEN: return screen.cx;
        case SM_CYFULLSCREEN: return screen.cy - kCyCaption;
        case SM_CXVSCROLL: return kCxVScroll;
        case SM_CYHSCROLL: return kCyHScroll;
        case SM_CYVSCROLL: return kCyVScroll;
        case SM_CXHSCROLL: return kCxHScroll;
        case SM_CYVTHUMB: return kCyVThumb;
        case SM_CXHTHUMB: return kCxHThumb;
        case SM_CYCAPTION: return kCyCaption;
        case SM_CXBORDER: return kCxBorder;
        case SM_CYBORDER: return kCyBorder;
        case SM_CXDLGFRAME: return kCxDlgFrame;
        case SM_CYDLGFRAME: return kCyDlgFrame;
        case SM_CXFRAME: return kCxFrame;
        case SM_CYFRAME: return kCyFrame;
        case SM_CXICON: return kCxIcon;
        case SM_CYICON: return kCyIcon;
        case SM_CXCURSOR: return kCxCursor;
        case SM_CYCURSOR: return kCyCursor;
        case SM_CYMENU: return kCyMenu;
        case SM_CXSIZE: return kCxSize;
        case SM_CYSIZE: return kCySize;
        case SM_CXMIN: return kCxMin;
        case SM_CYMIN: return kCyMin;
        case SM_CXMINTRACK: return kCxMinTrack;
        case SM_CYMINTRACK: return kCyMinTrack;
        case SM_CXDOUBLECLK: return kCxDoubleClk;
        case SM_CYDOUBLECLK: return kCyDoubleClk;
        case SM_CXICONSPACING: return kCxIconSpacing;
        case SM_CYICONSPACING: return kCyIconSpacing;
        case SM_MOUSEPRESENT: return 1;
        default: return 0;  // no kanji window, no debug build, buttons not swapped, no pen or DBCS
    }
}
