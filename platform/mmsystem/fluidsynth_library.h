// libfluidsynth (with everything it brings along), opened when the built-in synthesizer is
// first made (kernel/optional_library.h). Called as `fluid::name`.
#pragma once

#include <fluidsynth.h>

#include "kernel/optional_library.h"

#define ZQ_FLUIDSYNTH_FUNCTIONS(X)    \
    X(fluid_set_log_function)         \
    X(new_fluid_settings)             \
    X(delete_fluid_settings)          \
    X(fluid_settings_setnum)          \
    X(fluid_settings_setint)          \
    X(new_fluid_synth)                \
    X(delete_fluid_synth)             \
    X(fluid_synth_sfload)             \
    X(fluid_synth_noteon)             \
    X(fluid_synth_noteoff)            \
    X(fluid_synth_key_pressure)       \
    X(fluid_synth_cc)                 \
    X(fluid_synth_program_change)     \
    X(fluid_synth_channel_pressure)   \
    X(fluid_synth_pitch_bend)         \
    X(fluid_synth_sysex)              \
    X(fluid_synth_all_sounds_off)     \
    X(fluid_synth_system_reset)       \
    X(fluid_synth_write_float)

namespace zq::mm {

ZQ_OPTIONAL_LIBRARY(fluid, ZQ_FLUIDSYNTH_SONAME, ZQ_FLUIDSYNTH_FUNCTIONS)

}  // namespace zq::mm
