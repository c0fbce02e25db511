// How the simple elements of an ALSA mixer become the lines and controls of mixer device 0.
//
//  - Speakers (a destination): the "Master" element (else the first of "Speaker",
//    "Headphone", "PCM", "Front", or any element with a playback volume) gives its VOLUME
//    and MUTE; "Tone Control - Bass"/"Bass", "... Treble" and "Loudness" give BASS, TREBLE
//    and LOUDNESS; a PEAKMETER shows what the suite plays. Every other element with a
//    playback volume or switch is a source line (named and typed by its name: PCM is
//    wave output, CD compact disc, Mic microphone, Beep the PC speaker ...).
//  - Recording (a destination, when anything captures): the "Capture" element gives its
//    VOLUME and MUTE; every other element with a capture volume or switch is a source line
//    (with its capture volume). Which sources are recorded is a list control: an
//    enumerated capture element ("Input Source") is a MUX of its items, else the capture
//    switches are a MUX when they exclude each other, a MIXER when they do not.
//  - An inactive element's controls are DISABLED.
// Switches are UNIFORM (all channels at once); a volume has one value per channel unless
// the element is mono or its channels are joined.
#pragma once

#include <string>
#include <vector>

#include "mmsystem/mixer_model.h"

namespace zq::mm {

// What the layout needs to know of one simple element.
struct AlsaElementInfo {
    std::string name;
    unsigned index = 0;
    bool active = true;
    bool playbackVolume = false, playbackSwitch = false;
    bool captureVolume = false, captureSwitch = false;
    unsigned playbackChannels = 0, captureChannels = 0;  // 1 or 2 (mono or joined count as 1)
    long playbackMin = 0, playbackMax = 0, captureMin = 0, captureMax = 0;
    bool captureExclusive = false;
    int captureGroup = 0;
    bool enumCapture = false;  // an enumerated element that chooses the capture source
    std::vector<std::string> enumItems;

    std::string DisplayName() const;
    friend bool operator==(const AlsaElementInfo&, const AlsaElementInfo&) = default;
};

// How a control of the model is read and written through ALSA.
struct AlsaBinding {
    enum Kind { Meter, PlaybackVolume, PlaybackMute, PlaybackOn, CaptureVolume, CaptureMute, CaptureSwitches, CaptureEnum };
    Kind kind = Meter;
    std::vector<size_t> elements;  // an element; a list: one per item
    std::vector<unsigned> enumItems;  // CaptureEnum: the element's item for each list item
};

struct AlsaLayout {
    MixerModel model;
    std::vector<AlsaBinding> bindings;  // per control of the model
};

// The layout of a set of elements; a model without destinations when none is usable.
AlsaLayout BuildAlsaLayout(const std::string& productName, const std::vector<AlsaElementInfo>& elements);

// Volumes between the element's range and 0..65535, rounded.
LONG AlsaToMixerVolume(long raw, long min, long max);
long MixerToAlsaVolume(LONG value, long min, long max);

}  // namespace zq::mm
