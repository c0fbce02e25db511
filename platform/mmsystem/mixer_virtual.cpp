// The virtual mixer backend.
#include "mmsystem/mixer_virtual.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "mmsystem/mixer_event_thread.h"
#include "mmsystem/mixer_handles.h"
#include "mmsystem/mixer_peaks.h"
#include "mmsystem/mixer_state_file.h"
#include "mmsystem/mixer_virtual_layout.h"

namespace zq::mm {
namespace {

constexpr const char* kStateName = "state";
constexpr const char* kPeaksName = "peaks";

// A volume as a gain of the tap (65536 = unchanged), silent when muted.
uint32_t GainOf(LONG volume, LONG muted) {
    if (muted) return 0;
    const uint64_t v = static_cast<DWORD>(volume);
    return static_cast<uint32_t>((v * 65536 + 32767) / 65535);
}

class VirtualMixer final : public MixerBackend {
public:
    explicit VirtualMixer(const std::string& directory)
        : file_(directory, kStateName), peaksPath_(directory + "/" + kPeaksName) {
        auto model = std::make_shared<MixerModel>(BuildVirtualMixerModel());
        auto index = [&](const char* key) {
            const MixerControlModel* c = model->ControlByKey(key);
            return c ? c->info.dwControlID - 1 : 0;
        };
        masterVolume_ = index(kMasterVolumeKey);
        masterMute_ = index(kMasterMuteKey);
        sourceVolume_[0] = index(kWaveVolumeKey);
        sourceMute_[0] = index(kWaveMuteKey);
        sourceVolume_[1] = index(kSynthVolumeKey);
        sourceMute_[1] = index(kSynthMuteKey);
        for (size_t i = 0; i < model->lines.size(); ++i) {
            if (model->lines[i].key == kWaveLineKey) sourceLine_[0] = i;
            if (model->lines[i].key == kSynthLineKey) sourceLine_[1] = i;
        }
        values_ = DefaultMixerValues(*model);
        model_ = std::move(model);
        UpdateGainsLocked();
    }

    ~VirtualMixer() override {
        thread_.Stop();
        if (inotify_ >= 0) close(inotify_);
    }

    void Start() {
        file_.PrepareDirectory();
        // Watch first, then read: a change made in between is seen twice, never missed.
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ >= 0 &&
            inotify_add_watch(inotify_, file_.directory().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            close(inotify_);
            inotify_ = -1;
        }
        Reload(true, true);
        if (inotify_ >= 0) thread_.Start({{inotify_, POLLIN, 0}}, [this](const std::vector<pollfd>&) { OnEvents(); });
    }

    std::shared_ptr<const MixerModel> Model() override {
        std::lock_guard guard(lock_);
        return model_;
    }

    MMRESULT Read(DWORD controlId, std::vector<LONG>& values) override {
        std::lock_guard guard(lock_);
        size_t i = model_->ControlIndex(controlId);
        if (i == SIZE_MAX) return MIXERR_INVALCONTROL;
        values = values_[i];
        return MMSYSERR_NOERROR;
    }

    MMRESULT Write(DWORD controlId, const std::vector<LONG>& values) override {
        std::vector<DWORD> changed;
        {
            std::lock_guard guard(lock_);
            const size_t i = model_->ControlIndex(controlId);
            if (i == SIZE_MAX || values.size() != model_->controls[i].valueCount()) return MIXERR_INVALCONTROL;
            std::optional<MixerValues> now;
            const bool ok = file_.Update([&](const std::string& text) -> std::optional<std::string> {
                MixerValues current = DecodeMixerState(*model_, text);
                const bool same = current[i] == values && !text.empty();
                current[i] = values;
                now = current;
                if (same) return std::nullopt;
                return EncodeMixerState(*model_, current);
            });
            // NOTE: a value that cannot be shared is not taken either: the programs of the
            // suite must never disagree about what the card is set to.
            if (!ok || !now) return MMSYSERR_WRITEERROR;
            AdoptValuesLocked(std::move(*now), changed);
        }
        for (DWORD id : changed) NotifyMixerChange(this, MM_MIXM_CONTROL_CHANGE, id);
        return MMSYSERR_NOERROR;
    }

    OutputGains Gains(MixerSource source) override {
        std::lock_guard guard(gainsLock_);
        return gains_[source == MixerSource::Synth ? 1 : 0];
    }

    const std::string& PeaksFile() const override { return peaksPath_; }

    void Shutdown() override { thread_.Stop(); }

private:
    void OnEvents() {
        bool state = false, peaks = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t n = read(inotify_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const char* name = e->len ? e->name : "";
                if (e->mask & IN_Q_OVERFLOW) state = peaks = true;
                if (std::strcmp(name, kStateName) == 0) state = true;
                if (std::strcmp(name, kPeaksName) == 0) peaks = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (state || peaks) Reload(state, peaks);
    }

    // Reads what changed elsewhere and tells this process's openers.
    void Reload(bool state, bool peaks) {
        PeakReading activity;
        if (peaks) activity = ReadPeaks(peaksPath_, MonotonicNowNs());

        std::vector<DWORD> changedControls, changedLines;
        {
            // NOTE: the file is read under the lock, which a write of this process holds
            // from its read to its rename: text read before a write must not be taken
            // after it.
            std::lock_guard guard(lock_);
            // A missing file is a card at its defaults (the first program to write makes it).
            if (state) AdoptValuesLocked(DecodeMixerState(*model_, file_.Read().value_or(std::string())), changedControls);
            if (peaks) AdoptActivityLocked({activity.waveOpen, activity.synthOpen}, changedLines);
        }
        for (DWORD id : changedLines) NotifyMixerChange(this, MM_MIXM_LINE_CHANGE, id);
        for (DWORD id : changedControls) NotifyMixerChange(this, MM_MIXM_CONTROL_CHANGE, id);
    }

    void AdoptValuesLocked(MixerValues next, std::vector<DWORD>& changed) {
        for (size_t i = 0; i < next.size() && i < values_.size(); ++i)
            if (next[i] != values_[i]) changed.push_back(model_->controls[i].info.dwControlID);
        values_ = std::move(next);
        UpdateGainsLocked();
    }

    void AdoptActivityLocked(const bool (&open)[2], std::vector<DWORD>& changed) {
        std::shared_ptr<MixerModel> next;
        for (int s = 0; s < 2; ++s) {
            if (sourceLine_[s] == SIZE_MAX) continue;
            const MIXERLINE& line = model_->lines[sourceLine_[s]].info;
            const DWORD flags = open[s] ? line.fdwLine | MIXERLINE_LINEF_ACTIVE : line.fdwLine & ~MIXERLINE_LINEF_ACTIVE;
            if (flags == line.fdwLine) continue;
            if (!next) next = std::make_shared<MixerModel>(*model_);
            next->lines[sourceLine_[s]].info.fdwLine = flags;
            changed.push_back(line.dwLineID);
        }
        if (next) model_ = std::move(next);  // calls holding the old model keep it whole
    }

    void UpdateGainsLocked() {
        const LONG* mv = values_[masterVolume_].data();
        const bool masterMuted = values_[masterMute_][0] != 0;
        OutputGains g[2];
        for (int s = 0; s < 2; ++s) {
            const std::vector<LONG>& v = values_[sourceVolume_[s]];
            const bool muted = values_[sourceMute_[s]][0] != 0;
            for (int c = 0; c < 2; ++c) {
                g[s].source[c] = GainOf(v[v.size() > 1 ? c : 0], muted);
                g[s].master[c] = GainOf(mv[c], masterMuted);
            }
        }
        std::lock_guard guard(gainsLock_);
        gains_[0] = g[0];
        gains_[1] = g[1];
    }

    MixerStateFile file_;
    std::string peaksPath_;
    std::mutex lock_;  // the model and the values
    std::shared_ptr<const MixerModel> model_;
    MixerValues values_;
    size_t masterVolume_ = 0, masterMute_ = 0, sourceVolume_[2] = {}, sourceMute_[2] = {};
    size_t sourceLine_[2] = {SIZE_MAX, SIZE_MAX};
    std::mutex gainsLock_;
    OutputGains gains_[2];
    int inotify_ = -1;
    MixerEventThread thread_;
};

}  // namespace

std::shared_ptr<MixerBackend> OpenVirtualMixer(const MixerSettings& settings) {
    auto mixer = std::make_shared<VirtualMixer>(settings.directory);
    mixer->Start();
    return mixer;
}

}  // namespace zq::mm
