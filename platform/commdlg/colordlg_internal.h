// The colour dialog: its state, and what its files share (the template, the colour boxes,
// the colour field with its luminosity bar and sample, the dialog procedure).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "commdlg/colordlg_hls.h"
#include "commdlg/commdlg_internal.h"

namespace zq::commdlg {

inline constexpr int kBasicColumns = 8, kBasicRows = 6, kCustomRows = 2;
inline constexpr int kCustomCount = kBasicColumns * kCustomRows;

// The 48 basic colours, row by row as the dialog shows them.
extern const COLORREF kBasicColors[kBasicColumns * kBasicRows];

struct ColorDialog {
    CHOOSECOLOR* cc = nullptr;
    HWND hwnd;
    LPCCHOOKPROC hook = nullptr;  // only with CC_ENABLEHOOK
    COLORREF rgb = 0;             // the colour chosen so far
    Hls hls;                      // the same colour as the edit fields show it
    std::array<COLORREF, kCustomCount> custom{};
    int basicChosen = -1;   // the basic box framed, -1 for none
    int customChosen = 0;   // the custom box framed: where "Add to Custom Colors" puts the colour
    bool fullOpen = false;
    bool settingFields = false;  // the dialog itself is writing the edit fields
    WNDPROC boxesProc = nullptr;  // the controls' own procedures, under the dialog's
    WNDPROC customProc = nullptr;
    WNDPROC fieldProc = nullptr;
    WNDPROC lumProc = nullptr;
    WNDPROC sampleProc = nullptr;
    std::vector<uint32_t> fieldPixels;  // the hue and saturation field, made once for its size
    SIZE fieldSize{0, 0};
    std::vector<HWND> mixing;  // the controls right of the basic colours, shown when fully open
    int fullWidth = 0, narrowWidth = 0;  // of the dialog window
};

// ---- colordlg_template.cpp
std::vector<uint8_t> BuiltInColorTemplate();

// ---- colordlg_boxes.cpp: the basic and custom colour boxes (COLOR_BOX1, COLOR_CUSTOM1)
LRESULT CALLBACK ColorBoxesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- colordlg_field.cpp: the hue and saturation field (COLOR_RAINBOW), the luminosity
// bar with its arrow (COLOR_LUMSCROLL) and the sample (COLOR_CURRENT)
LRESULT CALLBACK ColorFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LumBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SampleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- colordlg_proc.cpp
BOOL CALLBACK ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog of a control of it.
ColorDialog* ColorDialogOf(HWND control);
// A new colour from a box, the field, the bar or an edit field: everything that shows it
// is brought up to date, but the edit field it came from (`from`, 0 for none).
void SetColour(ColorDialog& d, COLORREF rgb, const Hls& hls, int from = 0);
void ChooseBasic(ColorDialog& d, int index);
void ChooseCustom(ColorDialog& d, int index);

}  // namespace zq::commdlg
