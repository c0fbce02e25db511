// The mixer functions that describe lines and their controls.
#include <cstring>

#include "mmsystem/mixer_resolve.h"
#include "win/mixer.h"

using namespace zq::mm;

namespace {

const MixerLineModel* FindLineFor(const MixerModel& model, const MIXERLINE& l, DWORD query, MMRESULT& error) {
    const MixerLineModel* found = nullptr;
    error = MIXERR_INVALLINE;
    switch (query) {
    case MIXER_GETLINEINFOF_DESTINATION:
        found = model.Destination(l.dwDestination);
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        found = model.Source(l.dwDestination, l.dwSource);
        break;
    case MIXER_GETLINEINFOF_LINEID:
        found = model.FindLine(l.dwLineID);
        break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
        found = model.LineOfType(l.dwComponentType);
        break;
    case MIXER_GETLINEINFOF_TARGETTYPE:
        error = MMSYSERR_NOTSUPPORTED;
        break;
    default:
        error = MMSYSERR_INVALFLAG;
        break;
    }
    return found;
}

// One control into the caller's array element (which is cbmxctrl bytes, 148 or more).
void CopyControl(const MixerControlModel& c, MIXERCONTROL* out) {
    std::memcpy(out, &c.info, sizeof(MIXERCONTROL));
    out->cbStruct = sizeof(MIXERCONTROL);
}

}  // namespace

MMRESULT mixerGetLineInfo(HMIXEROBJ hmxobj, LPMIXERLINE pmxl, DWORD fdwInfo) {
    if (MMRESULT r = CheckMixerFlags(fdwInfo, MIXER_GETLINEINFOF_QUERYMASK)) return r;
    if (!pmxl || pmxl->cbStruct < sizeof(MIXERLINE)) return MMSYSERR_INVALPARAM;
    ResolvedMixer m;
    if (MMRESULT r = ResolveMixerObject(hmxobj, fdwInfo, m)) return r;
    MMRESULT error = MMSYSERR_NOERROR;
    const MixerLineModel* line = FindLineFor(*m.model, *pmxl, fdwInfo & MIXER_GETLINEINFOF_QUERYMASK, error);
    if (!line) return error;
    const DWORD cbStruct = pmxl->cbStruct;
    std::memcpy(pmxl, &line->info, sizeof(MIXERLINE));
    pmxl->cbStruct = cbStruct;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControls(HMIXEROBJ hmxobj, LPMIXERLINECONTROLS pmxlc, DWORD fdwControls) {
    if (MMRESULT r = CheckMixerFlags(fdwControls, MIXER_GETLINECONTROLSF_QUERYMASK)) return r;
    if (!pmxlc || pmxlc->cbStruct < MIXERLINECONTROLS_SIZE16) return MMSYSERR_INVALPARAM;
    if (pmxlc->cbmxctrl < sizeof(MIXERCONTROL) || !pmxlc->pamxctrl) return MMSYSERR_INVALPARAM;
    ResolvedMixer m;
    if (MMRESULT r = ResolveMixerObject(hmxobj, fdwControls, m)) return r;
    const MixerModel& model = *m.model;
    auto element = [&](DWORD i) {
        return reinterpret_cast<MIXERCONTROL*>(reinterpret_cast<BYTE*>(pmxlc->pamxctrl) + size_t(i) * pmxlc->cbmxctrl);
    };

    switch (fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL: {
        const MixerLineModel* line = model.FindLine(pmxlc->dwLineID);
        if (!line) return MIXERR_INVALLINE;
        // The caller sized the array by the line's cControls; any other count is a mistake.
        if (pmxlc->cControls == 0 || pmxlc->cControls != line->controls.size()) return MMSYSERR_INVALPARAM;
        for (DWORD i = 0; i < pmxlc->cControls; ++i) CopyControl(model.controls[line->controls[i]], element(i));
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYID: {
        if (pmxlc->cControls != 1) return MMSYSERR_INVALPARAM;
        const MixerControlModel* c = model.FindControl(pmxlc->dwControlID);
        if (!c) return MIXERR_INVALCONTROL;
        CopyControl(*c, element(0));
        pmxlc->dwLineID = model.LineOf(*c).info.dwLineID;
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
        if (pmxlc->cControls != 1) return MMSYSERR_INVALPARAM;
        const MixerLineModel* line = model.FindLine(pmxlc->dwLineID);
        if (!line) return MIXERR_INVALLINE;
        for (size_t i : line->controls)
            if (model.controls[i].info.dwControlType == pmxlc->dwControlType) {
                CopyControl(model.controls[i], element(0));
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}
