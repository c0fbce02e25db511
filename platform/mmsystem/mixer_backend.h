// What stands behind mixer device 0: the ALSA mixer of the default card, the virtual
// mixer, or a scripted device of a test. The mixer functions check every request against
// the model and the value rules (mixer_values.h) before a backend sees it; peak meters are
// read by the functions themselves from the suite's output (mixer_peaks.h).
//
// Threads: every call may come from any thread; a backend serialises its own state. A
// backend reports changes with NotifyMixerChange (mixer_handles.h), from whichever thread
// saw them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mmsystem/mixer_model.h"
#include "mmsystem/mixer_sources.h"

namespace zq::mm {

// Gains for one source of the suite's output, 65536 = unchanged, per channel (left, right).
struct OutputGains {
    uint32_t source[2] = {65536, 65536};
    uint32_t master[2] = {65536, 65536};
    bool unity() const {
        return source[0] == 65536 && source[1] == 65536 && master[0] == 65536 && master[1] == 65536;
    }
};

class MixerBackend {
public:
    virtual ~MixerBackend() = default;

    // The device as it is now (a line's flags or the whole set of lines may change).
    virtual std::shared_ptr<const MixerModel> Model() = 0;
    // A control's values (control.valueCount() of them); MIXERR_INVALCONTROL when the
    // device no longer has it.
    virtual MMRESULT Read(DWORD controlId, std::vector<LONG>& values) = 0;
    // Values already checked and normalised.
    virtual MMRESULT Write(DWORD controlId, const std::vector<LONG>& values) = 0;

    // What the device does to the suite's output of a source; unchanged unless the
    // backend scales the output itself (the virtual mixer).
    virtual OutputGains Gains(MixerSource) { return {}; }
    // The native path of the file where the suite's streams note their peaks.
    virtual const std::string& PeaksFile() const = 0;
    // Stops the backend's threads (the process is ending); calls still answer.
    virtual void Shutdown() {}
};

}  // namespace zq::mm
