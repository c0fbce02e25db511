// The dialog demo's scripted session: a table of steps, each run when the program is idle
// in the place the step names. A step injects the keys and clicks a user would make,
// checks what the previous input did, and writes pictures; every step ends by posting a
// message, so the loop it runs in wakes and becomes idle again for the next one.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"
#include "user/inject.h"
#include "zqdlgdemo.h"

namespace dlgdemo {
namespace {

using zq::user::InjectClick;
using zq::user::InjectKey;
using zq::user::InjectKeyPress;

struct Session {
    bool running = false;
    std::string outDir;
    size_t step = 0;
    int failures = 0;
    int pictures = 0;
};
Session g_session;

void Expect(bool ok, const char* what) {
    if (ok) return;
    ++g_session.failures;
    std::printf("step %zu: expected %s\n", g_session.step + 1, what);
}

// ---- input as a user makes it
void PressWith(UINT modifier, UINT key) {
    InjectKey(modifier, true);
    InjectKeyPress(key);
    InjectKey(modifier, false);
}

void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isupper(c)) PressWith(VK_SHIFT, c);
        else InjectKeyPress(std::toupper(c));
    }
}

POINT CentreOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

std::string TextOf(HWND hwnd) {
    char text[64] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// ---- pictures: the windows as they lie on the screen, bottom window first
void Picture(const std::vector<HWND>& bottomFirst, const char* name) {
    const std::string path = g_session.outDir + "/" + name;
    if (ZqSaveWindowsAsPng(bottomFirst.data(), static_cast<int>(bottomFirst.size()), path.c_str())) ++g_session.pictures;
    else Expect(false, ("the picture " + path + " written").c_str());
}

// ---- the steps
struct Step {
    Place place;
    const char* caption;  // of the modal window the step expects, or null
    void (*run)(HWND shown);
};

void OpenSettingsByAccelerator(HWND) {
    Picture({g_demo.main}, "main.png");
    Expect(GetMenu(g_demo.main) != nullptr, "a menu bar on the main window");
    PressWith(VK_CONTROL, 'S');
}

void TypeName(HWND dlg) {
    Expect(GetFocus() == Item(dlg, IDC_NAME), "the focus in the name field");
    Expect(SendDlgItemMessage(dlg, IDC_NAME, EM_GETSEL, 0, 0) == MAKELRESULT(0, 7), "the name selected");
    Type("Evening");
}

void ChooseRepeatByArrow(HWND dlg) {
    Expect(TextOf(Item(dlg, IDC_NAME)) == "Evening", "the typed name");
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_DOWN);
}

void ToggleSoundBySpace(HWND dlg) {
    Expect(GetFocus() == Item(dlg, IDC_DAILY), "the focus on Daily");
    Expect(IsDlgButtonChecked(dlg, IDC_DAILY) && !IsDlgButtonChecked(dlg, IDC_ONCE), "Daily checked alone");
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_SPACE);
}

void ClickSpeak(HWND dlg) {
    Expect(!IsDlgButtonChecked(dlg, IDC_SOUND), "Sound unchecked by Space");
    InjectClick(CentreOf(Item(dlg, IDC_SPEAK)));
}

void ExtendTuneSelection(HWND dlg) {
    Expect(IsDlgButtonChecked(dlg, IDC_SPEAK) && GetFocus() == Item(dlg, IDC_SPEAK), "Speak checked and focused by the click");
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_DOWN);
    PressWith(VK_SHIFT, VK_DOWN);
}

void ChooseDeviceByArrow(HWND dlg) {
    Expect(SendDlgItemMessage(dlg, IDC_TUNES, LB_GETSELCOUNT, 0, 0) == 2, "two tunes selected");
    Expect(SendDlgItemMessage(dlg, IDC_TUNES, LB_GETSEL, 0, 0) == 0, "the first tune no longer selected");
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_DOWN);
}

void TypeVolume(HWND dlg) {
    Expect(SendDlgItemMessage(dlg, IDC_DEVICE, CB_GETCURSEL, 0, 0) == 1, "the second device chosen");
    InjectKeyPress(VK_TAB);
    Type("80");
}

void DropDeviceListByMouse(HWND dlg) {
    Expect(TextOf(Item(dlg, IDC_VOLUME)) == "80", "the typed volume");
    Picture({dlg}, "dialog.png");
    RECT combo;
    GetWindowRect(Item(dlg, IDC_DEVICE), &combo);
    InjectClick({combo.right - 6, (combo.top + combo.bottom) / 2});  // on the arrow button
}

// The dropped list lies just under the combo box.
HWND DroppedList(HWND dlg) {
    RECT combo;
    GetWindowRect(Item(dlg, IDC_DEVICE), &combo);
    return WindowFromPoint({combo.left + 4, combo.bottom + 4});
}

void ChooseDeviceByMouse(HWND dlg) {
    Expect(SendDlgItemMessage(dlg, IDC_DEVICE, CB_GETDROPPEDSTATE, 0, 0) != 0, "the device list dropped");
    const HWND list = DroppedList(dlg);
    Picture({dlg, list}, "dialog_dropped.png");
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    InjectClick(at);
}

void AcceptByEnter(HWND dlg) {
    Expect(SendDlgItemMessage(dlg, IDC_DEVICE, CB_GETCURSEL, 0, 0) == 2, "the third device clicked");
    Expect(!SendDlgItemMessage(dlg, IDC_DEVICE, CB_GETDROPPEDSTATE, 0, 0), "the list closed by the click");
    InjectKeyPress(VK_RETURN);
}

void OpenOptionsByKeyboard(HWND) {
    const Settings& s = g_demo.settings;
    Expect(g_demo.settingsResult == IDOK, "the dialog ended with OK");
    Expect(std::strcmp(s.name, "Evening") == 0 && s.repeat == 1 && !s.sound && s.speak, "the name and buttons kept");
    Expect(s.tunesChosen == 2 && s.firstTune == 1 && s.device == 2, "the tunes and device kept");
    Expect(std::strcmp(s.volume, "80") == 0 && s.snooze == 5, "the volume and snooze kept");
    Picture({g_demo.main}, "main_after.png");
    PressWith(VK_MENU, 'O');
}

void ChooseLoud(HWND popup) {
    Expect(popup != nullptr, "the Options popup open");
    Picture({g_demo.main, popup}, "menu.png");
    InjectKeyPress(VK_RETURN);
}

void OpenHelpByKeyboard(HWND) {
    Expect(!g_demo.loud, "Loud turned off by the menu");
    InjectKey(VK_MENU, true);
    InjectKey(VK_MENU, false);
}

void WalkToHelp(HWND) {
    InjectKeyPress(VK_LEFT);  // from File to the system menu
    InjectKeyPress(VK_LEFT);  // and round to Help
    InjectKeyPress(VK_DOWN);
}

void ChooseAbout(HWND popup) {
    Expect(popup != nullptr, "the Help popup open");
    InjectKeyPress('A');
}

void AnswerNo(HWND box) {
    Picture({box}, "msgbox.png");
    InjectKeyPress('N');
}

void OpenFileByMouse(HWND) {
    Expect(g_demo.aboutAnswer == IDNO, "the message box answered No");
    POINT client{0, 0};
    ClientToScreen(g_demo.main, &client);
    InjectClick({client.x + 14, client.y - GetSystemMetrics(SM_CYMENU) / 2});
}

void ChooseExit(HWND popup) {
    Expect(popup != nullptr, "the File popup open by the click");
    InjectKeyPress('X');
}

const Step kSteps[] = {
    {Place::MainLoop, nullptr, OpenSettingsByAccelerator},
    {Place::Dialog, "Demo Settings", TypeName},
    {Place::Dialog, "Demo Settings", ChooseRepeatByArrow},
    {Place::Dialog, "Demo Settings", ToggleSoundBySpace},
    {Place::Dialog, "Demo Settings", ClickSpeak},
    {Place::Dialog, "Demo Settings", ExtendTuneSelection},
    {Place::Dialog, "Demo Settings", ChooseDeviceByArrow},
    {Place::Dialog, "Demo Settings", TypeVolume},
    {Place::Dialog, "Demo Settings", DropDeviceListByMouse},
    {Place::Dialog, "Demo Settings", ChooseDeviceByMouse},
    {Place::Dialog, "Demo Settings", AcceptByEnter},
    {Place::MainLoop, nullptr, OpenOptionsByKeyboard},
    {Place::Menu, nullptr, ChooseLoud},
    {Place::MainLoop, nullptr, OpenHelpByKeyboard},
    {Place::Menu, nullptr, WalkToHelp},
    {Place::Menu, nullptr, ChooseAbout},
    {Place::Dialog, "About", AnswerNo},
    {Place::MainLoop, nullptr, OpenFileByMouse},
    {Place::Menu, nullptr, ChooseExit},
};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

const char* PlaceName(Place place) {
    switch (place) {
        case Place::MainLoop: return "the main loop";
        case Place::Dialog: return "a dialog";
        case Place::Menu: return "a menu";
    }
    return "?";
}

// The session went astray: nothing later can be trusted, so it ends here.
[[noreturn]] void Abandon(Place place, HWND shown) {
    std::printf("step %zu: expected %s \"%s\", but the program waits in %s \"%s\"\n", g_session.step + 1,
                PlaceName(kSteps[g_session.step].place),
                kSteps[g_session.step].caption ? kSteps[g_session.step].caption : "", PlaceName(place),
                shown ? TextOf(shown).c_str() : "");
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace

void StartSession(const char* outDir) {
    g_session.running = true;
    g_session.outDir = outDir;
}

bool SessionRunning() { return g_session.running; }

void SessionIdle(Place place, HWND shown) {
    if (g_session.step >= kStepCount) return;  // the last step's input is still being handled
    const Step& step = kSteps[g_session.step];
    if (step.place != place || (step.caption && (!shown || TextOf(shown) != step.caption))) Abandon(place, shown);
    step.run(shown);
    ++g_session.step;
    PostMessage(g_demo.main, WM_NULL, 0, 0);
}

int SessionResult() {
    const bool complete = g_session.step == kStepCount;
    std::printf("%zu of %zu steps, %d checks failed, %d pictures in %s\n", g_session.step, kStepCount,
                g_session.failures, g_session.pictures, g_session.outDir.c_str());
    return complete && g_session.failures == 0 ? 0 : 1;
}

}  // namespace dlgdemo
