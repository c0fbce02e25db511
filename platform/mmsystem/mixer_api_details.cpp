// The mixer functions that read and write control values, and the peak meters' readings.
#include <algorithm>
#include <cstring>
#include <vector>

#include "mmsystem/mixer_peaks.h"
#include "mmsystem/mixer_resolve.h"
#include "mmsystem/mixer_values.h"
#include "win/mixer.h"

using namespace zq::mm;

namespace {

struct Request {
    ResolvedMixer mixer;
    const MixerControlModel* control = nullptr;
};

MMRESULT Prepare(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* d, DWORD flags, DetailsKind kind, Request& r) {
    if (MMRESULT e = CheckMixerFlags(flags, MIXER_GETCONTROLDETAILSF_QUERYMASK)) return e;
    if (!d || d->cbStruct < MIXERCONTROLDETAILS_SIZE16 || !d->paDetails) return MMSYSERR_INVALPARAM;
    if (MMRESULT e = ResolveMixerObject(hmxobj, flags, r.mixer)) return e;
    r.control = r.mixer.model->FindControl(d->dwControlID);
    if (!r.control) return MIXERR_INVALCONTROL;
    return CheckDetailsShape(*r.mixer.model, *r.control, d->cChannels, d->cMultipleItems, kind);
}

BYTE* Element(const MIXERCONTROLDETAILS* d, size_t i) { return static_cast<BYTE*>(d->paDetails) + i * d->cbDetails; }

// The level of what the suite plays into the meter's line, heard now: the sum of its
// streams, and for the master meter what the master volume leaves of them.
std::vector<LONG> MeterValues(const Request& r) {
    const MixerControlModel& c = *r.control;
    PeakReading p = ReadPeaks(r.mixer.backend->PeaksFile(), MonotonicNowNs());
    uint32_t level[2] = {0, 0};
    if (c.meter == MeterKind::Wave || c.meter == MeterKind::All) {
        level[0] += p.wave.left;
        level[1] += p.wave.right;
    }
    if (c.meter == MeterKind::Synth || c.meter == MeterKind::All) {
        level[0] += p.synth.left;
        level[1] += p.synth.right;
    }
    if (c.meter == MeterKind::All) {
        const OutputGains g = r.mixer.backend->Gains(MixerSource::Wave);
        for (int ch = 0; ch < 2; ++ch) level[ch] = static_cast<uint32_t>((uint64_t(level[ch]) * g.master[ch]) >> 16);
    }
    std::vector<LONG> values(c.valueCount());
    for (size_t ch = 0; ch < values.size(); ++ch) {
        // A one-channel meter shows the louder side.
        uint32_t v = c.channels == 1 ? std::max(level[0], level[1]) : level[ch < 2 ? ch : 1];
        values[ch] = static_cast<LONG>(std::min<uint32_t>(v, 32767));
    }
    return values;
}

}  // namespace

MMRESULT mixerGetControlDetails(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails) {
    Request r;
    const bool texts = (fdwDetails & MIXER_GETCONTROLDETAILSF_QUERYMASK) == MIXER_GETCONTROLDETAILSF_LISTTEXT;
    if (MMRESULT e = Prepare(hmxobj, pmxcd, fdwDetails, texts ? DetailsKind::ListTexts : DetailsKind::Values, r))
        return e;
    const MixerControlModel& c = *r.control;
    const unsigned channels = pmxcd->cChannels;

    switch (fdwDetails & MIXER_GETCONTROLDETAILSF_QUERYMASK) {
    case MIXER_GETCONTROLDETAILSF_VALUE: {
        if (pmxcd->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED)) return MMSYSERR_INVALPARAM;
        std::vector<LONG> stored;
        if (c.meter != MeterKind::None) {
            stored = MeterValues(r);
        } else if (MMRESULT e = r.mixer.backend->Read(c.info.dwControlID, stored)) {
            return e;
        }
        if (stored.size() != c.valueCount()) return MIXERR_INVALCONTROL;  // the device changed meanwhile
        std::vector<LONG> out = ValuesForRequest(c, stored, channels);
        for (size_t i = 0; i < out.size(); ++i) std::memcpy(Element(pmxcd, i), &out[i], sizeof(LONG));
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETCONTROLDETAILSF_LISTTEXT: {
        if (!c.isList()) return MMSYSERR_INVALPARAM;
        if (pmxcd->cbDetails < sizeof(MIXERCONTROLDETAILS_LISTTEXT)) return MMSYSERR_INVALPARAM;
        for (unsigned ch = 0; ch < channels; ++ch)
            for (size_t i = 0; i < c.items.size(); ++i)
                std::memcpy(Element(pmxcd, ch * c.items.size() + i), &c.items[i], sizeof(MIXERCONTROLDETAILS_LISTTEXT));
        return MMSYSERR_NOERROR;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails) {
    Request r;
    if (MMRESULT e = Prepare(hmxobj, pmxcd, fdwDetails, DetailsKind::Values, r)) return e;
    const MixerControlModel& c = *r.control;
    switch (fdwDetails & MIXER_SETCONTROLDETAILSF_QUERYMASK) {
    case MIXER_SETCONTROLDETAILSF_VALUE:
        break;
    case MIXER_SETCONTROLDETAILSF_CUSTOM:
        return MMSYSERR_NOTSUPPORTED;  // no control is custom
    default:
        return MMSYSERR_INVALFLAG;
    }
    if (pmxcd->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED)) return MMSYSERR_INVALPARAM;
    // A meter only reads; a disabled control takes nothing while it is disabled.
    if (c.controlClass() == MIXERCONTROL_CT_CLASS_METER || (c.info.fdwControl & MIXERCONTROL_CONTROLF_DISABLED))
        return MMSYSERR_NOTSUPPORTED;
    const unsigned channels = pmxcd->cChannels;
    std::vector<LONG> given(static_cast<size_t>(channels) * c.itemCount());
    for (size_t i = 0; i < given.size(); ++i) std::memcpy(&given[i], Element(pmxcd, i), sizeof(LONG));
    std::vector<LONG> values = ValuesFromRequest(c, given, channels);
    if (MMRESULT e = NormalizeValues(c, values)) return e;
    return r.mixer.backend->Write(c.info.dwControlID, values);
}
