// What the window manager reads of a window: class and process, protocols, type, owner,
// decorations (_MOTIF_WM_HINTS), size limits, title, icon and the always-on-top state.
#include <errno.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "kernel/ansi_codepage.h"
#include "user/input_internal.h"
#include "user/internal.h"
#include "user/metrics.h"
#include "x11/display_atoms.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

// The window-manager hints of the Motif toolkit, which every window manager reads.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
               kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
               kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

bool ClassIs(const user::Window* w, const char* name) {
    return w->windowClass && strcasecmp(w->windowClass->name.c_str(), name) == 0;
}

void SetCardinals(Display* d, ::Window xid, Atom property, Atom type, const std::vector<long>& values) {
    XChangeProperty(d, xid, property, type, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void SetText(Display* d, ::Window xid, Atom property, Atom type, const std::string& bytes) {
    XChangeProperty(d, xid, property, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

// Window texts are in the ANSI code page: WM_NAME takes Latin-1, _NET_WM_NAME UTF-8.
std::string AnsiToLatin1(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += (c >= 0x80 && c < 0xA0) ? '?' : static_cast<char>(c);
    return out;
}

std::string AnsiToUtf8(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        const char32_t u = kernel::AnsiToUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

Atom WindowType(const user::Window* w, XKind kind) {
    const Atoms& a = A();
    if (kind == XKind::Bare) return ClassIs(w, "#32768") ? a._NET_WM_WINDOW_TYPE_POPUP_MENU : a._NET_WM_WINDOW_TYPE_COMBO;
    if (ClassIs(w, "#32770") || (w->owner && (w->style & WS_POPUP))) return a._NET_WM_WINDOW_TYPE_DIALOG;
    return a._NET_WM_WINDOW_TYPE_NORMAL;
}

void SetClassAndProcess(NativeWindow& nw) {
    Display* d = XConnection();
    std::string program = program_invocation_short_name ? program_invocation_short_name : "zq";
    std::string className = nw.window->windowClass ? nw.window->windowClass->name : "";
    XClassHint hint{program.data(), className.data()};
    XSetClassHint(d, nw.xid, &hint);
    SetCardinals(d, nw.xid, A()._NET_WM_PID, XA_CARDINAL, {static_cast<long>(getpid())});
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) SetText(d, nw.xid, XA_WM_CLIENT_MACHINE, XA_STRING, host);
}

// A 32 x 32 icon as ARGB, from the class icon: the mask's set bits are transparent.
void SetIcon(NativeWindow& nw) {
    const user::WindowClass* wc = nw.window->windowClass;
    const user::IconImage* icon = wc ? user::FindIcon(wc->icon) : nullptr;
    if (!icon || !icon->image || !icon->mask) return;
    const gdi::Surface& image = *icon->image;
    const gdi::Surface& mask = *icon->mask;
    if (image.width != mask.width || image.height != mask.height || image.width <= 0) return;
    std::vector<long> data{image.width, image.height};
    data.reserve(2 + static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool transparent = mask.At(x, y) != gdi::kBlack;
            data.push_back(transparent ? 0L : static_cast<long>(0xFF000000u | (image.At(x, y) & 0xFFFFFFu)));
        }
    SetCardinals(XConnection(), nw.xid, A()._NET_WM_ICON, XA_CARDINAL, data);
}

}  // namespace

void SetWindowManagerProperties(NativeWindow& nw) {
    Display* d = XConnection();
    const Atoms& a = A();
    SetClassAndProcess(nw);
    SetCardinals(d, nw.xid, a._NET_WM_WINDOW_TYPE, XA_ATOM, {static_cast<long>(WindowType(nw.window, nw.kind))});
    if (nw.window->owner)
        if (NativeWindow* owner = NativeOf(nw.window->owner)) XSetTransientForHint(d, nw.xid, owner->xid);
    if (nw.kind != XKind::Managed) return;
    Atom protocols[] = {a.WM_DELETE_WINDOW, a._NET_WM_PING};
    XSetWMProtocols(d, nw.xid, protocols, 2);
    UpdateMotifHints(nw);
    UpdateTitle(nw);
    UpdateNormalHints(nw);
    SetIcon(nw);
    UpdateAboveState(nw);
    UpdateDndAware(nw);
}

void UpdateMotifHints(NativeWindow& nw) {
    if (nw.kind != XKind::Managed) return;
    const DWORD style = nw.window->style;
    long functions = kMwmFuncMove;
    if (style & WS_SYSMENU) functions |= kMwmFuncClose;
    if (style & WS_MINIMIZEBOX) functions |= kMwmFuncMinimize;
    if (style & WS_MAXIMIZEBOX) functions |= kMwmFuncMaximize;
    if (style & WS_THICKFRAME) functions |= kMwmFuncResize;
    long decorations = 0;
    if (nw.decorated) {
        decorations = kMwmDecorBorder | kMwmDecorTitle;
        if (style & WS_SYSMENU) decorations |= kMwmDecorMenu;
        if (style & WS_MINIMIZEBOX) decorations |= kMwmDecorMinimize;
        if (style & WS_MAXIMIZEBOX) decorations |= kMwmDecorMaximize;
        if (style & WS_THICKFRAME) decorations |= kMwmDecorResizeH;
    }
    SetCardinals(XConnection(), nw.xid, A()._MOTIF_WM_HINTS, A()._MOTIF_WM_HINTS,
                 {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0});
}

void UpdateNormalHints(NativeWindow& nw) {
    if (nw.kind != XKind::Managed) return;
    user::Window* w = nw.window;
    const RECT area = ShownArea(nw);
    // What the frame takes: the window manager's sizes are those of the shown part.
    const int extraX = w->width() - (area.right - area.left), extraY = w->height() - (area.bottom - area.top);
    const XRectangle g = WantedGeometry(nw);
    XSizeHints hints{};
    hints.flags = PPosition | USPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    hints.x = g.x;
    hints.y = g.y;
    hints.width = g.width;
    hints.height = g.height;
    // The position given is that of the X window itself, not of the frame around it.
    hints.win_gravity = StaticGravity;
    if (w->style & WS_THICKFRAME) {
        const HWND hwnd = user::HandleOf(w);
        MINMAXINFO info = user::DefaultMinMaxInfo(w);
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if (user::FindWin(hwnd) != w) return;
        hints.min_width = std::max(1, static_cast<int>(info.ptMinTrackSize.x) - extraX);
        hints.min_height = std::max(1, static_cast<int>(info.ptMinTrackSize.y) - extraY);
        hints.max_width = std::max(hints.min_width, static_cast<int>(info.ptMaxTrackSize.x) - extraX);
        hints.max_height = std::max(hints.min_height, static_cast<int>(info.ptMaxTrackSize.y) - extraY);
    } else {
        // Without a sizing frame only the program sizes the window.
        hints.min_width = hints.max_width = g.width;
        hints.min_height = hints.max_height = g.height;
    }
    XSetWMNormalHints(XConnection(), nw.xid, &hints);
}

void UpdateTitle(NativeWindow& nw) {
    if (nw.kind != XKind::Managed) return;
    Display* d = XConnection();
    const Atoms& a = A();
    const std::string& text = nw.window->text;
    SetText(d, nw.xid, XA_WM_NAME, XA_STRING, AnsiToLatin1(text));
    SetText(d, nw.xid, XA_WM_ICON_NAME, XA_STRING, AnsiToLatin1(text));
    SetText(d, nw.xid, a._NET_WM_NAME, a.UTF8_STRING, AnsiToUtf8(text));
    SetText(d, nw.xid, a._NET_WM_ICON_NAME, a.UTF8_STRING, AnsiToUtf8(text));
}

void UpdateAboveState(NativeWindow& nw) {
    if (nw.kind != XKind::Managed) return;
    const bool above = (nw.window->exStyle & WS_EX_TOPMOST) != 0;
    if (above == nw.aboveAll) return;
    nw.aboveAll = above;
    Display* d = XConnection();
    const Atoms& a = A();
    if (!nw.mapped) {
        // Before the window manager has it, the property is read as it maps the window.
        if (above) SetCardinals(d, nw.xid, a._NET_WM_STATE, XA_ATOM, {static_cast<long>(a._NET_WM_STATE_ABOVE)});
        else XDeleteProperty(d, nw.xid, a._NET_WM_STATE);
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = nw.xid;
    e.xclient.message_type = a._NET_WM_STATE;
    e.xclient.format = 32;
    e.xclient.data.l[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = static_cast<long>(a._NET_WM_STATE_ABOVE);
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

}  // namespace zq::x11
