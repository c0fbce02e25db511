// The ALSA mixer backend.
#include "mmsystem/mixer_alsa.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "mmsystem/alsa_library.h"
#include "mmsystem/mixer_alsa_layout.h"
#include "mmsystem/mixer_event_thread.h"
#include "mmsystem/mixer_handles.h"
#include "mmsystem/mixer_state_file.h"

namespace zq::mm {
namespace {

const snd_mixer_selem_channel_id_t kStereo[2] = {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT};

unsigned Channels(snd_mixer_elem_t* e, bool capture, bool hasVolume) {
    if (capture ? alsa::snd_mixer_selem_is_capture_mono(e) : alsa::snd_mixer_selem_is_playback_mono(e)) return 1;
    if (hasVolume && (capture ? alsa::snd_mixer_selem_has_capture_volume_joined(e)
                              : alsa::snd_mixer_selem_has_playback_volume_joined(e)))
        return 1;
    const bool right = capture ? alsa::snd_mixer_selem_has_capture_channel(e, SND_MIXER_SCHN_FRONT_RIGHT)
                               : alsa::snd_mixer_selem_has_playback_channel(e, SND_MIXER_SCHN_FRONT_RIGHT);
    return right ? 2 : 1;
}

AlsaElementInfo Describe(snd_mixer_elem_t* e) {
    AlsaElementInfo i;
    i.name = alsa::snd_mixer_selem_get_name(e);
    i.index = alsa::snd_mixer_selem_get_index(e);
    i.active = alsa::snd_mixer_selem_is_active(e);
    i.playbackVolume = alsa::snd_mixer_selem_has_playback_volume(e);
    i.playbackSwitch = alsa::snd_mixer_selem_has_playback_switch(e);
    i.captureVolume = alsa::snd_mixer_selem_has_capture_volume(e);
    i.captureSwitch = alsa::snd_mixer_selem_has_capture_switch(e);
    if (i.playbackVolume || i.playbackSwitch) i.playbackChannels = Channels(e, false, i.playbackVolume);
    if (i.captureVolume || i.captureSwitch) i.captureChannels = Channels(e, true, i.captureVolume);
    if (i.playbackVolume) alsa::snd_mixer_selem_get_playback_volume_range(e, &i.playbackMin, &i.playbackMax);
    if (i.captureVolume) alsa::snd_mixer_selem_get_capture_volume_range(e, &i.captureMin, &i.captureMax);
    if (i.captureSwitch && alsa::snd_mixer_selem_has_capture_switch_exclusive(e)) {
        i.captureExclusive = true;
        i.captureGroup = alsa::snd_mixer_selem_get_capture_group(e);
    }
    if (alsa::snd_mixer_selem_is_enumerated(e) && alsa::snd_mixer_selem_is_enum_capture(e)) {
        i.enumCapture = true;
        int items = alsa::snd_mixer_selem_get_enum_items(e);
        for (int k = 0; k < items && k < 32; ++k) {
            char name[64] = "";
            if (alsa::snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(k), sizeof name - 1, name) < 0) break;
            name[sizeof name - 1] = '\0';
            i.enumItems.emplace_back(name);
        }
    }
    return i;
}

std::string ProductName(snd_mixer_t* mixer, const std::string& device) {
    std::string name = "ALSA Mixer";
    snd_hctl_t* hctl = nullptr;
    snd_ctl_card_info_t* info = nullptr;
    if (alsa::snd_mixer_get_hctl(mixer, device.c_str(), &hctl) == 0 && alsa::snd_ctl_card_info_malloc(&info) == 0) {
        if (alsa::snd_ctl_card_info(alsa::snd_hctl_ctl(hctl), info) == 0 && *alsa::snd_ctl_card_info_get_name(info))
            name = alsa::snd_ctl_card_info_get_name(info);
        alsa::snd_ctl_card_info_free(info);
    }
    return name;
}

class AlsaMixer final : public MixerBackend {
public:
    AlsaMixer(snd_mixer_t* mixer, std::string product, std::string peaks)
        : mixer_(mixer), product_(std::move(product)), peaks_(std::move(peaks)) {}

    ~AlsaMixer() override {
        thread_.Stop();
        // A forked child shares the parent's connection (a sound server's, with threads
        // the child does not have): closing it there would wait for them.
        if (owner_ == getpid()) alsa::snd_mixer_close(mixer_);
    }

    // False when the device has nothing to show.
    bool Start() {
        std::vector<pollfd> fds;
        {
            std::lock_guard guard(lock_);
            std::vector<DWORD> ignored;
            RescanLocked(ignored, ignored);
            if (model_->destinations.empty()) return false;
            int count = alsa::snd_mixer_poll_descriptors_count(mixer_);
            if (count > 0) {
                fds.resize(static_cast<size_t>(count));
                count = alsa::snd_mixer_poll_descriptors(mixer_, fds.data(), static_cast<unsigned>(count));
                fds.resize(count > 0 ? static_cast<size_t>(count) : 0);
            }
        }
        if (!fds.empty()) thread_.Start(fds, [this](const std::vector<pollfd>&) { OnEvents(); });
        return true;
    }

    std::shared_ptr<const MixerModel> Model() override {
        std::lock_guard guard(lock_);
        return model_;
    }

    MMRESULT Read(DWORD controlId, std::vector<LONG>& values) override {
        std::lock_guard guard(lock_);
        const size_t i = model_->ControlIndex(controlId);
        if (i == SIZE_MAX) return MIXERR_INVALCONTROL;
        values = ReadLocked(i);
        return MMSYSERR_NOERROR;
    }

    MMRESULT Write(DWORD controlId, const std::vector<LONG>& values) override {
        std::vector<DWORD> changed;
        MMRESULT result;
        {
            std::lock_guard guard(lock_);
            const size_t i = model_->ControlIndex(controlId);
            if (i == SIZE_MAX || values.size() != model_->controls[i].valueCount()) return MIXERR_INVALCONTROL;
            result = WriteLocked(i, values);
            RefreshLocked(changed);  // one write can move others (the items of a list)
        }
        for (DWORD id : changed) NotifyMixerChange(this, MM_MIXM_CONTROL_CHANGE, id);
        return result;
    }

    const std::string& PeaksFile() const override { return peaks_; }
    void Shutdown() override { thread_.Stop(); }

private:
    void OnEvents() {
        std::vector<DWORD> lines, controls;
        {
            std::lock_guard guard(lock_);
            alsa::snd_mixer_handle_events(mixer_);
            RescanLocked(lines, controls);
        }
        for (DWORD id : lines) NotifyMixerChange(this, MM_MIXM_LINE_CHANGE, id);
        for (DWORD id : controls) NotifyMixerChange(this, MM_MIXM_CONTROL_CHANGE, id);
    }

    // Reads the elements again: a new set of elements (or one that changed its abilities or
    // its active state) makes a new layout; then the values are compared.
    void RescanLocked(std::vector<DWORD>& changedLines, std::vector<DWORD>& changedControls) {
        std::vector<snd_mixer_elem_t*> elems;
        std::vector<AlsaElementInfo> infos;
        for (snd_mixer_elem_t* e = alsa::snd_mixer_first_elem(mixer_); e; e = alsa::snd_mixer_elem_next(e)) {
            elems.push_back(e);
            infos.push_back(Describe(e));
        }
        elems_ = std::move(elems);
        if (model_ && infos == infos_) {
            RefreshLocked(changedControls);
            return;
        }
        infos_ = std::move(infos);
        AlsaLayout layout = BuildAlsaLayout(product_, infos_);
        bindings_ = std::move(layout.bindings);
        const bool first = !model_;
        model_ = std::make_shared<MixerModel>(std::move(layout.model));
        values_.clear();
        for (size_t i = 0; i < model_->controls.size(); ++i) values_.push_back(ReadLocked(i));
        if (!first)
            for (size_t d : model_->destinations) changedLines.push_back(model_->lines[d].info.dwLineID);
    }

    void RefreshLocked(std::vector<DWORD>& changed) {
        for (size_t i = 0; i < model_->controls.size(); ++i) {
            std::vector<LONG> now = ReadLocked(i);
            if (now != values_[i]) {
                values_[i] = std::move(now);
                changed.push_back(model_->controls[i].info.dwControlID);
            }
        }
    }

    bool AnySwitchOn(snd_mixer_elem_t* e, bool capture) {
        for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
            auto ch = static_cast<snd_mixer_selem_channel_id_t>(c);
            int on = 0;
            if (capture ? !alsa::snd_mixer_selem_has_capture_channel(e, ch)
                        : !alsa::snd_mixer_selem_has_playback_channel(e, ch))
                continue;
            const int r = capture ? alsa::snd_mixer_selem_get_capture_switch(e, ch, &on)
                                  : alsa::snd_mixer_selem_get_playback_switch(e, ch, &on);
            if (r == 0 && on) return true;
        }
        return false;
    }

    std::vector<LONG> ReadLocked(size_t i) {
        const MixerControlModel& c = model_->controls[i];
        const AlsaBinding& b = bindings_[i];
        std::vector<LONG> v(c.valueCount(), 0);
        const AlsaElementInfo* info = b.elements.empty() ? nullptr : &infos_[b.elements[0]];
        snd_mixer_elem_t* e = b.elements.empty() ? nullptr : elems_[b.elements[0]];
        switch (b.kind) {
        case AlsaBinding::Meter:
            break;
        case AlsaBinding::PlaybackVolume:
        case AlsaBinding::CaptureVolume: {
            const bool capture = b.kind == AlsaBinding::CaptureVolume;
            for (unsigned ch = 0; ch < c.channels; ++ch) {
                long raw = 0;
                if (capture)
                    alsa::snd_mixer_selem_get_capture_volume(e, kStereo[ch], &raw);
                else
                    alsa::snd_mixer_selem_get_playback_volume(e, kStereo[ch], &raw);
                v[ch] = capture ? AlsaToMixerVolume(raw, info->captureMin, info->captureMax)
                                : AlsaToMixerVolume(raw, info->playbackMin, info->playbackMax);
            }
            break;
        }
        case AlsaBinding::PlaybackMute:
            v[0] = !AnySwitchOn(e, false);
            break;
        case AlsaBinding::CaptureMute:
            v[0] = !AnySwitchOn(e, true);
            break;
        case AlsaBinding::PlaybackOn:
            v[0] = AnySwitchOn(e, false);
            break;
        case AlsaBinding::CaptureSwitches:
            for (size_t k = 0; k < b.elements.size() && k < v.size(); ++k) v[k] = AnySwitchOn(elems_[b.elements[k]], true);
            break;
        case AlsaBinding::CaptureEnum: {
            unsigned item = 0;
            alsa::snd_mixer_selem_get_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, &item);
            for (size_t k = 0; k < b.enumItems.size() && k < v.size(); ++k) v[k] = b.enumItems[k] == item;
            break;
        }
        }
        return v;
    }

    MMRESULT WriteLocked(size_t i, const std::vector<LONG>& v) {
        const MixerControlModel& c = model_->controls[i];
        const AlsaBinding& b = bindings_[i];
        if (b.elements.empty()) return MMSYSERR_NOTSUPPORTED;
        const AlsaElementInfo& info = infos_[b.elements[0]];
        snd_mixer_elem_t* e = elems_[b.elements[0]];
        int r = 0;
        switch (b.kind) {
        case AlsaBinding::Meter:
            return MMSYSERR_NOTSUPPORTED;
        case AlsaBinding::PlaybackVolume:
            // One write for all channels where they agree: each channel written alone is a
            // change of its own that every other program sees half done.
            if (c.channels == 1 || v[0] == v[1]) {
                r = alsa::snd_mixer_selem_set_playback_volume_all(
                    e, MixerToAlsaVolume(v[0], info.playbackMin, info.playbackMax));
            } else {
                for (unsigned ch = 0; ch < c.channels && r == 0; ++ch)
                    r = alsa::snd_mixer_selem_set_playback_volume(
                        e, kStereo[ch], MixerToAlsaVolume(v[ch], info.playbackMin, info.playbackMax));
            }
            break;
        case AlsaBinding::CaptureVolume:
            if (c.channels == 1 || v[0] == v[1]) {
                r = alsa::snd_mixer_selem_set_capture_volume_all(
                    e, MixerToAlsaVolume(v[0], info.captureMin, info.captureMax));
            } else {
                for (unsigned ch = 0; ch < c.channels && r == 0; ++ch)
                    r = alsa::snd_mixer_selem_set_capture_volume(
                        e, kStereo[ch], MixerToAlsaVolume(v[ch], info.captureMin, info.captureMax));
            }
            break;
        case AlsaBinding::PlaybackMute:
            r = alsa::snd_mixer_selem_set_playback_switch_all(e, v[0] ? 0 : 1);
            break;
        case AlsaBinding::CaptureMute:
            r = alsa::snd_mixer_selem_set_capture_switch_all(e, v[0] ? 0 : 1);
            break;
        case AlsaBinding::PlaybackOn:
            r = alsa::snd_mixer_selem_set_playback_switch_all(e, v[0] ? 1 : 0);
            break;
        case AlsaBinding::CaptureSwitches: {
            // Exclusive switches turn the others off themselves: only the chosen one is set.
            const bool mux = c.info.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX;
            for (size_t k = 0; k < b.elements.size() && k < v.size() && r == 0; ++k)
                if (!mux || v[k]) r = alsa::snd_mixer_selem_set_capture_switch_all(elems_[b.elements[k]], v[k] ? 1 : 0);
            break;
        }
        case AlsaBinding::CaptureEnum:
            for (size_t k = 0; k < b.enumItems.size() && k < v.size(); ++k) {
                if (!v[k]) continue;
                for (unsigned ch = 0; ch < 2; ++ch) {
                    int rc = alsa::snd_mixer_selem_set_enum_item(e, kStereo[ch], b.enumItems[k]);
                    if (ch == 0) r = rc;  // a mono element has no second channel
                }
            }
            break;
        }
        return r < 0 ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
    }

    std::mutex lock_;  // ALSA's mixer is not thread-safe: every call goes under it
    const pid_t owner_ = getpid();
    snd_mixer_t* mixer_;
    std::string product_, peaks_;
    std::vector<snd_mixer_elem_t*> elems_;
    std::vector<AlsaElementInfo> infos_;
    std::shared_ptr<const MixerModel> model_;
    std::vector<AlsaBinding> bindings_;
    MixerValues values_;
    MixerEventThread thread_;
};

}  // namespace

std::shared_ptr<MixerBackend> OpenAlsaMixer(const MixerSettings& settings) {
    if (!AlsaReady()) return nullptr;
    snd_mixer_t* mixer = nullptr;
    if (alsa::snd_mixer_open(&mixer, 0) < 0) return nullptr;
    if (alsa::snd_mixer_attach(mixer, settings.alsaMixer.c_str()) < 0 ||
        alsa::snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || alsa::snd_mixer_load(mixer) < 0) {
        alsa::snd_mixer_close(mixer);
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(settings.directory, ec);  // for the peaks file
    auto backend = std::make_shared<AlsaMixer>(mixer, ProductName(mixer, settings.alsaMixer),
                                               settings.directory + "/peaks");
    if (!backend->Start()) return nullptr;
    return backend;
}

}  // namespace zq::mm
