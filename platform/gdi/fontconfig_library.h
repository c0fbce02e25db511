// fontconfig, opened the first time a face is looked up by a name the platform does not
// serve from its own files (gdi/font_files.h): the Windows faces every program asks for
// are found without it, and a program that asks for no other face never maps it.
#pragma once

#include <fontconfig/fontconfig.h>

#include "kernel/optional_library.h"

#define ZQ_FONTCONFIG_FUNCTIONS(X)                                                                \
    X(FcInit) X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternAddString) X(FcPatternAddDouble) \
    X(FcPatternAddInteger) X(FcPatternAddBool) X(FcPatternGetString) X(FcPatternGetInteger)      \
    X(FcWeightFromOpenTypeDouble) X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontSort)     \
    X(FcFontSetDestroy)

namespace zq::gdi {
ZQ_OPTIONAL_LIBRARY(fontconfig, ZQ_FONTCONFIG_SONAME, ZQ_FONTCONFIG_FUNCTIONS)
}  // namespace zq::gdi
