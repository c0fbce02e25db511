// The common dialogs demo's scripted session: a table of steps, each run when the program
// is idle in the place the step names (its main loop, or the modal loop of the dialog or
// message box with the caption given). A step checks what the previous input did, injects
// the keys and clicks a user would make next, and writes pictures; every step ends by
// posting a message, so the loop it runs in wakes and becomes idle again for the next.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo.h"
#include "user/inject.h"
#include "zqcdlgdemo.h"

namespace cdlgdemo {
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
    for (const char* p = text; *p; ++p) InjectKeyPress(std::toupper(static_cast<unsigned char>(*p)));
}

POINT CentreOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT EntryPoint(HWND list, int index) {
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    POINT at{item.left + 24, (item.top + item.bottom) / 2};
    ClientToScreen(list, &at);
    return at;
}

std::string TextOf(HWND hwnd) {
    char text[300] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string Entry(HWND list, int index) {
    char text[300] = "";
    if (SendMessage(list, LB_GETTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof text))
        SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

int Number(HWND dlg, int id) { return static_cast<int>(GetDlgItemInt(dlg, id, nullptr, FALSE)); }

void Picture(HWND hwnd, const char* name) {
    const std::string path = g_session.outDir + "/" + name;
    if (ZqSaveWindowAsPng(hwnd, path.c_str())) ++g_session.pictures;
    else Expect(false, ("the picture " + path + " written").c_str());
}

// ---- the files the dialogs show
void MakeFile(const char* path) {
    const HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR) return;
    _lwrite(file, "RIFF", 4);
    _lclose(file);
}

void MakeFiles() {
    for (const char* dir : {"C:\\CDEMO", "C:\\CDEMO\\SOUNDS", "C:\\CDEMO\\SONGS"}) DosCreateDirectory(dir);
    for (const char* file : {"C:\\CDEMO\\SOUNDS\\BELLS.WAV", "C:\\CDEMO\\SOUNDS\\GONG.WAV", "C:\\CDEMO\\SONGS\\TUNE.MID",
                             "C:\\CDEMO\\NOTES.TXT"})
        MakeFile(file);
}

// ---- the steps
struct Step {
    Place place;
    const char* caption;  // of the modal window the step expects, or null
    void (*run)(HWND shown);
};

void OpenByAccelerator(HWND) {
    MakeFiles();
    Expect(DosSetCurrentDirectory("C:\\CDEMO") == 0, "C:\\CDEMO as the current directory");
    Picture(g_demo.main, "main.png");
    PressWith(VK_CONTROL, 'O');
}

void OpenSoundsByDoubleClick(HWND dlg) {
    Expect(TextOf(GetDlgItem(dlg, stc1)) == "c:\\cdemo", "the dialog in c:\\cdemo");
    const HWND folders = GetDlgItem(dlg, lst2);
    Expect(Entry(folders, 3) == "sounds", "sounds among the subdirectories");
    Expect(SendDlgItemMessage(dlg, lst1, LB_GETCOUNT, 0, 0) == 0, "no wave files in c:\\cdemo");
    const POINT at = EntryPoint(folders, 3);
    InjectClick(at);
    InjectClick(at);
}

void TypeNameWithoutExtension(HWND dlg) {
    Expect(TextOf(GetDlgItem(dlg, stc1)) == "c:\\cdemo\\sounds", "the dialog in c:\\cdemo\\sounds");
    Expect(Entry(GetDlgItem(dlg, lst1), 1) == "gong.wav", "gong.wav listed");
    Picture(dlg, "open.png");
    PressWith(VK_MENU, 'N');  // "File Name:"
    Type("gong");
    InjectKeyPress(VK_RETURN);
}

void LoadByAccelerator(HWND) {
    Expect(g_demo.fileResult && std::strcmp(g_demo.file, "c:\\cdemo\\sounds\\gong.wav") == 0,
           "gong.wav opened, its extension added");
    PressWith(VK_CONTROL, 'L');
}

void CheckPreview(HWND dlg) {
    Expect(TextOf(GetDlgItem(dlg, stc1)) == "c:\\cdemo\\sounds", "the Load dialog where Open was left");
    InjectClick(CentreOf(GetDlgItem(dlg, IDC_PREVIEW)));
}

void ClickBells(HWND dlg) {
    Expect(g_demo.preview && IsDlgButtonChecked(dlg, IDC_PREVIEW), "Preview checked");
    InjectClick(EntryPoint(GetDlgItem(dlg, lst1), 0));
}

void AcceptByClick(HWND dlg) {
    Expect(TextOf(GetDlgItem(dlg, IDC_PREVIEWTEXT)) == "Playing bells.wav", "the hook previewing bells.wav");
    Expect(TextOf(GetDlgItem(dlg, edt1)) == "bells.wav", "the selected file in the name field");
    Picture(dlg, "loadfile.png");
    InjectClick(CentreOf(GetDlgItem(dlg, IDOK)));
}

void SaveByAccelerator(HWND) {
    Expect(g_demo.fileResult && std::strcmp(g_demo.file, "c:\\cdemo\\sounds\\bells.wav") == 0, "bells.wav loaded");
    Expect(g_demo.previews == 1, "one preview");
    PressWith(VK_CONTROL, 'S');
}

void SaveOverBells(HWND dlg) {
    Expect(TextOf(GetDlgItem(dlg, edt1)) == "bells.wav", "the file's name offered");
    InjectKeyPress(VK_RETURN);
}

void AnswerReplace(HWND box) {
    Picture(box, "replace.png");
    InjectKeyPress('Y');
}

void ColourByAccelerator(HWND) {
    Expect(g_demo.fileResult && std::strcmp(g_demo.file, "c:\\cdemo\\sounds\\bells.wav") == 0, "saved over bells.wav");
    PressWith(VK_CONTROL, 'K');
}

void ClickBasicColour(HWND dlg) {
    Picture(dlg, "color.png");
    // The sixth box of the second row.
    const HWND boxes = GetDlgItem(dlg, COLOR_BOX1);
    RECT r;
    GetClientRect(boxes, &r);
    POINT at{r.right * 11 / 16, r.bottom * 3 / 12};
    ClientToScreen(boxes, &at);
    InjectClick(at);
}

void DefineCustomColours(HWND dlg) {
    Expect(Number(dlg, COLOR_RED) == 0 && Number(dlg, COLOR_GREEN) == 128 && Number(dlg, COLOR_BLUE) == 192,
           "the basic colour 0, 128, 192 chosen");
    InjectClick(CentreOf(GetDlgItem(dlg, COLOR_MIX)));
}

void TypeRed(HWND dlg) {
    Expect(IsWindowVisible(GetDlgItem(dlg, COLOR_RAINBOW)) != FALSE, "the colour field shown");
    PressWith(VK_MENU, 'R');
    Type("200");
}

void AddToCustom(HWND dlg) {
    Expect(Number(dlg, COLOR_RED) == 200 && Number(dlg, COLOR_HUE) != 140, "red typed, the hue following");
    Picture(dlg, "color_full.png");
    PressWith(VK_MENU, 'A');
}

// Alt+A left the focus on "Add to Custom Colors", which Enter would press again.
void AcceptColour(HWND dlg) { InjectClick(CentreOf(GetDlgItem(dlg, IDOK))); }

void Close(HWND) {
    Expect(g_demo.colourResult && g_demo.colour == RGB(200, 128, 192), "the colour 200, 128, 192 chosen");
    Expect(g_demo.custom[0] == RGB(200, 128, 192) && g_demo.custom[1] == RGB(255, 255, 255),
           "the colour added as the first custom colour");
    Picture(g_demo.main, "main_after.png");
    PressWith(VK_MENU, VK_F4);
}

const Step kSteps[] = {
    {Place::MainLoop, nullptr, OpenByAccelerator},
    {Place::Dialog, "Open", OpenSoundsByDoubleClick},
    {Place::Dialog, "Open", TypeNameWithoutExtension},
    {Place::MainLoop, nullptr, LoadByAccelerator},
    {Place::Dialog, "Load File", CheckPreview},
    {Place::Dialog, "Load File", ClickBells},
    {Place::Dialog, "Load File", AcceptByClick},
    {Place::MainLoop, nullptr, SaveByAccelerator},
    {Place::Dialog, "Save Recording", SaveOverBells},
    {Place::Dialog, "Save Recording", AnswerReplace},
    {Place::MainLoop, nullptr, ColourByAccelerator},
    {Place::Dialog, "Color", ClickBasicColour},
    {Place::Dialog, "Color", DefineCustomColours},
    {Place::Dialog, "Color", TypeRed},
    {Place::Dialog, "Color", AddToCustom},
    {Place::Dialog, "Color", AcceptColour},
    {Place::MainLoop, nullptr, Close},
};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

// The session went astray: nothing later can be trusted, so it ends here.
[[noreturn]] void Abandon(Place place, HWND shown) {
    const Step& step = kSteps[g_session.step];
    std::printf("step %zu: expected %s \"%s\", but the program waits in %s \"%s\"\n", g_session.step + 1,
                step.place == Place::MainLoop ? "the main loop" : "a dialog", step.caption ? step.caption : "",
                place == Place::MainLoop ? "the main loop" : "a dialog", shown ? TextOf(shown).c_str() : "");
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

}  // namespace cdlgdemo
