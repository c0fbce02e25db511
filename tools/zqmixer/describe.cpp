// Reading mixer device 0 and putting its lines, controls and values into words.
#include <cstdio>
#include <cstring>

#include "zqmixer.h"

namespace zq::zqmixer {
namespace {

std::string Hex(DWORD v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
    return text;
}

bool ReadControls(const Device& d, Line& line) {
    if (line.info.cControls == 0) return true;
    line.controls.resize(line.info.cControls);
    MIXERLINECONTROLS lc{};
    lc.cbStruct = MIXERLINECONTROLS_SIZE16;
    lc.dwLineID = line.info.dwLineID;
    lc.cControls = line.info.cControls;
    lc.cbmxctrl = sizeof(MIXERCONTROL);
    lc.pamxctrl = line.controls.data();
    return mixerGetLineControls(d.handle, &lc, MIXER_GETLINECONTROLSF_ALL) == MMSYSERR_NOERROR;
}

}  // namespace

bool OpenDevice(Device& d, HWND window) {
    if (mixerGetNumDevs() == 0) {
        std::fprintf(stderr, "zqmixer: there is no mixer\n");
        return false;
    }
    MMRESULT r = mixerGetDevCaps(0, &d.caps, sizeof d.caps);
    if (r == MMSYSERR_NOERROR)
        r = mixerOpen(&d.handle, 0, window ? static_cast<DWORD_PTR>(static_cast<WORD>(window)) : 0, 0,
                      window ? CALLBACK_WINDOW : CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) {
        std::fprintf(stderr, "zqmixer: the mixer does not open (error %u)\n", r);
        return false;
    }
    for (DWORD dst = 0; dst < d.caps.cDestinations; ++dst) {
        Line dest{};
        dest.info.cbStruct = sizeof(MIXERLINE);
        dest.info.dwDestination = dst;
        if (mixerGetLineInfo(d.handle, &dest.info, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR ||
            !ReadControls(d, dest)) {
            std::fprintf(stderr, "zqmixer: destination %u cannot be read\n", static_cast<unsigned>(dst));
            return false;
        }
        const DWORD sources = dest.info.cConnections;
        d.lines.push_back(dest);
        for (DWORD s = 0; s < sources; ++s) {
            Line src{};
            src.info.cbStruct = sizeof(MIXERLINE);
            src.info.dwDestination = dst;
            src.info.dwSource = s;
            if (mixerGetLineInfo(d.handle, &src.info, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR ||
                !ReadControls(d, src)) {
                std::fprintf(stderr, "zqmixer: source %u of destination %u cannot be read\n", static_cast<unsigned>(s),
                             static_cast<unsigned>(dst));
                return false;
            }
            d.lines.push_back(src);
        }
    }
    return true;
}

const MIXERCONTROL* FindControl(const Device& d, const std::string& name) {
    char* end = nullptr;
    unsigned long id = std::strtoul(name.c_str(), &end, 0);
    const bool numeric = !name.empty() && *end == '\0';
    for (const Line& l : d.lines)
        for (const MIXERCONTROL& c : l.controls)
            if (numeric ? c.dwControlID == id : strcasecmp(c.szName, name.c_str()) == 0) return &c;
    return nullptr;
}

const Line* LineOfControl(const Device& d, DWORD controlId) {
    for (const Line& l : d.lines)
        for (const MIXERCONTROL& c : l.controls)
            if (c.dwControlID == controlId) return &l;
    return nullptr;
}

std::string ValuesText(const Device& d, const MIXERCONTROL& c) {
    const Line* line = LineOfControl(d, c.dwControlID);
    const bool uniform = c.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM;
    const DWORD channels = uniform || !line ? 1 : line->info.cChannels;
    const DWORD items = (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? c.cMultipleItems : 0;
    std::vector<LONG> values(channels * (items ? items : 1));
    MIXERCONTROLDETAILS cd{};
    cd.cbStruct = MIXERCONTROLDETAILS_SIZE16;
    cd.dwControlID = c.dwControlID;
    cd.cChannels = channels;
    cd.cMultipleItems = items;
    cd.cbDetails = sizeof(LONG);
    cd.paDetails = values.data();
    if (MMRESULT r = mixerGetControlDetails(d.handle, &cd, MIXER_GETCONTROLDETAILSF_VALUE))
        return "(error " + std::to_string(r) + ")";
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

std::string TypeName(DWORD type) {
    switch (type) {
    case MIXERCONTROL_CONTROLTYPE_PEAKMETER: return "PEAKMETER";
    case MIXERCONTROL_CONTROLTYPE_BOOLEAN: return "BOOLEAN";
    case MIXERCONTROL_CONTROLTYPE_ONOFF: return "ONOFF";
    case MIXERCONTROL_CONTROLTYPE_MUTE: return "MUTE";
    case MIXERCONTROL_CONTROLTYPE_MONO: return "MONO";
    case MIXERCONTROL_CONTROLTYPE_LOUDNESS: return "LOUDNESS";
    case MIXERCONTROL_CONTROLTYPE_STEREOENH: return "STEREOENH";
    case MIXERCONTROL_CONTROLTYPE_FADER: return "FADER";
    case MIXERCONTROL_CONTROLTYPE_VOLUME: return "VOLUME";
    case MIXERCONTROL_CONTROLTYPE_BASS: return "BASS";
    case MIXERCONTROL_CONTROLTYPE_TREBLE: return "TREBLE";
    case MIXERCONTROL_CONTROLTYPE_MUX: return "MUX";
    case MIXERCONTROL_CONTROLTYPE_MIXER: return "MIXER";
    default: return Hex(type);
    }
}

std::string ComponentName(DWORD type) {
    static const char* const kDestinations[] = {"undefined", "digital",   "line",     "monitor",  "speakers",
                                                "headphones", "telephone", "wave in", "voice in"};
    static const char* const kSources[] = {"undefined",   "digital",    "line",      "microphone",
                                           "synthesizer", "compact disc", "telephone", "PC speaker",
                                           "wave out",    "auxiliary",  "analog"};
    if (type <= MIXERLINE_COMPONENTTYPE_DST_LAST) return kDestinations[type];
    if (type >= MIXERLINE_COMPONENTTYPE_SRC_FIRST && type <= MIXERLINE_COMPONENTTYPE_SRC_LAST)
        return kSources[type - MIXERLINE_COMPONENTTYPE_SRC_FIRST];
    return Hex(type);
}

std::string LineText(const MIXERLINE& l) {
    std::string text = std::string(l.szName) + " [line " + Hex(l.dwLineID) + ", " + ComponentName(l.dwComponentType) +
                       ", " + std::to_string(l.cChannels) + (l.cChannels == 1 ? " channel" : " channels");
    if (!(l.fdwLine & MIXERLINE_LINEF_SOURCE)) text += ", " + std::to_string(l.cConnections) + " sources";
    if (l.fdwLine & MIXERLINE_LINEF_ACTIVE) text += ", active";
    if (l.fdwLine & MIXERLINE_LINEF_DISCONNECTED) text += ", disconnected";
    return text + "]";
}

std::string ControlText(const Device& d, const MIXERCONTROL& c) {
    std::string text = "control " + std::to_string(c.dwControlID) + ": " + c.szName + " (" + TypeName(c.dwControlType);
    const DWORD cls = c.dwControlType & MIXERCONTROL_CT_CLASS_MASK;
    if (cls == MIXERCONTROL_CT_CLASS_FADER || cls == MIXERCONTROL_CT_CLASS_METER) {
        const bool isSigned = (c.dwControlType & MIXERCONTROL_CT_UNITS_MASK) == MIXERCONTROL_CT_UNITS_SIGNED;
        text += ", " + (isSigned ? std::to_string(c.Bounds.lMinimum) + ".." + std::to_string(c.Bounds.lMaximum)
                                 : std::to_string(c.Bounds.dwMinimum) + ".." + std::to_string(c.Bounds.dwMaximum));
        if (c.Metrics.cSteps) text += ", " + std::to_string(c.Metrics.cSteps) + " steps";
    }
    if (c.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) text += ", uniform";
    if (c.fdwControl & MIXERCONTROL_CONTROLF_DISABLED) text += ", disabled";
    if (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) {
        std::vector<MIXERCONTROLDETAILS_LISTTEXT> items(c.cMultipleItems);
        MIXERCONTROLDETAILS cd{};
        cd.cbStruct = MIXERCONTROLDETAILS_SIZE16;
        cd.dwControlID = c.dwControlID;
        cd.cChannels = 1;
        cd.cMultipleItems = c.cMultipleItems;
        cd.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXT);
        cd.paDetails = items.data();
        text += ", items:";
        if (mixerGetControlDetails(d.handle, &cd, MIXER_GETCONTROLDETAILSF_LISTTEXT) == MMSYSERR_NOERROR)
            for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : " ") + std::string(items[i].szName);
    }
    return text + ") = " + ValuesText(d, c);
}

}  // namespace zq::zqmixer
