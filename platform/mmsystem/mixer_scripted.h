// A mixer device held in memory, for tests of programs that use the mixer: any set of
// lines and controls (MixerModelBuilder), values kept in the process, and changes "made
// by the device" that post their notifications as a real device's do. Put it in place of
// mixer device 0 with SetMixerBackendOverride (mixer_backends.h), and export the services
// from a module of the test's choosing with RegisterMixerExports (mixer_module.h), such
// as a "MSMIXMGR" where MMSYSTEM has none (ZQ_MIXER_BACKEND=none).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mmsystem/mixer_backend.h"
#include "mmsystem/mixer_state_file.h"

namespace zq::mm {

class ScriptedMixer final : public MixerBackend {
public:
    explicit ScriptedMixer(MixerModel model);

    std::shared_ptr<const MixerModel> Model() override;
    MMRESULT Read(DWORD controlId, std::vector<LONG>& values) override;
    MMRESULT Write(DWORD controlId, const std::vector<LONG>& values) override;
    const std::string& PeaksFile() const override { return peaks_; }

    // The device changes a value itself: MM_MIXM_CONTROL_CHANGE when it differs.
    void DeviceSetsValues(DWORD controlId, const std::vector<LONG>& values);
    // The device changes a line's flags (MM_MIXM_LINE_CHANGE for that line).
    void DeviceSetsLineFlags(DWORD lineId, DWORD flags);
    // The device becomes another one (a source added, a control gone): values start at
    // the new model's defaults, and every destination gets MM_MIXM_LINE_CHANGE.
    void DeviceReplacesModel(MixerModel model);
    // Writes a program made, in order (control, values as stored).
    std::vector<std::pair<DWORD, std::vector<LONG>>> writes() const;
    // Makes every later write fail with `error` (0: writes succeed again).
    void FailWrites(MMRESULT error);

private:
    mutable std::mutex lock_;
    std::shared_ptr<const MixerModel> model_;
    MixerValues values_;
    std::vector<std::pair<DWORD, std::vector<LONG>>> writes_;
    MMRESULT failWrites_ = MMSYSERR_NOERROR;
    std::string peaks_;  // none: its meters read silence
};

}  // namespace zq::mm
