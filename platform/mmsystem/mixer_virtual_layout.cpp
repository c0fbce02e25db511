// The virtual sound card's mixer, as a table of lines and controls.
#include "mmsystem/mixer_virtual_layout.h"

#include <string>

#include "win/wave.h"

namespace zq::mm {
namespace {

// Steps as the card's mixer chip has them: 5-bit volumes, 4-bit tone, 2-bit PC speaker.
constexpr DWORD kVolumeSteps = 32;
constexpr DWORD kToneSteps = 16;
constexpr DWORD kSpeakerSteps = 4;
constexpr LONG kFull = 65535;

MixerControlDef Volume(const std::string& key, const std::string& name, LONG level, unsigned channels,
                        DWORD steps = kVolumeSteps) {
    MixerControlDef s;
    s.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
    s.shortName = "Volume";
    s.name = name;
    s.maximum = kFull;
    s.steps = steps;
    s.defaults.assign(channels, level);
    s.key = key + ".Volume";
    return s;
}

MixerControlDef Switch(DWORD type, const std::string& key, const std::string& shortName, const std::string& name,
                        LONG on = 0) {
    MixerControlDef s;
    s.type = type;
    s.shortName = shortName;
    s.name = name;
    s.flags = MIXERCONTROL_CONTROLF_UNIFORM;
    s.maximum = 1;
    s.steps = 0;
    s.defaults = {on};
    s.key = key + "." + shortName;
    return s;
}

MixerControlDef Tone(DWORD type, const std::string& name) {
    MixerControlDef s;
    s.type = type;
    s.shortName = name;
    s.name = name;
    s.flags = MIXERCONTROL_CONTROLF_UNIFORM;
    s.maximum = kFull;
    s.steps = kToneSteps;
    s.defaults = {32768};  // flat
    s.key = "Speakers." + name;
    return s;
}

MixerControlDef Peak(MeterKind kind, const std::string& name) {
    MixerControlDef s;
    s.type = MIXERCONTROL_CONTROLTYPE_PEAKMETER;
    s.shortName = "Peak";
    s.name = name;
    s.minimum = -32768;
    s.maximum = 32767;
    s.meter = kind;
    s.defaults = {0, 0};
    return s;
}

MixerTarget WaveTarget(bool output) {
    MixerTarget t;
    t.type = output ? MIXERLINE_TARGETTYPE_WAVEOUT : MIXERLINE_TARGETTYPE_WAVEIN;
    t.deviceId = 0;
    if (output) {
        WAVEOUTCAPS caps{};
        if (waveOutGetDevCaps(0, &caps, sizeof caps) == MMSYSERR_NOERROR) t.productName = caps.szPname;
    } else {
        WAVEINCAPS caps{};
        if (waveInGetDevCaps(0, &caps, sizeof caps) == MMSYSERR_NOERROR) t.productName = caps.szPname;
    }
    return t;
}

struct SourceRow {
    DWORD type;
    const char* key;
    const char* shortName;
    const char* name;
    unsigned channels;
    LONG level;
    LONG muted;
    DWORD steps;
    MeterKind meter;
};

// The sources of the speakers: the suite plays into the first two at full level.
const SourceRow kPlaybackSources[] = {
    {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, kWaveLineKey, "Wave", "Wave Output", 2, kFull, 0, kVolumeSteps, MeterKind::Wave},
    {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, kSynthLineKey, "MIDI", "MIDI Synthesizer", 2, kFull, 0, kVolumeSteps,
     MeterKind::Synth},
    {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD", "CD Audio", "CD Audio", 2, 49152, 0, kVolumeSteps, MeterKind::None},
    {MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line", "Line In", "Line In", 2, 49152, 0, kVolumeSteps, MeterKind::None},
    // A live microphone on the speakers howls: the card starts with it muted.
    {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Microphone", "Microphone", "Microphone", 1, 32768, 1, kVolumeSteps,
     MeterKind::None},
    {MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER, "PCSpeaker", "PC Speaker", "PC Speaker", 1, 49152, 0, kSpeakerSteps,
     MeterKind::None},
};

// The sources of the recording destination, in the order of its MUX.
const SourceRow kRecordingSources[] = {
    {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Microphone", "Microphone", "Microphone", 1, 49152, 0, kVolumeSteps,
     MeterKind::None},
    {MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line", "Line In", "Line In", 2, 49152, 0, kVolumeSteps, MeterKind::None},
    {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD", "CD Audio", "CD Audio", 2, 49152, 0, kVolumeSteps, MeterKind::None},
    {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, "MIDI", "MIDI", "MIDI Synthesizer", 2, 49152, 0, kVolumeSteps,
     MeterKind::None},
};

}  // namespace

MixerModel BuildVirtualMixerModel() {
    MixerModelBuilder b("Virtual Mixer", 4);

    const size_t speakers = b.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers", "Speakers", 2, {},
                                             "Speakers");
    b.AddControl(speakers, Volume("Speakers", "Master Volume", kFull, 2));
    b.AddControl(speakers, Switch(MIXERCONTROL_CONTROLTYPE_MUTE, "Speakers", "Mute", "Master Mute"));
    b.AddControl(speakers, Tone(MIXERCONTROL_CONTROLTYPE_BASS, "Bass"));
    b.AddControl(speakers, Tone(MIXERCONTROL_CONTROLTYPE_TREBLE, "Treble"));
    b.AddControl(speakers, Switch(MIXERCONTROL_CONTROLTYPE_LOUDNESS, "Speakers", "Loudness", "Loudness"));
    b.AddControl(speakers, Peak(MeterKind::All, "Master Peak Meter"));
    for (const SourceRow& r : kPlaybackSources) {
        MixerTarget target = r.type == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT ? WaveTarget(true) : MixerTarget{};
        size_t line = b.AddSource(speakers, r.type, r.shortName, r.name, r.channels, target, r.key);
        b.AddControl(line, Volume(r.key, std::string(r.name) + " Volume", r.level, r.channels, r.steps));
        b.AddControl(line, Switch(MIXERCONTROL_CONTROLTYPE_MUTE, r.key, "Mute", std::string(r.name) + " Mute", r.muted));
        if (r.meter != MeterKind::None) b.AddControl(line, Peak(r.meter, std::string(r.name) + " Peak Meter"));
    }

    const size_t recording = b.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording", "Recording", 2,
                                              WaveTarget(false), "Recording");
    b.AddControl(recording, Volume("Recording", "Recording Volume", 49152, 2));
    MixerControlDef mux;
    mux.type = MIXERCONTROL_CONTROLTYPE_MUX;
    mux.shortName = "Source";
    mux.name = "Recording Source";
    mux.flags = MIXERCONTROL_CONTROLF_UNIFORM;
    mux.maximum = 1;
    mux.key = "Recording.Source";
    const size_t muxControl = b.AddControl(recording, mux);
    for (const SourceRow& r : kRecordingSources) {
        const std::string key = std::string("Recording.") + r.key;
        size_t line = b.AddSource(recording, r.type, r.shortName, r.name, r.channels, {}, key);
        b.AddControl(line, Volume(key, std::string(r.name) + " Recording Volume", r.level, r.channels, r.steps));
        b.AddListItem(muxControl, line);
    }
    return b.Build();
}

}  // namespace zq::mm
