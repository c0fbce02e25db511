// The built-in colour dialog in dialog units: the basic and custom colours with their
// buttons on the left; on the right, shown when the dialog opens fully, the colour field,
// the luminosity bar, the sample and the fields of hue, saturation, luminosity, red, green
// and blue.
#include "commdlg/colordlg_internal.h"
#include "user/dialog_internal.h"

namespace zq::commdlg {
namespace {

constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

}  // namespace

std::vector<uint8_t> BuiltInColorTemplate() {
    user::DialogTemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 2, 0, 298, 184, "Color", {}, 8,
                                 "MS Sans Serif");
    const DWORD label = kVisible | SS_LEFT, rightLabel = kVisible | SS_RIGHT;
    const DWORD panel = kVisible | SS_LEFT | SS_NOPREFIX;
    const DWORD push = kVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
    const DWORD edit = kVisible | ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP;
    t.Item(kStatic, label, 4, 4, 140, 9, -1, "&Basic Colors:");
    t.Item(kStatic, panel | WS_TABSTOP | WS_GROUP, 4, 14, 140, 86, COLOR_BOX1, "");
    t.Item(kStatic, label, 4, 106, 140, 9, -1, "&Custom Colors:");
    t.Item(kStatic, panel | WS_TABSTOP | WS_GROUP, 4, 116, 140, 28, COLOR_CUSTOM1, "");
    t.Item(kButton, push, 4, 150, 140, 14, COLOR_MIX, "&Define Custom Colors >>");
    t.Item(kButton, kVisible | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 166, 44, 14, IDOK, "OK");
    t.Item(kButton, push, 52, 166, 44, 14, IDCANCEL, "Cancel");
    t.Item(kButton, push, 100, 166, 44, 14, pshHelp, "&Help");

    t.Item(kStatic, panel, 152, 4, 118, 116, COLOR_RAINBOW, "");
    t.Item(kStatic, panel, 274, 4, 20, 116, COLOR_LUMSCROLL, "");
    t.Item(kStatic, panel, 152, 124, 40, 26, COLOR_CURRENT, "");
    t.Item(kStatic, rightLabel | SS_NOPREFIX, 152, 152, 20, 9, COLOR_SOLID_LEFT, "Color");
    t.Item(kStatic, label | SS_NOPREFIX, 172, 152, 20, 9, COLOR_SOLID_RIGHT, "|Solid");
    struct Field {
        int x, y, labelId, id;
        const char* text;
    };
    const Field fields[] = {
        {194, 124, COLOR_HUEACCEL, COLOR_HUE, "Hu&e:"},    {194, 138, COLOR_SATACCEL, COLOR_SAT, "&Sat:"},
        {194, 152, COLOR_LUMACCEL, COLOR_LUM, "&Lum:"},    {240, 124, COLOR_REDACCEL, COLOR_RED, "&Red:"},
        {240, 138, COLOR_GREENACCEL, COLOR_GREEN, "&Green:"}, {240, 152, COLOR_BLUEACCEL, COLOR_BLUE, "Bl&ue:"},
    };
    for (const Field& f : fields) {
        const int labelWidth = f.x < 240 ? 20 : 26;
        t.Item(kStatic, rightLabel, f.x, f.y + 2, labelWidth, 9, f.labelId, f.text);
        t.Item(kEdit, edit, f.x + labelWidth + 2, f.y, 18, 12, f.id, "");
    }
    t.Item(kButton, push, 152, 166, 142, 14, COLOR_ADD, "&Add to Custom Colors");
    return t.Bytes();
}

}  // namespace zq::commdlg
