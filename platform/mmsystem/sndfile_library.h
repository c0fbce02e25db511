// libsndfile (and through it the codecs it reads and writes), opened when a sound file is
// first opened or the compression manager first asks what it can write
// (kernel/optional_library.h). Called as `sndfile::name`.
#pragma once

#include <sndfile.h>

#include "kernel/optional_library.h"

#define ZQ_SNDFILE_FUNCTIONS(X) \
    X(sf_open)                  \
    X(sf_open_fd)               \
    X(sf_open_virtual)          \
    X(sf_close)                 \
    X(sf_error)                 \
    X(sf_command)               \
    X(sf_format_check)          \
    X(sf_seek)                  \
    X(sf_readf_short)           \
    X(sf_readf_float)           \
    X(sf_writef_short)          \
    X(sf_write_raw)

namespace zq::mm {

ZQ_OPTIONAL_LIBRARY(sndfile, ZQ_SNDFILE_SONAME, ZQ_SNDFILE_FUNCTIONS)

}  // namespace zq::mm
