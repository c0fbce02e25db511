// Font files: the Liberation families from their package's fixed files, other families
// through fontconfig, which is opened only when such a family is asked for.
#include "gdi/font_files.h"

#include <unistd.h>

#include <algorithm>

#include "gdi/fontconfig_library.h"
#include "kernel/ansi_case.h"

namespace zq::gdi {

namespace {

// Where Debian's fonts-liberation package puts the files, under fixed names.
constexpr const char* kLiberationDir = "/usr/share/fonts/truetype/liberation/";

// fontconfig ranks the files of a family by the distance of the asked weight from each
// file's weight, both on its own scale (FcWeightFromOpenTypeDouble: 400 is 80, 500 is 100,
// 600 is 180, 700 is 200). Regular (80) and Bold (200) are equally far from 140, which is
// weight 550; at that tie the file fontconfig lists first wins, and it lists a directory's
// files in the order of their names: Bold before Regular, BoldItalic before Italic. So
// from 550 up the bold file is taken.
constexpr int kBoldFromWeight = 550;

const char* StyleName(bool bold, bool italic) {
    if (bold) return italic ? "BoldItalic" : "Bold";
    return italic ? "Italic" : "Regular";
}

const char* FileFamily(Generic g) {
    switch (g) {
        case Generic::Serif: return "Serif";
        case Generic::Mono: return "Mono";
        case Generic::Sans: break;
    }
    return "Sans";
}

// fontconfig::FcInit once, the first time a family is looked up through it.
bool FontconfigReady() {
    static const bool ready = fontconfig::Available() && fontconfig::FcInit() == FcTrue;
    return ready;
}

bool HasFamily(FcPattern* font, std::string_view family) {
    FcChar8* name;
    for (int n = 0; fontconfig::FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        if (kernel::AnsiEqualNoCase(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

int IntOf(FcPattern* font, const char* property) {
    int v = 0;
    fontconfig::FcPatternGetInteger(font, property, 0, &v);
    return v;
}

}  // namespace

const char* GenericFamily(Generic g) {
    switch (g) {
        case Generic::Serif: return "Liberation Serif";
        case Generic::Mono: return "Liberation Mono";
        case Generic::Sans: break;
    }
    return "Liberation Sans";
}

int RequestedWeight(const LOGFONT& lf) {
    return lf.lfWeight <= FW_DONTCARE ? FW_NORMAL : std::min(lf.lfWeight, 1000);
}

bool FindLiberationFile(Generic g, const LOGFONT& lf, FontLocation& out) {
    std::string path = std::string(kLiberationDir) + "Liberation" + FileFamily(g) + '-' +
                       StyleName(RequestedWeight(lf) >= kBoldFromWeight, lf.lfItalic != 0) + ".ttf";
    if (access(path.c_str(), R_OK) != 0) return false;
    out.path = std::move(path);
    out.index = 0;
    return true;
}

// Of several versions of a family in one style the oldest is taken because Debian may
// carry Liberation 1.x and 2.x side by side, and 1.x, the one the suite depends on, has
// the hinting made for black-and-white rendering; the metrics then do not depend on which
// packages happen to be installed.
bool FindFileByFontconfig(const std::string& family, const LOGFONT& lf, FamilyMatch match, Versions versions,
                          FontLocation& out) {
    if (!FontconfigReady()) return false;
    FcPattern* pattern = fontconfig::FcPatternCreate();
    if (!pattern) return false;
    fontconfig::FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fontconfig::FcPatternAddDouble(pattern, FC_WEIGHT, fontconfig::FcWeightFromOpenTypeDouble(RequestedWeight(lf)));
    fontconfig::FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fontconfig::FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    fontconfig::FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fontconfig::FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* sorted = fontconfig::FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    fontconfig::FcPatternDestroy(pattern);
    if (!sorted) return false;
    FcPattern* best = sorted->nfont > 0 ? sorted->fonts[0] : nullptr;
    if (best && match == FamilyMatch::Exact && !HasFamily(best, family)) best = nullptr;
    if (best && versions == Versions::Oldest) {
        FcChar8* name;
        std::string bestFamily = fontconfig::FcPatternGetString(best, FC_FAMILY, 0, &name) == FcResultMatch
                                     ? reinterpret_cast<const char*>(name) : "";
        for (int i = 1; i < sorted->nfont; ++i) {
            FcPattern* other = sorted->fonts[i];
            if (HasFamily(other, bestFamily) && IntOf(other, FC_WEIGHT) == IntOf(best, FC_WEIGHT) &&
                IntOf(other, FC_SLANT) == IntOf(best, FC_SLANT) && IntOf(other, FC_WIDTH) == IntOf(best, FC_WIDTH) &&
                IntOf(other, FC_FONTVERSION) < IntOf(best, FC_FONTVERSION))
                best = other;
        }
    }
    FcChar8* file;
    bool ok = best && fontconfig::FcPatternGetString(best, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.path = reinterpret_cast<const char*>(file);
        out.index = IntOf(best, FC_INDEX);
    }
    fontconfig::FcFontSetDestroy(sorted);
    return ok;
}

}  // namespace zq::gdi
