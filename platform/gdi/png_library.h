// libpng, opened the first time a PNG picture is read or written (gdi/png.cpp, icon
// resources in user/icon_resource.cpp): a program that never touches a PNG never maps it.
// Every path asks `libpng::Available()` before its first call and fails as it would for
// an unreadable or unwritable picture when the library is missing.
#pragma once

#include <png.h>

#include "kernel/optional_library.h"

#define ZQ_PNG_FUNCTIONS(X)                                                                        \
    X(png_create_write_struct) X(png_create_info_struct) X(png_destroy_write_struct)               \
    X(png_set_longjmp_fn) X(png_init_io) X(png_set_IHDR) X(png_write_info) X(png_write_row)        \
    X(png_write_end) X(png_image_begin_read_from_memory) X(png_image_finish_read) X(png_image_free)

namespace zq::gdi {
ZQ_OPTIONAL_LIBRARY(libpng, ZQ_PNG_SONAME, ZQ_PNG_FUNCTIONS)
}  // namespace zq::gdi
