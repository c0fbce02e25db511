// Finding the file that serves a LOGFONT: the Liberation families behind the Windows
// faces straight from their package's files, any other family through fontconfig.
#pragma once

#include <cstdint>
#include <string>

#include "win/gdi.h"

namespace zq::gdi {

// The three families the Windows faces are served by.
enum class Generic : uint8_t { Sans, Serif, Mono };

const char* GenericFamily(Generic g);  // "Liberation Sans", ...

// The weight a LOGFONT asks for, 1 to 1000 (FW_DONTCARE is FW_NORMAL).
int RequestedWeight(const LOGFONT& lf);

struct FontLocation {
    std::string path;
    int index = 0;  // the face inside the file
};

// The file of a Liberation family in the LOGFONT's weight and slant, from the fixed
// place the fonts-liberation package puts it, chosen as fontconfig would choose it; false
// when that file is not there. Needs no library.
bool FindLiberationFile(Generic g, const LOGFONT& lf, FontLocation& out);

// fontconfig's best file for a family in the LOGFONT's weight and slant; false when
// fontconfig cannot be opened or has none. With `exact`, only a file of that very family
// counts (fontconfig otherwise always offers something). With `oldest`, of several
// versions of the family in that style the oldest is taken. The first call opens
// fontconfig. Not safe from several threads at once: font.cpp calls it under its lock.
enum class FamilyMatch : uint8_t { Exact, Nearest };
enum class Versions : uint8_t { Oldest, Best };
bool FindFileByFontconfig(const std::string& family, const LOGFONT& lf, FamilyMatch match, Versions versions,
                          FontLocation& out);

}  // namespace zq::gdi
