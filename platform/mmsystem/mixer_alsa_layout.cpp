// Mapping ALSA's simple elements onto destinations, sources and controls.
#include "mmsystem/mixer_alsa_layout.h"

#include <algorithm>
#include <cstdint>

#include "kernel/ansi_case.h"

namespace zq::mm {
namespace {

using kernel::AnsiEqualNoCase;

bool NameIs(const AlsaElementInfo& e, std::string_view name) { return e.index == 0 && AnsiEqualNoCase(e.name, name); }

bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size()) return false;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i)
        if (AnsiEqualNoCase(haystack.substr(i, needle.size()), needle)) return true;
    return false;
}

DWORD SourceType(const std::string& name) {
    struct Row {
        const char* word;
        DWORD type;
    };
    // The first word that the name holds decides; order matters ("Headphone" before "Phone").
    static const Row kRows[] = {
        {"PC Speaker", MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER}, {"Beep", MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER},
        {"PCM", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT},         {"Wave", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT},
        {"Synth", MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER},   {"MIDI", MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER},
        {"FM", MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER},      {"CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC},
        {"Mic", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE},      {"Line", MIXERLINE_COMPONENTTYPE_SRC_LINE},
        {"Headphone", MIXERLINE_COMPONENTTYPE_SRC_ANALOG},    {"Phone", MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE},     {"Aux", MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY},
        {"Video", MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY},     {"IEC958", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL},
        {"SPDIF", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL},       {"Digital", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL},
    };
    for (const Row& r : kRows)
        if (Contains(name, r.word)) return r.type;
    return MIXERLINE_COMPONENTTYPE_SRC_ANALOG;
}

bool IsBass(const AlsaElementInfo& e) { return e.playbackVolume && (NameIs(e, "Tone Control - Bass") || NameIs(e, "Bass")); }
bool IsTreble(const AlsaElementInfo& e) {
    return e.playbackVolume && (NameIs(e, "Tone Control - Treble") || NameIs(e, "Treble"));
}
bool IsLoudness(const AlsaElementInfo& e) { return e.playbackSwitch && NameIs(e, "Loudness"); }
bool Plays(const AlsaElementInfo& e) { return e.playbackVolume || e.playbackSwitch; }
bool Captures(const AlsaElementInfo& e) { return e.captureVolume || e.captureSwitch; }

size_t FindMaster(const std::vector<AlsaElementInfo>& els) {
    static const char* const kNames[] = {"Master", "Speaker", "Headphone", "PCM", "Front"};
    for (const char* n : kNames)
        for (size_t i = 0; i < els.size(); ++i)
            if (Plays(els[i]) && NameIs(els[i], n)) return i;
    for (size_t i = 0; i < els.size(); ++i)
        if (els[i].playbackVolume && !IsBass(els[i]) && !IsTreble(els[i])) return i;
    return SIZE_MAX;
}

DWORD Disabled(const AlsaElementInfo& e) { return e.active ? 0 : MIXERCONTROL_CONTROLF_DISABLED; }

MixerControlDef VolumeSpec(const AlsaElementInfo& e, bool capture, std::string name, DWORD type) {
    MixerControlDef s;
    s.type = type;
    s.shortName = type == MIXERCONTROL_CONTROLTYPE_VOLUME ? "Volume" : name;
    s.name = std::move(name);
    s.maximum = 65535;
    const long range = capture ? e.captureMax - e.captureMin : e.playbackMax - e.playbackMin;
    s.steps = static_cast<DWORD>(std::clamp<long>(range, 1, 65535));
    s.flags = Disabled(e);
    if (type != MIXERCONTROL_CONTROLTYPE_VOLUME) s.flags |= MIXERCONTROL_CONTROLF_UNIFORM;
    return s;
}

MixerControlDef SwitchSpec(const AlsaElementInfo& e, DWORD type, std::string shortName, std::string name) {
    MixerControlDef s;
    s.type = type;
    s.shortName = std::move(shortName);
    s.name = std::move(name);
    s.maximum = 1;
    s.flags = MIXERCONTROL_CONTROLF_UNIFORM | Disabled(e);
    return s;
}

class Builder {
public:
    Builder(const std::string& productName, const std::vector<AlsaElementInfo>& els)
        : els_(els), b_(productName, 3) {}

    void Add(size_t line, const MixerControlDef& def, AlsaBinding binding) {
        b_.AddControl(line, def);
        bindings_.push_back(std::move(binding));
    }

    void Playback() {
        const size_t master = FindMaster(els_);
        if (master == SIZE_MAX) return;
        const AlsaElementInfo& m = els_[master];
        const unsigned channels = std::max(1u, m.playbackChannels);
        const size_t dest = b_.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers", "Speakers", channels,
                                              {}, m.DisplayName());
        if (m.playbackVolume)
            Add(dest, VolumeSpec(m, false, "Master Volume", MIXERCONTROL_CONTROLTYPE_VOLUME),
                {AlsaBinding::PlaybackVolume, {master}, {}});
        if (m.playbackSwitch)
            Add(dest, SwitchSpec(m, MIXERCONTROL_CONTROLTYPE_MUTE, "Mute", "Master Mute"),
                {AlsaBinding::PlaybackMute, {master}, {}});
        for (size_t i = 0; i < els_.size(); ++i) {
            if (IsBass(els_[i]))
                Add(dest, VolumeSpec(els_[i], false, "Bass", MIXERCONTROL_CONTROLTYPE_BASS),
                    {AlsaBinding::PlaybackVolume, {i}, {}});
            if (IsTreble(els_[i]))
                Add(dest, VolumeSpec(els_[i], false, "Treble", MIXERCONTROL_CONTROLTYPE_TREBLE),
                    {AlsaBinding::PlaybackVolume, {i}, {}});
            if (IsLoudness(els_[i]))
                Add(dest, SwitchSpec(els_[i], MIXERCONTROL_CONTROLTYPE_LOUDNESS, "Loudness", "Loudness"),
                    {AlsaBinding::PlaybackOn, {i}, {}});
        }
        MixerControlDef peak;
        peak.type = MIXERCONTROL_CONTROLTYPE_PEAKMETER;
        peak.shortName = "Peak";
        peak.name = "Master Peak Meter";
        peak.minimum = -32768;
        peak.maximum = 32767;
        peak.meter = MeterKind::All;
        peak.defaults.assign(channels, 0);
        Add(dest, peak, {AlsaBinding::Meter, {}, {}});

        for (size_t i = 0; i < els_.size(); ++i) {
            const AlsaElementInfo& e = els_[i];
            if (i == master || !Plays(e) || IsBass(e) || IsTreble(e) || IsLoudness(e)) continue;
            const std::string name = e.DisplayName();
            size_t line = b_.AddSource(dest, SourceType(e.name), name, name, std::max(1u, e.playbackChannels), {}, name);
            b_.SetLineFlags(line, e.active ? MIXERLINE_LINEF_ACTIVE : 0);
            if (e.playbackVolume)
                Add(line, VolumeSpec(e, false, name + " Volume", MIXERCONTROL_CONTROLTYPE_VOLUME),
                    {AlsaBinding::PlaybackVolume, {i}, {}});
            if (e.playbackSwitch)
                Add(line, SwitchSpec(e, MIXERCONTROL_CONTROLTYPE_MUTE, "Mute", name + " Mute"),
                    {AlsaBinding::PlaybackMute, {i}, {}});
        }
    }

    void Recording() {
        size_t own = SIZE_MAX, chooser = SIZE_MAX;
        bool any = false;
        for (size_t i = 0; i < els_.size(); ++i) {
            if (Captures(els_[i]) && NameIs(els_[i], "Capture") && own == SIZE_MAX) own = i;
            if (els_[i].enumCapture && !els_[i].enumItems.empty() && chooser == SIZE_MAX) chooser = i;
            any = any || Captures(els_[i]) || els_[i].enumCapture;
        }
        if (!any) return;
        unsigned channels = own != SIZE_MAX ? std::max(1u, els_[own].captureChannels) : 2;
        const size_t dest = b_.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording", "Recording", channels, {},
                                              own != SIZE_MAX ? els_[own].DisplayName() : "Recording");
        if (own != SIZE_MAX && els_[own].captureVolume)
            Add(dest, VolumeSpec(els_[own], true, "Recording Volume", MIXERCONTROL_CONTROLTYPE_VOLUME),
                {AlsaBinding::CaptureVolume, {own}, {}});
        if (own != SIZE_MAX && els_[own].captureSwitch)
            Add(dest, SwitchSpec(els_[own], MIXERCONTROL_CONTROLTYPE_MUTE, "Mute", "Recording Mute"),
                {AlsaBinding::CaptureMute, {own}, {}});

        // The sources, with their capture volumes; a list control comes after them.
        std::vector<std::pair<size_t, size_t>> sources;  // element, line
        for (size_t i = 0; i < els_.size(); ++i) {
            const AlsaElementInfo& e = els_[i];
            if (i == own || !Captures(e)) continue;
            const std::string name = e.DisplayName();
            size_t line = b_.AddSource(dest, SourceType(e.name), name, name, std::max(1u, e.captureChannels), {},
                                       "Recording." + name);
            b_.SetLineFlags(line, e.active ? MIXERLINE_LINEF_ACTIVE : 0);
            sources.emplace_back(i, line);
            if (e.captureVolume)
                Add(line, VolumeSpec(e, true, name + " Recording Volume", MIXERCONTROL_CONTROLTYPE_VOLUME),
                    {AlsaBinding::CaptureVolume, {i}, {}});
        }

        if (chooser != SIZE_MAX) {
            const AlsaElementInfo& e = els_[chooser];
            std::vector<size_t> lines;
            AlsaBinding binding{AlsaBinding::CaptureEnum, {}, {}};
            for (unsigned k = 0; k < e.enumItems.size(); ++k) {
                size_t line = SIZE_MAX;
                for (auto& [el, l] : sources)
                    if (AnsiEqualNoCase(els_[el].DisplayName(), e.enumItems[k])) line = l;
                if (line == SIZE_MAX)
                    line = b_.AddSource(dest, SourceType(e.enumItems[k]), e.enumItems[k], e.enumItems[k], 1, {},
                                        "Recording." + e.enumItems[k]);
                lines.push_back(line);
                binding.elements.push_back(chooser);
                binding.enumItems.push_back(k);
            }
            MixerControlDef mux = SwitchSpec(e, MIXERCONTROL_CONTROLTYPE_MUX, "Source", "Recording Source");
            size_t c = b_.AddControl(dest, mux);
            bindings_.push_back(std::move(binding));
            for (size_t l : lines) b_.AddListItem(c, l);
            return;
        }

        std::vector<std::pair<size_t, size_t>> switches;
        for (auto& s : sources)
            if (els_[s.first].captureSwitch) switches.push_back(s);
        if (switches.empty()) return;
        bool exclusive = true;
        for (auto& s : switches)
            exclusive = exclusive && els_[s.first].captureExclusive &&
                        els_[s.first].captureGroup == els_[switches[0].first].captureGroup;
        MixerControlDef list = SwitchSpec(els_[switches[0].first],
                                           exclusive ? MIXERCONTROL_CONTROLTYPE_MUX : MIXERCONTROL_CONTROLTYPE_MIXER,
                                           "Source", "Recording Source");
        list.flags &= ~MIXERCONTROL_CONTROLF_DISABLED;
        size_t c = b_.AddControl(dest, list);
        AlsaBinding binding{AlsaBinding::CaptureSwitches, {}, {}};
        for (auto& [el, line] : switches) {
            binding.elements.push_back(el);
            b_.AddListItem(c, line);
        }
        bindings_.push_back(std::move(binding));
    }

    AlsaLayout Finish() { return {b_.Build(), std::move(bindings_)}; }

private:
    const std::vector<AlsaElementInfo>& els_;
    MixerModelBuilder b_;
    std::vector<AlsaBinding> bindings_;
};

}  // namespace

std::string AlsaElementInfo::DisplayName() const { return index == 0 ? name : name + " " + std::to_string(index); }

AlsaLayout BuildAlsaLayout(const std::string& productName, const std::vector<AlsaElementInfo>& elements) {
    Builder b(productName, elements);
    b.Playback();
    b.Recording();
    return b.Finish();
}

LONG AlsaToMixerVolume(long raw, long min, long max) {
    if (max <= min) return 0;
    raw = std::clamp(raw, min, max);
    const uint64_t range = static_cast<uint64_t>(max - min);
    return static_cast<LONG>((static_cast<uint64_t>(raw - min) * 65535 + range / 2) / range);
}

long MixerToAlsaVolume(LONG value, long min, long max) {
    if (max <= min) return min;
    const uint64_t v = std::min<DWORD>(static_cast<DWORD>(value), 65535);
    const uint64_t range = static_cast<uint64_t>(max - min);
    return min + static_cast<long>((v * range + 32767) / 65535);
}

}  // namespace zq::mm
