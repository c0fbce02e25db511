// The in-memory mixer device of tests.
#include "mmsystem/mixer_scripted.h"

#include "mmsystem/mixer_handles.h"

namespace zq::mm {

ScriptedMixer::ScriptedMixer(MixerModel model)
    : model_(std::make_shared<MixerModel>(std::move(model))), values_(DefaultMixerValues(*model_)) {}

std::shared_ptr<const MixerModel> ScriptedMixer::Model() {
    std::lock_guard guard(lock_);
    return model_;
}

MMRESULT ScriptedMixer::Read(DWORD controlId, std::vector<LONG>& values) {
    std::lock_guard guard(lock_);
    size_t i = model_->ControlIndex(controlId);
    if (i == SIZE_MAX) return MIXERR_INVALCONTROL;
    values = values_[i];
    return MMSYSERR_NOERROR;
}

MMRESULT ScriptedMixer::Write(DWORD controlId, const std::vector<LONG>& values) {
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        size_t i = model_->ControlIndex(controlId);
        if (i == SIZE_MAX || values.size() != values_[i].size()) return MIXERR_INVALCONTROL;
        if (failWrites_) return failWrites_;
        writes_.emplace_back(controlId, values);
        changed = values_[i] != values;
        values_[i] = values;
    }
    if (changed) NotifyMixerChange(this, MM_MIXM_CONTROL_CHANGE, controlId);
    return MMSYSERR_NOERROR;
}

void ScriptedMixer::DeviceSetsValues(DWORD controlId, const std::vector<LONG>& values) {
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        size_t i = model_->ControlIndex(controlId);
        if (i == SIZE_MAX || values.size() != values_[i].size()) return;
        changed = values_[i] != values;
        values_[i] = values;
    }
    if (changed) NotifyMixerChange(this, MM_MIXM_CONTROL_CHANGE, controlId);
}

void ScriptedMixer::DeviceSetsLineFlags(DWORD lineId, DWORD flags) {
    {
        std::lock_guard guard(lock_);
        auto next = std::make_shared<MixerModel>(*model_);
        bool found = false;
        for (MixerLineModel& l : next->lines)
            if (l.info.dwLineID == lineId) {
                l.info.fdwLine = (l.info.fdwLine & MIXERLINE_LINEF_SOURCE) | (flags & ~MIXERLINE_LINEF_SOURCE);
                found = true;
            }
        if (!found) return;
        model_ = std::move(next);
    }
    NotifyMixerChange(this, MM_MIXM_LINE_CHANGE, lineId);
}

void ScriptedMixer::DeviceReplacesModel(MixerModel model) {
    std::vector<DWORD> destinations;
    {
        std::lock_guard guard(lock_);
        model_ = std::make_shared<MixerModel>(std::move(model));
        values_ = DefaultMixerValues(*model_);
        for (size_t d : model_->destinations) destinations.push_back(model_->lines[d].info.dwLineID);
    }
    for (DWORD id : destinations) NotifyMixerChange(this, MM_MIXM_LINE_CHANGE, id);
}

std::vector<std::pair<DWORD, std::vector<LONG>>> ScriptedMixer::writes() const {
    std::lock_guard guard(lock_);
    return writes_;
}

void ScriptedMixer::FailWrites(MMRESULT error) {
    std::lock_guard guard(lock_);
    failWrites_ = error;
}

}  // namespace zq::mm
