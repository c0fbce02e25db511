// Font realization: matching a LOGFONT to a file, Windows' TrueType cell metrics, hinted
// integer advances and the glyph cache. FreeType is used only here; the files are found
// by font_files.cpp.
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "gdi/font_files.h"
#include "kernel/ansi_case.h"
#include "kernel/ansi_codepage.h"

// fontconfig, once opened, keeps a few blocks of its configuration unreferenced for the
// life of the process. Under the leak checker (sanitizer builds) every program that looks
// a face up through it would report them at exit, so they are declared known here, once
// for every program.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
#endif

namespace zq::gdi {

namespace {

// FreeType objects are not thread-safe: every call into FreeType or fontconfig holds this.
// Recursive, as dropping a cached face (which frees its FreeType size) may happen while
// it is held.
std::recursive_mutex& Lock() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

}  // namespace

struct FontFile {
    FT_Face face = nullptr;
    ~FontFile() {
        if (face) FT_Done_Face(face);
    }
};

struct FontSize {
    std::shared_ptr<FontFile> file;
    FT_Size size = nullptr;
    bool smooth = false;
    std::array<FT_UInt, 256> glyphIndex{};
    mutable std::array<std::unique_ptr<Glyph>, 256> glyphs;  // filled under Lock()
    ~FontSize() {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        if (size) FT_Done_Size(size);
    }
};

namespace {

// Small text is hinted for black and white, crisp as on a Windows 3.1 screen: the fonts'
// own hinting fits every stem to whole pixels. From this size up stair steps show more
// than blur does, so larger text is anti-aliased (still hinted).
constexpr int kSmoothFromPixels = 18;

// Measuring and rendering load glyphs alike, so that a glyph fills the advance it was
// measured with.
FT_Int32 LoadFlags(bool smooth) { return smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO; }

// Process-wide state, made once and kept to the end (faces held by font objects may
// outlive any static destructor).
struct Library {
    FT_Library ft = nullptr;
    std::map<std::string, std::shared_ptr<FontFile>> files;    // by path and index
    std::map<std::string, std::shared_ptr<FontFile>> matches;  // by StyleKey
    std::map<std::string, std::shared_ptr<FontFace>> realized;  // by the LOGFONT's key
};

Library& Lib() {
    static Library* lib = [] {
        auto* l = new Library;
        if (FT_Init_FreeType(&l->ft) != 0) l->ft = nullptr;
        return l;
    }();
    return *lib;
}

std::shared_ptr<FontFile> OpenFile(const std::string& path, int index) {
    Library& lib = Lib();
    if (!lib.ft) return nullptr;
    std::string key = path + '#' + std::to_string(index);
    if (auto it = lib.files.find(key); it != lib.files.end()) return it->second;
    auto file = std::make_shared<FontFile>();
    if (FT_New_Face(lib.ft, path.c_str(), index, &file->face) != 0) {
        file->face = nullptr;
        file.reset();
    } else if (!FT_IS_SCALABLE(file->face) || file->face->units_per_EM == 0) {
        file.reset();  // bitmap-only fonts cannot be scaled to the Windows sizes
    }
    lib.files[key] = file;  // a failure is remembered too
    return file;
}

// ---- Matching

struct Alias {
    const char* name;
    Generic generic;
};
// Windows' own faces, served by the metric-compatible Liberation families.
constexpr Alias kAliases[] = {
    {"Arial", Generic::Sans},        {"Helvetica", Generic::Sans},       {"Helv", Generic::Sans},
    {"MS Sans Serif", Generic::Sans}, {"System", Generic::Sans},          {"Small Fonts", Generic::Sans},
    {"Times New Roman", Generic::Serif}, {"Tms Rmn", Generic::Serif},    {"Times", Generic::Serif},
    {"MS Serif", Generic::Serif},    {"Courier New", Generic::Mono},     {"Courier", Generic::Mono},
    {"Terminal", Generic::Mono},     {"Fixedsys", Generic::Mono},
};

Generic GenericOf(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return Generic::Mono;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return Generic::Serif;
    return Generic::Sans;
}

std::string Utf8(std::string_view ansi) {
    std::string out;
    for (unsigned char c : ansi) {
        char32_t u = kernel::AnsiToUnicode(c);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

std::shared_ptr<FontFile> FindMatch(const LOGFONT& lf) {
    std::string_view name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    Generic generic = GenericOf(lf.lfPitchAndFamily);
    bool alias = false;
    for (const Alias& a : kAliases)
        if (kernel::AnsiEqualNoCase(a.name, name)) {
            generic = a.generic;
            alias = true;
        }
    FontLocation at;
    if (!name.empty() && !alias &&
        FindFileByFontconfig(Utf8(name), lf, FamilyMatch::Exact, Versions::Best, at))
        if (auto file = OpenFile(at.path, at.index)) return file;
    // The Windows faces, and every name not found: a Liberation family, without fontconfig
    // while its package's files are there.
    if (FindLiberationFile(generic, lf, at))
        if (auto file = OpenFile(at.path, at.index)) return file;
    if (FindFileByFontconfig(GenericFamily(generic), lf, FamilyMatch::Nearest, Versions::Oldest, at))
        return OpenFile(at.path, at.index);
    return nullptr;
}

// ---- Metrics

int Round(double v) { return static_cast<int>(std::lround(v)); }

int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

BYTE FamilyOf(FT_Face face, const TT_OS2* os2) {
    if (FT_IS_FIXED_WIDTH(face)) return FF_MODERN;
    if (os2) {
        const FT_Byte* panose = os2->panose;
        if (panose[0] == 2 && panose[1] >= 2 && panose[1] <= 10) return FF_ROMAN;
        if (panose[0] == 3) return FF_SCRIPT;
        if (panose[0] == 4) return FF_DECORATIVE;
    }
    return FF_SWISS;
}

// The metrics of a font that could not be found: a plausible cell, nothing else.
std::shared_ptr<FontFace> NullFace(const LOGFONT& lf) {
    auto face = std::make_shared<FontFace>();
    TEXTMETRIC& tm = face->metrics;
    long long h = lf.lfHeight == 0 ? kDefaultCellHeight : std::llabs(static_cast<long long>(lf.lfHeight));
    tm.tmHeight = Clamp(h, 1, kMaxFontPixels);
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmWeight = RequestedWeight(lf);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    return face;
}

std::shared_ptr<FontFace> Realize(const LOGFONT& lf, std::shared_ptr<FontFile> file) {
    if (!file) return NullFace(lf);
    FT_Face f = file->face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;
    const int upem = f->units_per_EM;

    // The cell: Windows measures it by the OS/2 "win" metrics.
    long long winAscent = f->ascender, winDescent = -f->descender;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = upem;
        winDescent = 0;
    }
    const long long cellUnits = winAscent + winDescent;

    auto face = std::make_shared<FontFace>();
    TEXTMETRIC& tm = face->metrics;
    int ppem;
    long long height = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight;
    if (height > 0) {
        // A cell height: the em follows from it, the ascent takes its share of the cell.
        tm.tmHeight = Clamp(height, 1, kMaxFontPixels);
        ppem = Clamp(std::llround(static_cast<double>(tm.tmHeight) * upem / cellUnits), 1, kMaxFontPixels);
        tm.tmAscent = Round(static_cast<double>(winAscent) * tm.tmHeight / cellUnits);
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
    } else {
        // A character height: the em itself.
        ppem = Clamp(-height, 1, kMaxFontPixels);
        tm.tmAscent = Clamp(std::llround(static_cast<double>(winAscent) * ppem / upem), 0, kMaxFontPixels);
        tm.tmDescent = Clamp(std::llround(static_cast<double>(winDescent) * ppem / upem), 0, kMaxFontPixels);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
    }
    const double scaleY = static_cast<double>(ppem) / upem;
    tm.tmInternalLeading = tm.tmHeight - ppem;

    // lfWidth asks for an average character width: the em is stretched to give it.
    int avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    int ppemX = ppem;
    if (lf.lfWidth != 0) {
        long long w = Clamp(std::llabs(static_cast<long long>(lf.lfWidth)), 1, kMaxFontPixels);
        ppemX = Clamp(std::llround(static_cast<double>(w) * upem / avgUnits), 1, kMaxFontPixels);
    }
    const double scaleX = static_cast<double>(ppemX) / upem;

    auto size = std::make_shared<FontSize>();
    size->file = file;
    size->smooth = std::min(ppem, ppemX) >= kSmoothFromPixels;
    if (FT_New_Size(f, &size->size) != 0 || FT_Activate_Size(size->size) != 0 ||
        FT_Set_Pixel_Sizes(f, ppemX, ppem) != 0)
        return NullFace(lf);

    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    if (hhea) {
        long long gap = hhea->Line_Gap - (cellUnits - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = Round(std::max(0LL, gap) * scaleY);
    }
    tm.tmAveCharWidth = Round(avgUnits * scaleX);
    tm.tmMaxCharWidth = Round(f->max_advance_width * scaleX);
    tm.tmWeight = os2 && os2->usWeightClass > 0 ? os2->usWeightClass : RequestedWeight(lf);
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;  // one below the first, as TrueType fonts report it
    tm.tmBreakChar = 0x20;
    // Windows sets the "fixed pitch" bit for variable-pitch fonts.
    tm.tmPitchAndFamily = FamilyOf(f, os2) | TMPF_TRUETYPE | TMPF_VECTOR |
                          (FT_IS_FIXED_WIDTH(f) ? 0 : TMPF_FIXED_PITCH);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;

    for (int c = 0; c < 256; ++c)
        size->glyphIndex[c] = FT_Get_Char_Index(f, kernel::AnsiToUnicode(static_cast<unsigned char>(c)));

    // Decoration lines: the underline by the font's own position and thickness (its
    // centre below the baseline), the strike-out by the OS/2 values.
    int thickness = std::max(1, Round(f->underline_thickness * scaleY));
    double centre = -f->underline_position * scaleY;
    face->underlineHeight = thickness;
    face->underlineTop = tm.tmAscent + std::max(0, Round(centre - thickness / 2.0));
    int strikeSize = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : f->underline_thickness;
    int strikePos = os2 && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : upem / 4;
    face->strikeHeight = std::max(1, Round(strikeSize * scaleY));
    face->strikeTop = tm.tmAscent - Round(strikePos * scaleY);
    // Both stay inside the cell.
    auto inside = [&](int& top, int& h) {
        h = std::min(h, tm.tmHeight);
        top = std::clamp(top, 0, tm.tmHeight - h);
    };
    inside(face->underlineTop, face->underlineHeight);
    inside(face->strikeTop, face->strikeHeight);

    face->family = f->family_name ? f->family_name : "";
    face->size = std::move(size);
    return face;
}

// What decides the file: the name, the weight, the slant, pitch and family.
std::string StyleKey(const LOGFONT& lf) {
    std::string key = std::to_string(RequestedWeight(lf)) + ',' + std::to_string(lf.lfItalic != 0) + ',' +
                      std::to_string(lf.lfPitchAndFamily) + ',';
    for (size_t i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
        key.push_back(static_cast<char>(kernel::AnsiToLowerChar(static_cast<unsigned char>(lf.lfFaceName[i]))));
    return key;
}

// Everything that changes a realized font.
std::string RealizedKey(const LOGFONT& lf) {
    return std::to_string(lf.lfHeight) + ',' + std::to_string(lf.lfWidth) + ',' + std::to_string(lf.lfUnderline) + ',' +
           std::to_string(lf.lfStrikeOut) + ',' + StyleKey(lf);
}

// Realized fonts no font object holds are let go once there are this many.
constexpr size_t kCacheSoftLimit = 64;

}  // namespace

int FontFace::Advance(unsigned char c) const {
    int a = advances[c].load(std::memory_order_acquire);
    if (a != kUnmeasured) return a;
    if (!size) return 0;
    std::lock_guard<std::recursive_mutex> hold(Lock());
    FT_Face f = size->file->face;
    a = 0;
    if (FT_Activate_Size(size->size) == 0 && FT_Load_Glyph(f, size->glyphIndex[c], LoadFlags(size->smooth)) == 0)
        a = std::max(0, static_cast<int>((f->glyph->advance.x + 32) >> 6));
    advances[c].store(a, std::memory_order_release);
    return a;
}

const Glyph& FontFace::GlyphOf(unsigned char c) const {
    static const Glyph kEmpty;
    if (!size) return kEmpty;
    std::lock_guard<std::recursive_mutex> hold(Lock());
    std::unique_ptr<Glyph>& slot = size->glyphs[c];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    FT_Face f = size->file->face;
    if (FT_Activate_Size(size->size) != 0 || FT_Load_Glyph(f, size->glyphIndex[c], LoadFlags(size->smooth)) != 0)
        return *slot;
    // A glyph drawn far outside its em (a broken font) is not rendered at all.
    if (f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&f->glyph->outline, &box);
        constexpr FT_Pos kLimit = 4 * kMaxFontPixels * 64;
        if (box.xMax - box.xMin > kLimit || box.yMax - box.yMin > kLimit) return *slot;
    }
    if (FT_Render_Glyph(f->glyph, size->smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return *slot;
    const FT_Bitmap& bm = f->glyph->bitmap;
    if (bm.pitch <= 0 || bm.width == 0 || bm.rows == 0) return *slot;
    Glyph& g = *slot;
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* out = g.coverage.data() + static_cast<size_t>(y) * g.width;
        for (int x = 0; x < g.width; ++x) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                out[x] = row[x];
        }
    }
    return g;
}

std::shared_ptr<FontFace> RealizeFont(const LOGFONT& lf) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    Library& lib = Lib();
    std::string key = RealizedKey(lf);
    if (auto it = lib.realized.find(key); it != lib.realized.end()) return it->second;
    if (lib.realized.size() >= kCacheSoftLimit)
        std::erase_if(lib.realized, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::string style = StyleKey(lf);
    auto match = lib.matches.find(style);
    if (match == lib.matches.end()) match = lib.matches.emplace(style, FindMatch(lf)).first;
    auto face = Realize(lf, match->second);
    lib.realized[key] = face;
    return face;
}

std::shared_ptr<FontFace> RealizeFontFromFile(const LOGFONT& lf, const std::string& path, int index) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    return Realize(lf, OpenFile(path, index));
}

}  // namespace zq::gdi
