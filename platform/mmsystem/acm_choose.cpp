// acmFormatChoose: the modal format chooser. The formats that meet the caller's
// restrictions are gathered first, by tag; the dialog lists the tags that have any in
// "Format:" and the chosen tag's formats in "Attributes:", and OK hands the selected one
// back in the caller's structure.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "acm_catalogue.h"
#include "acm_chooser_template.h"
#include "mmsystem.h"
#include "zq/bounded.h"

using namespace zq::mm;

namespace {

// The structure's size in the 16-bit layout, which programs put in cbStruct.
constexpr DWORD kFormatChooseSize = 228;

constexpr DWORD kKnownStyles = ACMFORMATCHOOSE_STYLEF_SHOWHELP | ACMFORMATCHOOSE_STYLEF_ENABLEHOOK |
                               ACMFORMATCHOOSE_STYLEF_ENABLETEMPLATE | ACMFORMATCHOOSE_STYLEF_ENABLETEMPLATEHANDLE |
                               ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT;
constexpr DWORD kUnsupportedStyles = ACMFORMATCHOOSE_STYLEF_ENABLEHOOK | ACMFORMATCHOOSE_STYLEF_ENABLETEMPLATE |
                                     ACMFORMATCHOOSE_STYLEF_ENABLETEMPLATEHANDLE;

struct Offer {
    const AcmTag* tag;
    std::vector<AcmFormat> formats;
};

struct Chooser {
    LPACMFORMATCHOOSE request;
    std::vector<Offer> offers;  // only tags with formats
    size_t shownTag = 0;        // the offer whose formats the attributes list shows
};

// The dialogs being run and their choosers (a dialog's own bytes cannot hold a pointer).
std::vector<std::pair<HWND, Chooser*>>& Running() {
    static std::vector<std::pair<HWND, Chooser*>> running;
    return running;
}

Chooser* ChooserOf(HWND dialog) {
    for (auto& [hwnd, chooser] : Running())
        if (hwnd == dialog) return chooser;
    return nullptr;
}

void ShowFormatsOf(HWND dialog, Chooser& c, size_t offer, size_t selected) {
    c.shownTag = offer;
    const HWND list = GetDlgItem(dialog, kChooserFormatList);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (const AcmFormat& f : c.offers[offer].formats) {
        const std::string name = AcmFormatName(f);
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The caller's format, with INITTOWFXSTRUCT, when it is among the offers; else the first.
std::pair<size_t, size_t> InitialChoice(const Chooser& c) {
    const ACMFORMATCHOOSE& r = *c.request;
    AcmFormat wanted;
    if (!(r.fdwStyle & ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT) || !ReadAcmFormat(r.pwfx, wanted)) return {0, 0};
    for (size_t t = 0; t < c.offers.size(); ++t) {
        if (c.offers[t].tag->tag != wanted.wfx.wFormatTag) continue;
        const auto& formats = c.offers[t].formats;
        const auto at = std::find(formats.begin(), formats.end(), wanted);
        return {t, at == formats.end() ? 0 : static_cast<size_t>(at - formats.begin())};
    }
    return {0, 0};
}

BOOL OnInitDialog(HWND dialog, Chooser& c) {
    if (c.request->pszTitle) SetWindowText(dialog, c.request->pszTitle);
    const HWND tags = GetDlgItem(dialog, kChooserTagList);
    for (const Offer& o : c.offers) SendMessage(tags, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(o.tag->name));
    const auto [tag, format] = InitialChoice(c);
    SendMessage(tags, CB_SETCURSEL, static_cast<WPARAM>(tag), 0);
    ShowFormatsOf(dialog, c, tag, format);
    return TRUE;  // the focus goes to the first control, the tag list
}

// OK: the selected format into the caller's structure, with its names.
void OnOk(HWND dialog, Chooser& c) {
    const LRESULT selected = SendDlgItemMessage(dialog, kChooserFormatList, CB_GETCURSEL, 0, 0);
    const Offer& offer = c.offers[c.shownTag];
    if (selected < 0 || static_cast<size_t>(selected) >= offer.formats.size()) {
        MessageBeep(0);
        return;
    }
    const AcmFormat& f = offer.formats[static_cast<size_t>(selected)];
    ACMFORMATCHOOSE& r = *c.request;
    if (!AcmFormatFits(f, r.cbwfx)) {
        EndDialog(dialog, ACMERR_NOTPOSSIBLE);
        return;
    }
    WriteAcmFormatInto(f, r.pwfx, r.cbwfx);
    zq::CopyString(r.szFormatTag, offer.tag->name);
    zq::CopyString(r.szFormat, AcmFormatName(f));
    if (r.pszName && r.cchName > 0) zq::CopyString(r.pszName, r.cchName, "");  // no custom formats here
    EndDialog(dialog, MMSYSERR_NOERROR);
}

BOOL CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* c = reinterpret_cast<Chooser*>(lParam);
        Running().emplace_back(dialog, c);
        return OnInitDialog(dialog, *c);
    }
    Chooser* c = ChooserOf(dialog);
    if (!c) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (wParam == kChooserTagList && HIWORD(lParam) == CBN_SELCHANGE) {
            const LRESULT tag = SendDlgItemMessage(dialog, kChooserTagList, CB_GETCURSEL, 0, 0);
            if (tag >= 0 && static_cast<size_t>(tag) < c->offers.size() && static_cast<size_t>(tag) != c->shownTag)
                ShowFormatsOf(dialog, *c, static_cast<size_t>(tag), 0);
            return TRUE;
        }
        if (wParam == IDOK) {
            OnOk(dialog, *c);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, ACMERR_CANCELED);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        std::erase_if(Running(), [dialog](const auto& entry) { return entry.first == dialog; });
        return FALSE;
    default: return FALSE;
    }
}

MMRESULT CheckRequest(const ACMFORMATCHOOSE* r) {
    if (!r || r->cbStruct < kFormatChooseSize) return MMSYSERR_INVALPARAM;
    if (r->fdwStyle & ~kKnownStyles) return MMSYSERR_INVALFLAG;
    if (r->fdwStyle & kUnsupportedStyles) return MMSYSERR_NOTSUPPORTED;
    if (!r->pwfx || r->cbwfx < sizeof(PCMWAVEFORMAT)) return MMSYSERR_INVALPARAM;
    if (r->hwndOwner && !IsWindow(r->hwndOwner)) return MMSYSERR_INVALHANDLE;
    return AcmCheckRestrictions(r->fdwEnum, r->pwfxEnum);
}

// Runs the dialog of an in-memory template; -1 when it cannot be made.
int RunChooser(Chooser& c) {
    const std::vector<uint8_t> bytes = ChooserTemplate();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    void* locked = GlobalLock(memory);
    if (!locked) {
        if (memory) GlobalFree(memory);
        return -1;
    }
    std::memcpy(locked, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    const int result = DialogBoxIndirectParam(GetModuleHandle("MSACM"), memory, c.request->hwndOwner, ChooserProc,
                                              reinterpret_cast<LPARAM>(&c));
    GlobalFree(memory);
    return result;
}

}  // namespace

MMRESULT acmFormatChoose(LPACMFORMATCHOOSE pafmtc) {
    if (MMRESULT r = CheckRequest(pafmtc)) return r;
    Chooser chooser{pafmtc, {}, 0};
    for (const AcmTag& tag : AcmTags()) {
        std::vector<AcmFormat> formats = AcmEnumerate(pafmtc->fdwEnum, pafmtc->pwfxEnum, tag.tag);
        if (!formats.empty()) chooser.offers.push_back({&tag, std::move(formats)});
    }
    if (chooser.offers.empty()) return ACMERR_NOTPOSSIBLE;
    const int result = RunChooser(chooser);
    return result < 0 ? MMSYSERR_NOMEM : static_cast<MMRESULT>(result);
}
