// The "EDIT" class: a single-line edit field (ES_MULTILINE is taken as one line too). Its
// window procedure, keyboard and mouse handling and the EM_ messages; the text changes,
// layout and drawing are in edit_text.cpp, edit_layout.cpp and edit_paint.cpp.
#include <algorithm>
#include <cstring>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/edit_internal.h"

namespace zq::user::edit {
namespace {

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// WS_BORDER gives the field the sunken three-dimensional border, two pixels wide, in
// place of the plain one-pixel frame.
bool HasSunkenBorder(const Window* w) { return (w->style & WS_BORDER) && !(w->style & (WS_DLGFRAME | WS_THICKFRAME)); }
constexpr int kBorder = 2;

void MoveCaret(HWND hwnd, const Edit& e, int to, bool extend) { Select(hwnd, extend ? e.anchor : to, to); }

void Typed(HWND hwnd, Window* w, Edit& e, BYTE c) {
    // Tab, Enter and the control characters (Ctrl+Backspace gives DEL) are not text here.
    if (c != VK_BACK && (c < ' ' || c == 0x7F)) return;
    if (w->style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    if (c != VK_BACK) {
        const char text[1] = {static_cast<char>(c)};
        Replace(hwnd, e.selStart(), e.selEnd(), std::string_view(text, 1), Source::Typing);
    } else if (e.selStart() != e.selEnd()) {
        Replace(hwnd, e.selStart(), e.selEnd(), {}, Source::Typing);
    } else if (e.caret > 0) {
        Replace(hwnd, e.caret - 1, e.caret, {}, Source::Typing);
    }
}

// The keys of a Windows 3.1 edit field; false for those it leaves to DefWindowProc.
bool KeyPressed(HWND hwnd, Window* w, Edit& e, WPARAM vk) {
    const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    const std::string& text = w->text;
    const int length = static_cast<int>(text.size());
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        MoveCaret(hwnd, e, ctrl ? PreviousWordStart(text, e.caret) : std::max(0, e.caret - 1), shift);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        MoveCaret(hwnd, e, ctrl ? NextWordStart(text, e.caret) : std::min(length, e.caret + 1), shift);
        return true;
    case VK_HOME:
        MoveCaret(hwnd, e, 0, shift);
        return true;
    case VK_END:
        MoveCaret(hwnd, e, length, shift);
        return true;
    case VK_DELETE:
        if (shift) {
            Cut(hwnd);
        } else if (w->style & ES_READONLY) {
            MessageBeep(0);
        } else if (e.selStart() != e.selEnd()) {
            Replace(hwnd, e.selStart(), e.selEnd(), {}, Source::Typing);
        } else if (e.caret < length) {
            Replace(hwnd, e.caret, e.caret + 1, {}, Source::Typing);
        }
        return true;
    case VK_INSERT:
        if (shift)
            Paste(hwnd);
        else if (ctrl)
            Copy(hwnd);
        return true;
    default:
        return false;
    }
}

POINT MousePoint(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

void ButtonDown(HWND hwnd, Edit* e, LPARAM lParam, bool shift) {
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!(e = Find(hwnd))) return;
    }
    const int index = IndexAt(FindWin(hwnd), *e, MousePoint(lParam).x);
    Select(hwnd, shift ? e->anchor : index, index);
    if (!(e = Find(hwnd))) return;
    SetCapture(hwnd);
    e->tracking = true;
}

// Dragging past an end of the line scrolls on by one character for each move.
void Drag(HWND hwnd, Window* w, Edit& e, LPARAM lParam) {
    const RECT line = FormatRect(w, e);
    const int x = MousePoint(lParam).x;
    int index = IndexAt(w, e, x);
    if (x >= line.right) index = std::min(static_cast<int>(w->text.size()), IndexAt(w, e, line.right) + 1);
    if (x < line.left) index = std::max(0, IndexAt(w, e, line.left) - 1);
    Select(hwnd, e.anchor, index);
}

void SelectWordAt(HWND hwnd, Window* w, Edit& e, LPARAM lParam) {
    const int x = MousePoint(lParam).x;
    int index = IndexAt(w, e, x);
    if (index > 0 && x < XOfIndex(w, e, index)) --index;  // the character under the pointer
    const int start = PreviousWordStart(w->text, index + 1);
    Select(hwnd, start, NextWordStart(w->text, start));
}

// EM_SETSEL: lParam MAKELONG(start, end); a negative end (or one past the text) is the end
// of the text, a negative start removes the selection; wParam TRUE leaves the view as it is.
void SetSelection(HWND hwnd, const Edit& e, WPARAM noScroll, LPARAM lParam) {
    const int start = static_cast<short>(LOWORD(lParam)), end = static_cast<short>(HIWORD(lParam));
    const int length = GetWindowTextLength(hwnd);
    if (start < 0) return Select(hwnd, e.caret, e.caret, !noScroll);
    const int a = std::min(start, length), b = end < 0 ? length : std::min(end, length);
    // The caret goes to the greater end.
    Select(hwnd, std::min(a, b), std::max(a, b), !noScroll);
}

// EM_GETLINE: the buffer's first word holds its size; the line is copied without a NUL.
LRESULT GetLine(const Window* w, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer) return 0;
    WORD size;
    std::memcpy(&size, buffer, sizeof size);
    const size_t count = std::min<size_t>(size, w->text.size());
    std::memcpy(buffer, w->text.data(), count);
    return static_cast<LRESULT>(count);
}

void SetStyleBit(Window* w, DWORD bit, bool on) { w->style = on ? (w->style | bit) : (w->style & ~bit); }

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    if (message == WM_NCCREATE) {
        if (!w->controlData) {
            auto* made = new Edit;
            MeasureFont(*made);
            w->controlData = made;
        }
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        // The text given to CreateWindow follows the case styles too.
        ConvertCase(w, w->text);
        return result;
    }
    Edit* e = Find(hwnd);
    if (!e) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_NCDESTROY:
        delete e;
        w->controlData = nullptr;
        break;
    case WM_NCCALCSIZE:
        if (!HasSunkenBorder(w)) break;
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            rect->left = std::min(rect->left + kBorder, rect->right);
            rect->top = std::min(rect->top + kBorder, rect->bottom);
            rect->right = std::max(rect->right - kBorder, rect->left);
            rect->bottom = std::max(rect->bottom - kBorder, rect->top);
        }
        return 0;
    case WM_NCPAINT:
        if (!HasSunkenBorder(w)) break;
        PaintBorder(hwnd);
        return 0;
    case WM_NCHITTEST: {
        // The whole border, both of its lines, is the border.
        const LRESULT hit = DefWindowProc(hwnd, message, wParam, lParam);
        return hit == HTNOWHERE && HasSunkenBorder(w) ? HTBORDER : hit;
    }
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills the whole field
    case WM_PAINT: {
        if (wParam) {
            Paint(hwnd, HDC(wParam));
            return 0;
        }
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            Paint(hwnd, dc);
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_SIZE:
        ScrollCaretIntoView(w, *e);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
        e->font = HFONT(wParam);
        MeasureFont(*e);
        ScrollCaretIntoView(w, *e);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(static_cast<WORD>(e->font));
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_SETREDRAW:
        e->redraw = wParam != 0;
        return 0;
    case WM_SETTEXT:
        SetText(hwnd, IS_INTRESOURCE(reinterpret_cast<LPCSTR>(lParam)) ? "" : reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_SETFOCUS:
        e->focused = true;
        Redraw(hwnd);
        Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        Redraw(hwnd);
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        Typed(hwnd, w, *e, static_cast<BYTE>(wParam));
        return 0;
    case WM_KEYDOWN:
        if (KeyPressed(hwnd, w, *e, wParam)) return 0;
        break;
    case WM_SYSCHAR:
        if (wParam != VK_BACK) break;  // Alt+Backspace undoes
        if (!(w->style & ES_READONLY)) Undo(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        ButtonDown(hwnd, e, lParam, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWordAt(hwnd, w, *e, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (e->tracking && GetCapture() == hwnd) Drag(hwnd, w, *e, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (e->tracking) {
            e->tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;

    case EM_GETSEL:
        return MAKELRESULT(e->selStart(), e->selEnd());
    case EM_SETSEL:
        SetSelection(hwnd, *e, wParam, lParam);
        return TRUE;
    case EM_GETRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) *rect = FormatRect(w, *e);
        return 0;
    case EM_GETMODIFY:
        return e->modified;
    case EM_SETMODIFY:
        e->modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
        return static_cast<short>(wParam) <= 0 ? 0 : -1;
    case EM_LINELENGTH: {
        // -1 asks for what is left of the line beside the selection.
        const LRESULT length = static_cast<LRESULT>(w->text.size());
        return static_cast<short>(wParam) == -1 ? length - (e->selEnd() - e->selStart()) : length;
    }
    case EM_GETLINE:
        return GetLine(w, lParam);
    case EM_REPLACESEL:
        Replace(hwnd, e->selStart(), e->selEnd(), lParam ? reinterpret_cast<LPCSTR>(lParam) : "", Source::Program);
        return 0;
    case EM_LIMITTEXT:
        e->limit = wParam ? wParam : kLargestLimit;
        return 0;
    case EM_CANUNDO:
        return e->undo.valid;
    case EM_UNDO:
    case WM_UNDO:
        return Undo(hwnd);
    case EM_EMPTYUNDOBUFFER:
        e->undo = UndoRecord{};
        return 0;
    case EM_SETPASSWORDCHAR:
        e->passwordChar = static_cast<char>(wParam);
        SetStyleBit(w, ES_PASSWORD, wParam != 0);
        ScrollCaretIntoView(w, *e);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case EM_GETPASSWORDCHAR:
        return static_cast<BYTE>(e->passwordChar);
    case EM_SETREADONLY:
        SetStyleBit(w, ES_READONLY, wParam != 0);
        return TRUE;
    case WM_CUT:
        Cut(hwnd);
        return 0;
    case WM_COPY:
        Copy(hwnd);
        return 0;
    case WM_PASTE:
        Paste(hwnd);
        return 0;
    case WM_CLEAR:
        Clear(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

Edit* Find(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w ? static_cast<Edit*>(w->controlData) : nullptr;
}

}  // namespace zq::user::edit

namespace zq::user {

void RegisterEditClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = edit::EditProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    wc.lpszClassName = "EDIT";
    RegisterClass(&wc);
}

}  // namespace zq::user
