// The colour dialog's procedure: the caller's colours at the start, the boxes, the field,
// the bar and the edit fields kept showing one colour, "Define Custom Colors >>" opening
// the mixing half, "Add to Custom Colors", and OK writing the colours back. The hook, when
// there is one, sees every message first; a nonzero answer keeps the dialog out of it.
#include <algorithm>

#include "commdlg/colordlg_internal.h"

namespace zq::commdlg {
namespace {

// The template's controls the dialog draws itself, and where their own procedures go.
struct Drawn {
    int id;
    WNDPROC proc;
    WNDPROC ColorDialog::*original;
};
const Drawn kDrawn[] = {
    {COLOR_BOX1, ColorBoxesProc, &ColorDialog::boxesProc},  {COLOR_CUSTOM1, ColorBoxesProc, &ColorDialog::customProc},
    {COLOR_RAINBOW, ColorFieldProc, &ColorDialog::fieldProc}, {COLOR_LUMSCROLL, LumBarProc, &ColorDialog::lumProc},
    {COLOR_CURRENT, SampleProc, &ColorDialog::sampleProc},
};

constexpr int kNumberFields[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE};

void TakeOver(ColorDialog& d) {
    for (const Drawn& c : kDrawn)
        if (const HWND control = GetDlgItem(d.hwnd, c.id)) d.*c.original = SetWindowProc(control, c.proc);
}

void GiveBack(ColorDialog& d) {
    for (const Drawn& c : kDrawn) {
        const HWND control = GetDlgItem(d.hwnd, c.id);
        if (control && d.*c.original) SetWindowProc(control, d.*c.original);
        d.*c.original = nullptr;
    }
}

void Repaint(const ColorDialog& d, int id) {
    if (const HWND control = GetDlgItem(d.hwnd, id)) InvalidateRect(control, nullptr, FALSE);
}

int NumberOf(const ColorDialog& d, int id) {
    switch (id) {
    case COLOR_HUE: return d.hls.hue;
    case COLOR_SAT: return d.hls.sat;
    case COLOR_LUM: return d.hls.lum;
    case COLOR_RED: return GetRValue(d.rgb);
    case COLOR_GREEN: return GetGValue(d.rgb);
    default: return GetBValue(d.rgb);
    }
}

int Largest(int id) { return id == COLOR_HUE ? kHlsMax - 1 : id == COLOR_SAT || id == COLOR_LUM ? kHlsMax : kRgbMax; }

void ShowNumbers(ColorDialog& d, int from) {
    d.settingFields = true;
    for (int id : kNumberFields)
        if (id != from) SetDlgItemInt(d.hwnd, id, static_cast<UINT>(NumberOf(d, id)), FALSE);
    d.settingFields = false;
}

int BasicIndexOf(COLORREF rgb) {
    for (size_t i = 0; i < std::size(kBasicColors); ++i)
        if (kBasicColors[i] == rgb) return static_cast<int>(i);
    return -1;
}

// A number typed into one of the edit fields: what is not a number counts as 0, and a
// number past the field's largest becomes the largest.
void OnNumberTyped(ColorDialog& d, int id) {
    BOOL ok = FALSE;
    int value = static_cast<int>(GetDlgItemInt(d.hwnd, id, &ok, FALSE));
    if (!ok) value = 0;
    if (value > Largest(id)) {
        value = Largest(id);
        d.settingFields = true;
        SetDlgItemInt(d.hwnd, id, static_cast<UINT>(value), FALSE);
        SendDlgItemMessage(d.hwnd, id, EM_SETSEL, 0, MAKELPARAM(3, 3));
        d.settingFields = false;
    }
    d.basicChosen = -1;
    Repaint(d, COLOR_BOX1);
    if (id == COLOR_HUE || id == COLOR_SAT || id == COLOR_LUM) {
        Hls hls = d.hls;
        (id == COLOR_HUE ? hls.hue : id == COLOR_SAT ? hls.sat : hls.lum) = value;
        SetColour(d, HlsToRgb(hls), hls, id);
        return;
    }
    const BYTE v = static_cast<BYTE>(value);
    const COLORREF rgb = id == COLOR_RED     ? RGB(v, GetGValue(d.rgb), GetBValue(d.rgb))
                         : id == COLOR_GREEN ? RGB(GetRValue(d.rgb), v, GetBValue(d.rgb))
                                             : RGB(GetRValue(d.rgb), GetGValue(d.rgb), v);
    SetColour(d, rgb, RgbToHls(rgb), id);
}

// The dialog's width: the basic colours alone, or with the mixing half beside them.
void Open(ColorDialog& d, bool fully) {
    d.fullOpen = fully;
    RECT r{};
    GetWindowRect(d.hwnd, &r);
    SetWindowPos(d.hwnd, HWND(), 0, 0, fully ? d.fullWidth : d.narrowWidth, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND control : d.mixing) ShowWindow(control, fully ? SW_SHOWNA : SW_HIDE);
    if (!fully) return;
    const HWND mix = GetDlgItem(d.hwnd, COLOR_MIX);
    const bool hadFocus = mix && GetFocus() == mix;
    if (mix) EnableWindow(mix, FALSE);
    if (hadFocus)
        if (const HWND hue = GetDlgItem(d.hwnd, COLOR_HUE)) SendMessage(d.hwnd, WM_NEXTDLGCTL, static_cast<WPARAM>(hue), TRUE);
}

// The controls of the mixing half are those that begin right of where the colour field
// begins; the narrow dialog ends a margin after the others.
void MeasureHalves(ColorDialog& d) {
    RECT window{}, client{};
    GetWindowRect(d.hwnd, &window);
    GetClientRect(d.hwnd, &client);
    d.fullWidth = window.right - window.left;
    d.narrowWidth = d.fullWidth;
    const HWND field = GetDlgItem(d.hwnd, COLOR_RAINBOW);
    if (!field) return;
    auto placeOf = [&](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(HWND(), d.hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const int split = placeOf(field).left;
    int leftEnd = 0, margin = split;
    for (HWND c = GetWindow(d.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const RECT r = placeOf(c);
        if (r.left >= split) {
            d.mixing.push_back(c);
        } else if (GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) {  // the dialog itself is not shown yet
            leftEnd = std::max<int>(leftEnd, r.right);
            margin = std::min<int>(margin, r.left);
        }
    }
    d.narrowWidth = d.fullWidth - (client.right - (leftEnd + margin));
}

void InitColorDialog(ColorDialog& d) {
    const CHOOSECOLOR& cc = *d.cc;
    d.custom.fill(RGB(255, 255, 255));
    if (cc.lpCustColors) std::copy(cc.lpCustColors, cc.lpCustColors + kCustomCount, d.custom.begin());
    d.rgb = (cc.Flags & CC_RGBINIT) ? cc.rgbResult & 0xFFFFFF : RGB(0, 0, 0);
    d.hls = RgbToHls(d.rgb);
    d.basicChosen = BasicIndexOf(d.rgb);
    TakeOver(d);
    for (int id : kNumberFields) SendDlgItemMessage(d.hwnd, id, EM_LIMITTEXT, 3, 0);
    ShowNumbers(d, 0);
    if (const HWND help = GetDlgItem(d.hwnd, pshHelp); help && !(cc.Flags & CC_SHOWHELP)) {
        ShowWindow(help, SW_HIDE);
        EnableWindow(help, FALSE);
    }
    if (const HWND mix = GetDlgItem(d.hwnd, COLOR_MIX); mix && (cc.Flags & CC_PREVENTFULLOPEN)) EnableWindow(mix, FALSE);
    MeasureHalves(d);
    Open(d, (cc.Flags & CC_FULLOPEN) != 0);
}

void OnOk(ColorDialog& d) {
    d.cc->rgbResult = d.rgb;
    if (d.hook && d.hook(d.hwnd, ColorOkMessage(), 0, reinterpret_cast<LPARAM>(d.cc))) return;
    if (AttachedDialog(d.hwnd) != &d) return;
    if (d.cc->lpCustColors) std::copy(d.custom.begin(), d.custom.end(), d.cc->lpCustColors);
    EndDialog(d.hwnd, TRUE);
}

BOOL OnCommand(ColorDialog& d, int id, WORD code) {
    switch (id) {
    case IDOK: OnOk(d); return TRUE;
    case IDCANCEL: EndDialog(d.hwnd, FALSE); return TRUE;
    case COLOR_MIX: Open(d, true); return TRUE;
    case COLOR_ADD:
        d.custom[static_cast<size_t>(d.customChosen)] = d.rgb;
        d.customChosen = (d.customChosen + 1) % kCustomCount;
        Repaint(d, COLOR_CUSTOM1);
        return TRUE;
    case pshHelp:
        if (d.cc->hwndOwner) SendMessage(d.cc->hwndOwner, HelpMessage(), 0, reinterpret_cast<LPARAM>(d.cc));
        return TRUE;
    default:
        if (code == EN_CHANGE && !d.settingFields &&
            std::find(std::begin(kNumberFields), std::end(kNumberFields), id) != std::end(kNumberFields)) {
            OnNumberTyped(d, id);
            return TRUE;
        }
        return FALSE;
    }
}

BOOL Handle(ColorDialog& d, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SetRgbMessage()) {
        const COLORREF rgb = static_cast<COLORREF>(lParam) & 0xFFFFFF;
        d.basicChosen = BasicIndexOf(rgb);
        Repaint(d, COLOR_BOX1);
        SetColour(d, rgb, RgbToHls(rgb));
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND: return OnCommand(d, wParam, HIWORD(lParam));
    case WM_ENTERIDLE: ForwardEnterIdle(d.cc->hwndOwner, wParam, lParam); return TRUE;
    case WM_DESTROY: GiveBack(d); return FALSE;
    default: return FALSE;
    }
}

}  // namespace

ColorDialog* ColorDialogOf(HWND control) { return static_cast<ColorDialog*>(AttachedDialog(GetParent(control))); }

void SetColour(ColorDialog& d, COLORREF rgb, const Hls& hls, int from) {
    d.rgb = rgb;
    d.hls = hls;
    ShowNumbers(d, from);
    for (int id : {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT}) Repaint(d, id);
}

void ChooseBasic(ColorDialog& d, int index) {
    d.basicChosen = index;
    Repaint(d, COLOR_BOX1);
    SetColour(d, kBasicColors[index], RgbToHls(kBasicColors[index]));
}

void ChooseCustom(ColorDialog& d, int index) {
    d.customChosen = index;
    d.basicChosen = -1;
    Repaint(d, COLOR_BOX1);
    Repaint(d, COLOR_CUSTOM1);
    const COLORREF rgb = d.custom[static_cast<size_t>(index)];
    SetColour(d, rgb, RgbToHls(rgb));
}

BOOL CALLBACK ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<ColorDialog*>(lParam);
        d->hwnd = dialog;
        AttachDialog(dialog, d);
        InitColorDialog(*d);
        if (!d->hook || AttachedDialog(dialog) != d) return TRUE;
        return d->hook(dialog, message, wParam, reinterpret_cast<LPARAM>(d->cc)) ? TRUE : FALSE;
    }
    auto* d = static_cast<ColorDialog*>(AttachedDialog(dialog));
    if (!d) return FALSE;
    if (message == WM_NCDESTROY) DetachDialog(dialog);
    if (d->hook && d->hook(dialog, message, wParam, lParam)) {
        if (message == WM_DESTROY && AttachedDialog(dialog) == d) GiveBack(*d);
        return TRUE;
    }
    if (message == WM_NCDESTROY || AttachedDialog(dialog) != d) return FALSE;
    return Handle(*d, message, wParam, lParam);
}

}  // namespace zq::commdlg
