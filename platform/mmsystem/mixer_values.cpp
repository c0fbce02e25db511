// Channel and item rules of control values.
#include "mmsystem/mixer_values.h"

#include <algorithm>
#include <cstdint>

namespace zq::mm {
namespace {

bool IsSigned(const MixerControlModel& c) { return c.units() == MIXERCONTROL_CT_UNITS_SIGNED ||
                                                   c.units() == MIXERCONTROL_CT_UNITS_DECIBELS; }

// Compares as the control's units read: unsigned values may use all 32 bits.
bool Louder(const MixerControlModel& c, LONG a, LONG b) {
    return IsSigned(c) ? a > b : static_cast<DWORD>(a) > static_cast<DWORD>(b);
}

}  // namespace

MMRESULT CheckDetailsShape(const MixerModel& model, const MixerControlModel& control, DWORD cChannels,
                           DWORD cMultipleItems, DetailsKind kind) {
    const DWORD lineChannels = model.LineOf(control).info.cChannels;
    if (cChannels == 0 || cChannels > lineChannels) return MMSYSERR_INVALPARAM;
    if (kind == DetailsKind::Values && cChannels != 1 && cChannels != control.channels) return MMSYSERR_INVALPARAM;
    if (cMultipleItems != (control.isList() ? control.info.cMultipleItems : 0)) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

std::vector<LONG> ValuesForRequest(const MixerControlModel& control, const std::vector<LONG>& stored,
                                   unsigned channels) {
    const unsigned items = control.itemCount();
    if (channels >= control.channels) return stored;
    std::vector<LONG> out(items);
    for (unsigned i = 0; i < items; ++i) {
        LONG v = stored[i];
        for (unsigned ch = 1; ch < control.channels; ++ch)
            if (Louder(control, stored[ch * items + i], v)) v = stored[ch * items + i];
        out[i] = v;
    }
    return out;
}

std::vector<LONG> ValuesFromRequest(const MixerControlModel& control, const std::vector<LONG>& given,
                                    unsigned channels) {
    if (channels >= control.channels) return given;
    const unsigned items = control.itemCount();
    std::vector<LONG> out(control.valueCount());
    for (unsigned ch = 0; ch < control.channels; ++ch)
        for (unsigned i = 0; i < items; ++i) out[ch * items + i] = given[i];
    return out;
}

MMRESULT NormalizeValues(const MixerControlModel& control, std::vector<LONG>& values) {
    if (values.size() != control.valueCount()) return MMSYSERR_INVALPARAM;
    if (control.units() == MIXERCONTROL_CT_UNITS_BOOLEAN) {
        for (LONG& v : values) v = v != 0;
    } else if (IsSigned(control)) {
        for (LONG v : values)
            if (v < control.info.Bounds.lMinimum || v > control.info.Bounds.lMaximum) return MIXERR_INVALVALUE;
    } else {
        for (LONG v : values) {
            const DWORD u = static_cast<DWORD>(v);
            if (u < control.info.Bounds.dwMinimum || u > control.info.Bounds.dwMaximum) return MIXERR_INVALVALUE;
        }
    }
    const bool singleSelect =
        control.isList() && (control.info.dwControlType & MIXERCONTROL_CT_SC_LIST_MULTIPLE) == 0;
    if (singleSelect) {
        const unsigned items = control.itemCount();
        for (unsigned ch = 0; ch < control.channels; ++ch) {
            auto first = values.begin() + static_cast<long>(ch * items);
            if (std::count(first, first + items, 1) != 1) return MIXERR_INVALVALUE;
        }
    }
    return MMSYSERR_NOERROR;
}

}  // namespace zq::mm
