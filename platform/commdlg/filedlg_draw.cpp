// The owner-drawn entries of the file dialogs: folders in the directory list (open down to
// the current directory, closed below it, indented by depth) and drives in the drive box,
// each a small picture in the 16-colour style before its name; only the name is
// highlighted when the entry is selected.
#include <algorithm>
#include <string>

#include "commdlg/filedlg_internal.h"
#include "kernel/dospath.h"

namespace zq::commdlg {
namespace {

constexpr int kIconWidth = 16;
constexpr int kIndent = 8;      // pixels per level of the directory tree
constexpr int kTextGap = 3;     // between a picture and its name

// Pictures as rows of colour letters: k black, w white, s light grey, g grey, y yellow,
// o dark yellow, e green; '.' leaves the background.
using Picture = const char* const[];
constexpr Picture kClosedFolder = {
    ".kkkk...........",
    "kyyyyk..........",
    "kkkkkkkkkkkkkkk.",
    "kwwwwwwwwwwwwok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "kwyyyyyyyyyyyok.",
    "koooooooooooook.",
    "kkkkkkkkkkkkkkk.",
};
// Open: the back of the folder, and its front leaning away.
constexpr Picture kOpenFolder = {
    ".kkkk...........",
    "kyyyyk..........",
    "kyyyyykkkkkkk...",
    "kyyyyyyyyyyyyk..",
    "kyyykkkkkkkkkkkk",
    "kyykwwwwwwwwwwk.",
    "kykwyyyyyyyyyk..",
    "kykwyyyyyyyyok..",
    "kkwyyyyyyyyok...",
    "kkwoooooooook...",
    "kkkkkkkkkkkk....",
};
constexpr Picture kFixedDrive = {
    "................",
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    "kwwwwwwwwwwwwwsk",
    "kwssssssssssssgk",
    "kwssssssssssssgk",
    "kwsssssssssseegk",
    "ksgggggggggggggk",
    ".kkkkkkkkkkkkkk.",
    "................",
};
constexpr Picture kRemovableDrive = {
    "................",
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    "kwwwwwwwwwwwwwsk",
    "kwsskkkkkkkkssgk",
    "kwssssssssssssgk",
    "kwsssssssssseegk",
    "ksgggggggggggggk",
    ".kkkkkkkkkkkkkk.",
    "................",
};
constexpr Picture kRemoteDrive = {
    "................",
    ".kkkkkkkkkkkkkk.",
    "kwwwwwwwwwwwwwsk",
    "kwssssssssssssgk",
    "kwsssssssssseegk",
    "ksgggggggggggggk",
    ".kkkkkkkkkkkkkk.",
    ".......kk.......",
    ".......kk.......",
    "kkkkkkkkkkkkkkkk",
    "................",
};
constexpr int kPictureRows = 11;

COLORREF Colour(char letter) {
    switch (letter) {
    case 'k': return RGB(0, 0, 0);
    case 'w': return RGB(255, 255, 255);
    case 's': return RGB(192, 192, 192);
    case 'g': return RGB(128, 128, 128);
    case 'y': return RGB(255, 255, 0);
    case 'o': return RGB(128, 128, 0);
    case 'e': return RGB(0, 255, 0);
    default: return CLR_INVALID;
    }
}

void DrawPicture(HDC dc, const char* const* rows, int left, int top) {
    for (int y = 0; y < kPictureRows; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (const COLORREF c = Colour(rows[y][x]); c != CLR_INVALID) SetPixel(dc, left + x, top + y, c);
}

int FontHeightOf(HWND window) {
    HDC dc = GetDC(window);
    const HFONT font(static_cast<WORD>(SendMessage(window, WM_GETFONT, 0, 0)));
    const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    return tm.tmHeight;
}

std::string ItemString(const DRAWITEMSTRUCT& dis) {
    const bool combo = dis.CtlType == ODT_COMBOBOX;
    const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const LRESULT length = SendMessage(dis.hwndItem, lengthMessage, static_cast<WPARAM>(dis.itemID), 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessage(dis.hwndItem, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(dis.itemID),
                                    reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

const char* const* DrivePicture(int drive) {
    switch (GetDriveType(drive)) {
    case DRIVE_REMOVABLE: return kRemovableDrive;
    case DRIVE_REMOTE: return kRemoteDrive;
    default: return kFixedDrive;
    }
}

}  // namespace

void MeasureFileDialogItem(HWND dialog, MEASUREITEMSTRUCT& mis) {
    const int text = FontHeightOf(dialog);
    // The drive box stays as high as the type box beside it; the folders get room for
    // their pictures.
    if (mis.CtlID == cmb2) mis.itemHeight = static_cast<UINT>(text + 2);
    else if (mis.CtlID == lst2) mis.itemHeight = static_cast<UINT>(std::max(text, kPictureRows + 5));
}

bool DrawFileDialogItem(const DRAWITEMSTRUCT& dis) {
    const bool folders = dis.CtlType == ODT_LISTBOX && dis.CtlID == lst2;
    const bool drives = dis.CtlType == ODT_COMBOBOX && dis.CtlID == cmb2;
    if (!folders && !drives) return false;
    const HDC dc = dis.hDC;
    FillRect(dc, &dis.rcItem, HBRUSH(COLOR_WINDOW + 1));
    if (static_cast<int>(dis.itemID) < 0) return true;

    const int depth = folders ? LOWORD(dis.itemData) : 0;
    const char* const* picture = drives ? DrivePicture(static_cast<int>(dis.itemData))
                                 : HIWORD(dis.itemData) == static_cast<WORD>(FolderKind::Open) ? kOpenFolder
                                                                                             : kClosedFolder;
    const int left = dis.rcItem.left + 2 + depth * kIndent;
    const int height = dis.rcItem.bottom - dis.rcItem.top;
    DrawPicture(dc, picture, left, dis.rcItem.top + (height - kPictureRows) / 2);

    const std::string text = ItemString(dis);
    const int textLeft = left + kIconWidth + kTextGap;
    const int width = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
    RECT box{textLeft - 1, dis.rcItem.top, std::min<int>(textLeft + width + 2, dis.rcItem.right), dis.rcItem.bottom};
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    if (selected) FillRect(dc, &box, HBRUSH(COLOR_HIGHLIGHT + 1));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(dis.itemState & ODS_DISABLED ? COLOR_GRAYTEXT
                                 : selected                   ? COLOR_HIGHLIGHTTEXT
                                                              : COLOR_WINDOWTEXT));
    RECT textRect{textLeft, dis.rcItem.top, dis.rcItem.right, dis.rcItem.bottom};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (dis.itemState & ODS_FOCUS) DrawFocusRect(dc, &box);
    return true;
}

}  // namespace zq::commdlg
