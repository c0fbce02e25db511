// The fixture of the common dialog tests: the dialog tests' owner window and idle steps
// (a modal dialog is driven from its owner's WM_ENTERIDLE), a fresh data root with a small
// tree of files on C: and a second drive D:, a queue clock stepped by hand, and typing
// and clicking as a user does.
#pragma once

#include <unistd.h>

#include <cctype>
#include <string>

#include "commdlg.h"
#include "kernel/dospath.h"
#include "testsupport/temp_root.h"
#include "user/queue_internal.h"
#include "user/tests/dialog_fixture.h"

namespace zq::commdlg::test {

using user::test::DialogFixture;
using user::InjectKey;
using user::InjectKeyPress;
using user::test::SaveScreenPng;

class CommonDialogTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        char here[1024] = "";
        if (getcwd(here, sizeof here)) startDir_ = here;
        root_.WriteFile("SOUNDS/BELLS.WAV", "RIFF");
        root_.WriteFile("SOUNDS/CHIMES.WAV", "RIFF");
        root_.WriteFile("SOUNDS/GONG.WAV", "RIFF");
        root_.WriteFile("SOUNDS/NOTES.TXT", "notes");
        root_.WriteFile("SOUNDS/Morning Birds.wav", "RIFF");
        root_.WriteFile("SOUNDS/CLASSIC/PIANO.WAV", "RIFF");
        root_.WriteFile("SOUNDS/JAZZ/SAX.WAV", "RIFF");
        root_.WriteFile("README.TXT", "read me");
        root_.WriteFile("DOCS/LETTER.TXT", "letter");
        root_.WriteFile("../other/TUNES/FLUTE.WAV", "RIFF");
        root_.WriteFile("../platform.ini", "[drives]\nD=" + root_.dir() + "/other\n");
        kernel::ReloadPathConfiguration();
        EXPECT_EQ(DosSetCurrentDirectory("C:\\SOUNDS"), 0u);
        user::SetQueueClock([] { return Clock(); });
        Advance(100000);
    }

    void TearDown() override {
        DialogFixture::TearDown();
        user::SetQueueClock(nullptr);
        if (!startDir_.empty() && chdir(startDir_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << startDir_;
    }

    static DWORD& Clock() {
        static DWORD now = 0;
        return now;
    }
    // Time passes between a test's clicks, so that two of them make a double click only
    // when the test means one.
    static void Advance(DWORD ms = 1000) { Clock() += ms; }

    static std::string CurrentDirectory() {
        char dir[512] = "";
        DosGetCurrentDirectory(dir, sizeof dir);
        return dir;
    }

    // ---- input as a user makes it
    static void TypeText(const std::string& text) {
        for (const char ch : text) {
            const unsigned char c = static_cast<unsigned char>(ch);
            UINT vk = std::toupper(c);
            bool shift = std::isupper(c) != 0;
            switch (c) {
            case '.': vk = 0xBE; break;
            case '\\': vk = 0xDC; break;
            case ':': vk = 0xBA, shift = true; break;
            case '*': vk = '8', shift = true; break;
            case '?': vk = 0xBF, shift = true; break;
            case '_': vk = 0xBD, shift = true; break;
            case ' ': vk = VK_SPACE; break;
            default: break;
            }
            if (shift) TypeWith(VK_SHIFT, vk);
            else InjectKeyPress(vk);
        }
    }
    // Replaces the text of an edit field by typing, as a user selects it all and types.
    static void Retype(HWND edit, const std::string& text) {
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        TypeText(text);
    }
    static POINT CentreOf(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void Click(POINT screen) {
        Advance();
        user::InjectClick(screen);
    }
    static void DoubleClick(POINT screen) {
        Advance();
        user::InjectClick(screen);
        Advance(10);
        user::InjectClick(screen);
    }
    // A point inside an entry of a list box, in screen coordinates.
    static POINT ListItemPoint(HWND list, int index) {
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        POINT at{item.left + 20, (item.top + item.bottom) / 2};
        ClientToScreen(list, &at);
        return at;
    }
    static std::string Text(HWND hwnd) {
        char text[512] = "";
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    // The text of a message box.
    static std::string BoxText(HWND box) { return Text(GetDlgItem(box, 0xFFFF)); }
    static std::vector<std::string> Entries(HWND list) {
        std::vector<std::string> out;
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[300] = "";
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static std::vector<std::string> ComboEntries(HWND combo) {
        std::vector<std::string> out;
        const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[300] = "";
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static int IndexOf(const std::vector<std::string>& entries, const std::string& entry) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return static_cast<int>(i);
        return -1;
    }

    zq::test::TempRoot root_;
    std::string startDir_;
};

}  // namespace zq::commdlg::test
