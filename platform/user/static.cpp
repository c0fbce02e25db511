// The "STATIC" class: text (aligned, wrapped or not), icons, and filled or framed
// rectangles in the window colours. Statics take no input: clicks fall through them.
#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/draw3d.h"
#include "user/window.h"

namespace zq::user {
namespace {

struct StaticState {
    HFONT font;   // NULL: the system font
    HICON icon;   // SS_ICON: what is shown
    HICON loaded;  // the icon the window text named, released with the window
};

UINT TypeOf(const Window* w) { return w->style & 0x0F; }

StaticState& StateOf(Window* w) {
    if (!w->controlData) w->controlData = new StaticState;
    return *static_cast<StaticState*>(w->controlData);
}

// The system colour of the rectangle and frame styles, as Windows 3.1 maps them.
int ShapeColour(UINT type) {
    switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BACKGROUND;
    default: return COLOR_WINDOW;
    }
}

UINT TextFormat(const Window* w) {
    UINT format = DT_EXPANDTABS;
    switch (TypeOf(w)) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: break;
    case SS_SIMPLE: format = DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
    }
    if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void Paint(Window* w, HDC dc) {
    const HWND hwnd = HandleOf(w);
    RECT client;
    GetClientRect(hwnd, &client);
    const UINT type = TypeOf(w);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillRect(dc, &client, SysColorBrush(ShapeColour(type))); return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: FrameRect(dc, &client, SysColorBrush(ShapeColour(type))); return;
    default: break;
    }
    const HBRUSH brush = ParentControlBrush(hwnd, dc, CTLCOLOR_STATIC);
    if (FindWin(hwnd) != w) return;
    FillRect(dc, &client, brush);
    const StaticState& st = StateOf(w);
    if (type == SS_ICON) {
        if (st.icon) DrawIcon(dc, 0, 0, st.icon);
        return;
    }
    if (w->text.empty()) return;
    const HGDIOBJ oldFont = SelectObject(dc, st.font ? HGDIOBJ(st.font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    // SS_SIMPLE text is drawn as it is, disabled or not.
    if ((w->style & WS_DISABLED) && type != SS_SIMPLE) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, w->text.c_str(), -1, &client, TextFormat(w));
    if (oldFont) SelectObject(dc, oldFont);
}

void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// An icon static takes the icon's size, whatever size it was made with.
void FitIcon(HWND hwnd) {
    SetWindowPos(hwnd, HWND(), 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// SS_ICON: the window text names an icon resource of the creating instance ("#123" or a
// name; an ordinal in place of the text); a standard icon's number names that one.
void LoadNamedIcon(Window* w, const CREATESTRUCT* cs) {
    if (!cs || !cs->lpszName || (!IS_INTRESOURCE(cs->lpszName) && !*cs->lpszName)) return;
    HICON icon = LoadIcon(w->instance ? w->instance : kernel::ProgramInstance(), cs->lpszName);
    if (!icon) icon = LoadIcon(HINSTANCE(), cs->lpszName);
    StaticState& st = StateOf(w);
    st.icon = st.loaded = icon;
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        StateOf(w);
        if (TypeOf(w) == SS_ICON) LoadNamedIcon(w, reinterpret_cast<const CREATESTRUCT*>(lParam));
        break;
    case WM_CREATE:
        if (TypeOf(w) == SS_ICON && StateOf(w).icon) FitIcon(hwnd);
        return 0;
    case WM_NCDESTROY:
        if (auto* st = static_cast<StaticState*>(w->controlData)) {
            if (st->loaded) DestroyIcon(st->loaded);
            delete st;
            w->controlData = nullptr;
        }
        break;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills what it draws; frames leave their inside alone
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            Paint(w, dc);
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (FindWin(hwnd) == w) Repaint(hwnd);
        return result;
    }
    case WM_SETFONT:
        StateOf(w).font = HFONT(wParam);
        if (LOWORD(lParam)) Repaint(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<uint16_t>(StateOf(w).font);
    case WM_ENABLE: Repaint(hwnd); return 0;
    case STM_GETICON: return static_cast<uint16_t>(StateOf(w).icon);
    case STM_SETICON: {
        if (TypeOf(w) != SS_ICON) return 0;
        StaticState& st = StateOf(w);
        const HICON old = st.icon;
        st.icon = HICON(wParam);
        if (st.icon) FitIcon(hwnd);
        if (FindWin(hwnd) == w) Repaint(hwnd);
        return static_cast<uint16_t>(old);
    }
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
    WNDCLASS wc{};
    // Redrawn whole when resized: text may be centred, right-aligned or wrapped.
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StaticProc;
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "STATIC";
    RegisterClass(&wc);
}

}  // namespace zq::user
