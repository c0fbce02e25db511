// The common settings: read at creation with their defaults, written at the end when
// saving (a docked applet leaves its window keys alone), SaveOnExit written at once by 711.
#include <vector>

#include "frame/frame.h"
#include "frame/settings_text.h"

namespace zq::frame {
namespace {

const char* Section() { return g_frame.title; }
const char* File() { return g_frame.settingsFile; }

void WriteNumbers(const char* key, const char* form, int a, int b = 0, int c = 0) {
    char text[48];
    FormatNumbers(text, sizeof text, form, a, b, c);
    WritePrivateProfileString(Section(), key, text, File());
}

}  // namespace

void FrameReadSettings(HWND main) {
    const AppletTable& t = *g_frame.table;
    g_frame.main = main;
    g_frame.fullSize = TRUE;
    g_frame.saveOnExit = TRUE;

    // DisplayColor, in as many characters as the applet reads.
    std::vector<char> colour(static_cast<size_t>(t.colorReadLimit > 0 ? t.colorReadLimit : 1) + 1, '\0');
    GetPrivateProfileString(Section(), "DisplayColor", "0,255,255", colour.data(), t.colorReadLimit, File());
    g_frame.displayColor = ParseDisplayColor(colour.data(), t.colorMissingIsDefault);
    g_frame.dimColor = DimColor(g_frame.displayColor);
    MakeColorObjects();

    g_frame.saveOnExit = GetPrivateProfileInt(Section(), "SaveOnExit", 1, File()) != 0;
    if (t.readsLongNames) g_frame.longNames = GetPrivateProfileInt(Section(), "LongNames", 1, File()) != 0;
    if (t.topmostKey && (!t.topmostStandaloneOnly || !IsDocked()))
        g_frame.topmost = GetPrivateProfileInt(Section(), t.topmostKey, 0, File()) != 0;
    if (IsDocked()) return;

    if (t.fullSize != FullSizeRule::None)
        g_frame.fullSize = GetPrivateProfileInt(Section(), "FullSize", 1, File()) != 0;
    if (t.readsMixerFile)
        GetPrivateProfileString(Section(), "MixerFile", "", g_frame.mixerFile, sizeof g_frame.mixerFile, File());
    char position[64];
    GetPrivateProfileString(Section(), "Position", "0,0", position, sizeof position, File());
    const POINT at = ParsePosition(position);
    UINT flags = SWP_NOSIZE | SWP_NOZORDER;
    if (t.positionNoActivate) flags |= SWP_NOACTIVATE;
    SetWindowPos(main, HWND(), at.x, at.y, 0, 0, flags);
}

void SaveSettings() {
    const AppletTable& t = *g_frame.table;
    if (g_frame.hooks.saveOwnSettings) g_frame.hooks.saveOwnSettings();
    const COLORREF c = g_frame.displayColor;
    WriteNumbers("DisplayColor", t.forms.displayColor, GetRValue(c), GetGValue(c), GetBValue(c));
    if (IsDocked()) return;  // the rack keeps the window keys of its units
    WriteNumbers("SaveOnExit", t.forms.saveOnExitAtExit, g_frame.saveOnExit ? 1 : 0);
    if (t.fullSize != FullSizeRule::None) WriteNumbers("FullSize", t.forms.fullSize, g_frame.fullSize ? 1 : 0);
    // The clock keeps the place it had before it was minimized.
    if (!(t.positionKeptWhileMinimized && IsIconic(g_frame.main))) {
        RECT r;
        GetWindowRect(g_frame.main, &r);
        WriteNumbers("Position", t.forms.position, r.left, r.top);
    }
    if (t.topmostKey) WriteNumbers(t.topmostKey, "%u", g_frame.topmost ? 1 : 0);
}

}  // namespace zq::frame
