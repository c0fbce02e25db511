// The settings that choose mixer device 0, and where the mixer keeps its shared files.
//
// platform.ini [mixer], each key overridden by an environment variable:
//   Backend   ZQ_MIXER_BACKEND  auto | alsa | virtual | none (default auto): auto takes the
//                               ALSA mixer when it opens and the audio backend is not
//                               "null", else the virtual mixer; none offers no mixer
//                               (ZQ_MIXER_BACKEND=none at a program's start also keeps
//                               the functions out of MMSYSTEM's exports)
//   AlsaMixer ZQ_ALSA_MIXER     the ALSA control device of the mixer (default "default")
// The virtual mixer's state and the peaks of the suite's streams live in the folder
// "mixer" beside the platform settings file.
#pragma once

#include <string>

namespace zq::mm {

enum class MixerChoice { Auto, Alsa, Virtual, None };

struct MixerSettings {
    MixerChoice choice = MixerChoice::Auto;
    std::string alsaMixer;
    std::string directory;    // native, no trailing slash
    bool audioIsNull = false; // the wave devices are the null device only

    friend bool operator==(const MixerSettings&, const MixerSettings&) = default;
};

// The settings as they are now (environment first, then platform.ini).
MixerSettings ReadMixerSettings();

// Whether the environment asks for no mixer at all (read at start-up, before any setting
// file may be read).
bool MixerDisabledByEnvironment();

}  // namespace zq::mm
