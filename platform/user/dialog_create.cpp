// Dialogs made of templates: the window in dialog units, its font and controls, the
// WM_INITDIALOG focus rule, the modal loop, and the public DialogBox / CreateDialog forms.
#include <vector>

#include "kernel/resformat.h"
#include "user/dialog_internal.h"
#include "user/internal.h"

namespace zq::user {

// ---- the template writer

DialogTemplateWriter::DialogTemplateWriter(DWORD style, int x, int y, int cx, int cy, std::string_view caption,
                                           std::string_view className, int pointSize, std::string_view faceName) {
    if (!faceName.empty()) style |= DS_SETFONT;
    else style &= ~static_cast<DWORD>(DS_SETFONT);
    Long(style);
    bytes_.push_back(0);  // the item count, counted up by Item
    Word(static_cast<uint16_t>(x));
    Word(static_cast<uint16_t>(y));
    Word(static_cast<uint16_t>(cx));
    Word(static_cast<uint16_t>(cy));
    String({});  // no menu
    String(className);
    String(caption);
    if (style & DS_SETFONT) {
        Word(static_cast<uint16_t>(pointSize));
        String(faceName);
    }
}

DialogTemplateWriter& DialogTemplateWriter::Item(uint8_t classByte, DWORD style, int x, int y, int cx, int cy,
                                                 int id, std::string_view text) {
    ItemHeader(style, x, y, cx, cy, id);
    bytes_.push_back(classByte);
    String(text);
    bytes_.push_back(0);  // no creation data
    return *this;
}

DialogTemplateWriter& DialogTemplateWriter::Item(std::string_view className, DWORD style, int x, int y, int cx,
                                                 int cy, int id, std::string_view text) {
    ItemHeader(style, x, y, cx, cy, id);
    String(className);
    String(text);
    bytes_.push_back(0);
    return *this;
}

void DialogTemplateWriter::Word(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void DialogTemplateWriter::Long(uint32_t v) {
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
}

void DialogTemplateWriter::String(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
}

void DialogTemplateWriter::ItemHeader(DWORD style, int x, int y, int cx, int cy, int id) {
    ++bytes_[4];
    Word(static_cast<uint16_t>(x));
    Word(static_cast<uint16_t>(y));
    Word(static_cast<uint16_t>(cx));
    Word(static_cast<uint16_t>(cy));
    Word(static_cast<uint16_t>(id));
    Long(style);
}

namespace {

// A template handed over as a bare pointer lies within one 64 KiB segment, as a 16-bit
// template must; the parser stops at its end.
constexpr size_t kSegmentBytes = 0x10000;

RECT DialogUnitsToPixels(SIZE units, int x, int y, int cx, int cy) {
    const int left = ScaleRounded(x, units.cx, 4), top = ScaleRounded(y, units.cy, 8);
    return {left, top, left + ScaleRounded(cx, units.cx, 4), top + ScaleRounded(cy, units.cy, 8)};
}

HFONT TemplateFont(const kernel::DialogTemplate& t) {
    if (!(t.style & DS_SETFONT)) return HFONT();
    // Points at the screen's 96 dots per inch; a negative height asks for the em. Dialog
    // text is bold, as the 3.x dialog manager makes its fonts.
    return CreateFont(-ScaleRounded(t.pointSize, 96, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                      t.faceName.c_str());
}

// The window rectangle: the template's rectangle is the client area, placed relative to
// the owner's client area (the screen with DS_ABSALIGN or without an owner; the parent's
// client area for a child dialog), the frame around it, and a top-level dialog kept on
// the screen.
RECT DialogWindowRect(const kernel::DialogTemplate& t, SIZE units, DWORD style, DWORD exStyle, bool hasMenu,
                      HWND owner) {
    RECT r = DialogUnitsToPixels(units, t.x, t.y, t.cx, t.cy);
    AdjustWindowRectEx(&r, style, hasMenu ? TRUE : FALSE, exStyle);
    if (style & WS_CHILD) return r;
    POINT origin{0, 0};
    if (owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    OffsetRect(&r, origin.x, origin.y);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (r.right > screenWidth) OffsetRect(&r, screenWidth - r.right, 0);
    if (r.bottom > screenHeight) OffsetRect(&r, 0, screenHeight - r.bottom);
    if (r.left < 0) OffsetRect(&r, -r.left, 0);
    if (r.top < 0) OffsetRect(&r, 0, -r.top);
    return r;
}

// A control's window text: an ordinal (an icon static's picture) as "#123".
std::string ItemText(const kernel::DialogItem& item) {
    return item.textIsOrdinal ? "#" + std::to_string(item.textOrdinal) : item.text;
}

// Windows fails the whole dialog when one of its controls cannot be made.
bool CreateControls(HWND dialog, const kernel::DialogTemplate& t, HINSTANCE instance, SIZE units, HFONT font) {
    for (const kernel::DialogItem& item : t.items) {
        const RECT r = DialogUnitsToPixels(units, item.x, item.y, item.cx, item.cy);
        const std::string text = ItemText(item);
        void* creationData = item.extra.empty() ? nullptr : const_cast<char*>(item.extra.data());
        const HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.className.c_str(), text.c_str(),
                                            item.style | WS_CHILD, r.left, r.top, r.right - r.left,
                                            r.bottom - r.top, dialog, HMENU(item.id), instance, creationData);
        if (!IsWindow(dialog)) return false;
        Window* c = FindWin(control);
        if (!c) return false;
        // The tab order is the template's order: each control goes below the ones before it.
        if (c->parent == FindWin(dialog)) LinkWindow(c, c->parent, HWND_BOTTOM);
        if (font) SendMessage(control, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        if (!IsWindow(dialog)) return false;
    }
    return true;
}

WORD TemplateDefaultButton(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return static_cast<WORD>(GetDlgCtrlID(c));
    return 0;
}

// WM_INITDIALOG, and the focus for the first tab stop when the procedure answers TRUE.
bool InitDialog(HWND dialog, LPARAM param) {
    HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    if (DialogState* s = DialogStateOf(dialog)) s->initializing = true;
    const LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, static_cast<WPARAM>(first), param);
    if (!IsWindow(dialog)) return false;
    if (DialogState* s = DialogStateOf(dialog)) s->initializing = false;
    if (setFocus) {
        if (!IsWindow(first) || !IsChild(dialog, first)) first = GetNextDlgTabItem(dialog, HWND(), FALSE);
        if (first) SetDialogFocus(dialog, first);
    }
    return IsWindow(dialog) != FALSE;
}

HWND Fail(HWND dialog) {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return HWND();
}

}  // namespace

HWND CreateDialogFromTemplate(HINSTANCE instance, const uint8_t* data, size_t size, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal) {
    kernel::DialogTemplate t;
    if (!data || !kernel::ParseDialogTemplate(data, size, t)) return HWND();
    if (owner && !IsWindow(owner)) return HWND();

    HFONT font = TemplateFont(t);
    const SIZE units = FontBaseUnits(font);
    const DWORD style = t.style;
    DWORD exStyle = 0;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    const bool child = (style & WS_CHILD) != 0;
    HMENU menu;
    if (t.hasMenu && !child)
        menu = LoadMenu(instance, t.menuIsOrdinal ? MAKEINTRESOURCE(t.menuOrdinal) : t.menuName.c_str());
    const RECT r = DialogWindowRect(t, units, style, exStyle, static_cast<bool>(menu), owner);

    const char* className = t.className.empty() ? "#32770" : t.className.c_str();
    const HWND dialog = CreateWindowEx(exStyle, className, t.caption.c_str(), style & ~WS_VISIBLE, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, owner, menu, instance,
                                       reinterpret_cast<void*>(param));
    DialogState* s = DialogStateOf(dialog, true);
    if (!s) {
        if (font) DeleteObject(font);
        if (menu && !IsWindow(dialog)) DestroyMenu(menu);
        return Fail(dialog);
    }
    s->proc = proc;
    s->baseUnits = units;
    s->font = font;
    s->templateFont = font;

    if (font) SendMessage(dialog, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    if (!IsWindow(dialog) || !CreateControls(dialog, t, instance, units, font)) return Fail(dialog);
    if (DialogState* again = DialogStateOf(dialog)) again->defaultId = TemplateDefaultButton(dialog);
    if (!InitDialog(dialog, param)) return HWND();
    if (!modal && (style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : HWND();
}

int RunModalDialog(HWND dialog, HWND owner, bool disableTask) {
    ModalRun run;
    if (DialogState* s = DialogStateOf(dialog)) {
        s->run = &run;
        run.ended = s->ended;
        run.result = s->result;
    }
    // The owner is the top-level window the dialog belongs to; it takes no input meanwhile.
    // A system-modal dialog holds the whole program: the other programs' windows are not
    // ours to disable.
    const HWND ownerTop = HandleOf(TopLevelOf(FindWin(owner)));
    if (GetWindowLong(dialog, GWL_STYLE) & DS_SYSMODAL) disableTask = true;
    std::vector<HWND> disabled;
    if (!run.ended) {
        std::vector<HWND> candidates;
        if (ownerTop) candidates.push_back(ownerTop);
        if (disableTask)
            for (const Window* t : Desktop()->children)
                if (HandleOf(t) != dialog && HandleOf(t) != ownerTop) candidates.push_back(HandleOf(t));
        for (HWND c : candidates)
            if (IsWindowEnabled(c)) {
                EnableWindow(c, FALSE);
                disabled.push_back(c);
            }
    }
    if (!run.ended && IsWindow(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    const bool idleMessages = ownerTop && !(GetWindowLong(dialog, GWL_STYLE) & DS_NOIDLEMSG);

    MSG msg;
    while (!run.ended && IsWindow(dialog)) {
        // The owner hears when the dialog waits with nothing to do.
        if (idleMessages && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
            SendMessage(ownerTop, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog, 0));
            if (run.ended || !IsWindow(dialog)) break;
        }
        const BOOL got = GetMessage(&msg, HWND(), 0, 0);
        if (got == -1) break;
        if (!got) {
            // The program's own loop must see the quit message too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (DialogState* s = DialogStateOf(dialog)) s->run = nullptr;
    // Enabled again before the dialog goes, so that activation returns to the owner.
    for (HWND c : disabled)
        if (IsWindow(c)) EnableWindow(c, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return run.result;
}

}  // namespace zq::user

using namespace zq::user;

namespace {

// The DIALOG resource of a module, handed to `use` while it is locked.
template <class Use>
auto WithDialogResource(HINSTANCE instance, LPCSTR name, Use use) -> decltype(use(nullptr, 0)) {
    const HRSRC resource = FindResource(instance, name, RT_DIALOG);
    if (!resource) return decltype(use(nullptr, 0))();
    const HGLOBAL loaded = LoadResource(instance, resource);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    auto result = use(data, SizeofResource(instance, resource));
    if (loaded) FreeResource(loaded);
    return result;
}

}  // namespace

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const HWND dialog = WithDialogResource(instance, templateName, [&](const uint8_t* data, size_t size) {
        return CreateDialogFromTemplate(instance, data, size, owner, proc, param, true);
    });
    return dialog ? RunModalDialog(dialog, owner) : -1;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc, LPARAM param) {
    const auto* data = static_cast<const uint8_t*>(GlobalLock(dialogTemplate));
    if (!data) return -1;
    const HWND dialog =
        CreateDialogFromTemplate(instance, data, GlobalSize(dialogTemplate), owner, proc, param, true);
    GlobalUnlock(dialogTemplate);
    return dialog ? RunModalDialog(dialog, owner) : -1;
}

int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    return WithDialogResource(instance, templateName, [&](const uint8_t* data, size_t size) {
        return CreateDialogFromTemplate(instance, data, size, owner, proc, param, false);
    });
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void FAR* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param) {
    return CreateDialogFromTemplate(instance, static_cast<const uint8_t*>(dialogTemplate), kSegmentBytes, owner,
                                    proc, param, false);
}

HWND CreateDialogIndirect(HINSTANCE instance, const void FAR* dialogTemplate, HWND owner, DLGPROC proc) {
    return CreateDialogIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

void EndDialog(HWND dialog, int result) {
    DialogState* s = DialogStateOf(dialog);
    if (!s) return;
    s->ended = true;
    s->result = result;
    if (s->run) *s->run = {true, result};
}

void MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect || !IsWindow(dialog)) return;
    const DialogState* s = DialogStateOf(dialog);
    const DWORD system = GetDialogBaseUnits();
    const SIZE units = s && s->baseUnits.cx ? s->baseUnits : SIZE{LOWORD(system), HIWORD(system)};
    // Each edge on its own, as a rectangle's corners are mapped.
    *rect = {ScaleRounded(rect->left, units.cx, 4), ScaleRounded(rect->top, units.cy, 8),
             ScaleRounded(rect->right, units.cx, 4), ScaleRounded(rect->bottom, units.cy, 8)};
}

DWORD GetDialogBaseUnits() {
    static const SIZE units = FontBaseUnits(HFONT());
    return static_cast<DWORD>(MAKELONG(units.cx, units.cy));
}
