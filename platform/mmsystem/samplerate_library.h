// libsamplerate, opened when a sound first needs its rate changed
// (kernel/optional_library.h). Called as `samplerate::name`.
#pragma once

#include <samplerate.h>

#include "kernel/optional_library.h"

#define ZQ_SAMPLERATE_FUNCTIONS(X) \
    X(src_new)                     \
    X(src_delete)                  \
    X(src_process)                 \
    X(src_short_to_float_array)    \
    X(src_float_to_short_array)

namespace zq::mm {

ZQ_OPTIONAL_LIBRARY(samplerate, ZQ_SAMPLERATE_SONAME, ZQ_SAMPLERATE_FUNCTIONS)

}  // namespace zq::mm
