// Fuzz target: the virtual mixer's state file is read by every program of the suite, and
// anyone can edit it. Whatever its bytes, every control comes out with a value it can
// take, and writing those values out and reading them again gives the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mmsystem/mixer_state_file.h"
#include "mmsystem/mixer_values.h"
#include "mmsystem/mixer_virtual_layout.h"

namespace {

const zq::mm::MixerModel& Model() {
    static const zq::mm::MixerModel model = [] {
        setenv("ZQ_AUDIO_BACKEND", "null", 1);  // the model names the wave devices: no sound card wanted
        return zq::mm::BuildVirtualMixerModel();
    }();
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zq::mm;
    const MixerModel& model = Model();
    MixerValues values = DecodeMixerState(model, std::string_view(reinterpret_cast<const char*>(data), size));
    if (values.size() != model.controls.size()) std::abort();
    for (size_t i = 0; i < values.size(); ++i) {
        std::vector<LONG> v = values[i];
        if (v.size() != model.controls[i].valueCount()) std::abort();
        if (NormalizeValues(model.controls[i], v) != MMSYSERR_NOERROR || v != values[i]) std::abort();
    }
    if (DecodeMixerState(model, EncodeMixerState(model, values)) != values) std::abort();
    return 0;
}
