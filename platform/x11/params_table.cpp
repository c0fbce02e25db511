// The built-in kinds of the system messages the programs send to each other, and the
// kinds programs declare for their own messages.
#include "x11/params_table.h"

#include <mutex>
#include <unordered_map>

namespace zq::x11 {
namespace {

struct Entry {
    UINT message;
    MessageParams params;
};

// DDE messages (0x3E0 to 0x3E8): the word parameter is the sending window.
constexpr UINT kFirstDde = 0x03E0;
constexpr UINT kLastDde = 0x03E8;

constexpr Entry kSystem[] = {
    {WM_ACTIVATE, {ZQMP_VALUE, ZQMP_HWND_HIGH}},
    {WM_SETFOCUS, {ZQMP_HWND, ZQMP_VALUE}},
    {WM_KILLFOCUS, {ZQMP_HWND, ZQMP_VALUE}},
    {WM_SETTEXT, {ZQMP_VALUE, ZQMP_STRING_IN}},
    {WM_GETTEXT, {ZQMP_VALUE, ZQMP_STRING_OUT}},
    {WM_MOUSEACTIVATE, {ZQMP_HWND, ZQMP_VALUE}},
    {WM_COMMAND, {ZQMP_VALUE, ZQMP_HWND}},
    {WM_HSCROLL, {ZQMP_VALUE, ZQMP_HWND_HIGH}},
    {WM_VSCROLL, {ZQMP_VALUE, ZQMP_HWND_HIGH}},
    {WM_INITMENU, {ZQMP_HMENU, ZQMP_VALUE}},
    {WM_INITMENUPOPUP, {ZQMP_HMENU, ZQMP_VALUE}},
    {WM_MENUSELECT, {kParamMenuIfPopup, ZQMP_HMENU_HIGH}},
    {WM_MENUCHAR, {ZQMP_VALUE, ZQMP_HMENU_HIGH}},
    {WM_ENTERIDLE, {ZQMP_VALUE, ZQMP_HWND}},
    // Pointers to structures and GDI objects of the sender's alone.
    {WM_CREATE, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_NCCREATE, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_GETMINMAXINFO, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_NCCALCSIZE, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_WINDOWPOSCHANGING, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_WINDOWPOSCHANGED, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_DRAWITEM, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_MEASUREITEM, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_DELETEITEM, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_COMPAREITEM, {ZQMP_VALUE, ZQMP_LOCAL}},
    {WM_CTLCOLOR, {ZQMP_LOCAL, ZQMP_VALUE}},
    {WM_ERASEBKGND, {ZQMP_LOCAL, ZQMP_VALUE}},
    {WM_ICONERASEBKGND, {ZQMP_LOCAL, ZQMP_VALUE}},
    {WM_SETFONT, {ZQMP_LOCAL, ZQMP_VALUE}},
    {WM_DROPFILES, {ZQMP_LOCAL, ZQMP_VALUE}},
    {WM_NCPAINT, {ZQMP_LOCAL, ZQMP_VALUE}},
    {WM_SETCURSOR, {ZQMP_HWND, ZQMP_VALUE}},
};

struct Registered {
    std::mutex lock;
    std::unordered_map<UINT, MessageParams> byMessage;
    DdeParamTranslator dde;
};

Registered& Table() {
    static Registered r;
    return r;
}

bool ValidKind(UINT kind, bool longParameter) {
    if (kind <= ZQMP_HMENU || kind == ZQMP_LOCAL) return true;
    return longParameter && kind >= ZQMP_HWND_HIGH && kind <= ZQMP_STRING_OUT;
}

}  // namespace

MessageParams ParamsOf(UINT message) {
    if (message >= kFirstDde && message <= kLastDde) return {ZQMP_HWND, kParamDde};
    if (message < WM_USER) {
        for (const Entry& e : kSystem)
            if (e.message == message) return e.params;
        return {};
    }
    Registered& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.byMessage.find(message);
    return it == t.byMessage.end() ? MessageParams{} : it->second;
}

void SetDdeParamTranslator(const DdeParamTranslator& translator) {
    Registered& t = Table();
    std::lock_guard guard(t.lock);
    t.dde = translator;
}

const DdeParamTranslator& DdeParams() { return Table().dde; }

}  // namespace zq::x11

BOOL ZqRegisterMessageParams(UINT message, UINT wParamKind, UINT lParamKind) {
    using namespace zq::x11;
    // Messages travel with 16-bit numbers; the system's own keep their built-in kinds.
    if (message < WM_USER || message > 0xFFFF) return FALSE;
    if (!ValidKind(wParamKind, false) || !ValidKind(lParamKind, true)) return FALSE;
    Registered& t = Table();
    std::lock_guard guard(t.lock);
    t.byMessage[message] = {wParamKind, lParamKind};
    return TRUE;
}
