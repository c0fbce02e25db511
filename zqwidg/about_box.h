// What the About box shows for a program: its title, version line, copyright and icon.
#pragma once

#include <windows.h>

#include <string>

namespace zq::widg {

struct AboutContent {
    std::string title;      // the main window's title, else the version's ProductName
    std::string version;    // "Version 1.00" from the version resource; "" without one
    std::string copyright;  // its LegalCopyright; "" without one
    HICON icon;             // icon 1 of the program, else its window class's, else the default
};

AboutContent ReadAboutContent(HWND hwnd, HINSTANCE instance);

// Control IDs of the box.
inline constexpr int kAboutIcon = 100, kAboutTitle = 101, kAboutVersion = 102, kAboutCopyright = 103,
                     kAboutLibrary = 104;

}  // namespace zq::widg
