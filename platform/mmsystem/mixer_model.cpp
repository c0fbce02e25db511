// Building a mixer device's description and finding its lines and controls.
#include "mmsystem/mixer_model.h"

#include <algorithm>
#include <cstdint>

#include "zq/bounded.h"

namespace zq::mm {

const MixerLineModel* MixerModel::Destination(DWORD d) const {
    return d < destinations.size() ? &lines[destinations[d]] : nullptr;
}

const MixerLineModel* MixerModel::Source(DWORD d, DWORD s) const {
    const MixerLineModel* dest = Destination(d);
    if (!dest || s >= dest->sources.size()) return nullptr;
    return &lines[dest->sources[s]];
}

const MixerLineModel* MixerModel::FindLine(DWORD lineId) const {
    for (const MixerLineModel& l : lines)
        if (l.info.dwLineID == lineId) return &l;
    return nullptr;
}

const MixerLineModel* MixerModel::LineOfType(DWORD componentType) const {
    for (size_t d : destinations)
        if (lines[d].info.dwComponentType == componentType) return &lines[d];
    for (const MixerLineModel& l : lines)
        if (l.info.dwComponentType == componentType) return &l;
    return nullptr;
}

size_t MixerModel::ControlIndex(DWORD controlId) const {
    // Identifiers are the position plus one (MixerModelBuilder::Build).
    if (controlId == 0 || controlId > controls.size()) return SIZE_MAX;
    return controls[controlId - 1].info.dwControlID == controlId ? controlId - 1 : SIZE_MAX;
}

const MixerControlModel* MixerModel::FindControl(DWORD controlId) const {
    size_t i = ControlIndex(controlId);
    return i == SIZE_MAX ? nullptr : &controls[i];
}

const MixerControlModel* MixerModel::ControlByKey(std::string_view key) const {
    for (const MixerControlModel& c : controls)
        if (!c.key.empty() && c.key == key) return &c;
    return nullptr;
}

MixerModelBuilder::MixerModelBuilder(std::string_view productName, WORD productId) {
    model_.caps.wMid = 0;
    model_.caps.wPid = productId;
    model_.caps.vDriverVersion = 0x0100;
    CopyString(model_.caps.szPname, productName);
}

namespace {

void FillLine(MIXERLINE& l, DWORD componentType, std::string_view shortName, std::string_view name,
              unsigned channels, const MixerTarget& target) {
    l.cbStruct = sizeof(MIXERLINE);
    l.dwComponentType = componentType;
    l.cChannels = std::clamp(channels, 1u, 2u);
    CopyString(l.szShortName, shortName);
    CopyString(l.szName, name);
    l.Target.dwType = target.type;
    l.Target.dwDeviceID = target.deviceId;
    l.Target.vDriverVersion = target.type == MIXERLINE_TARGETTYPE_UNDEFINED ? 0 : 0x0100;
    CopyString(l.Target.szPname, target.productName);
}

}  // namespace

size_t MixerModelBuilder::AddDestination(DWORD componentType, std::string_view shortName, std::string_view name,
                                         unsigned channels, const MixerTarget& target, std::string_view key) {
    MixerLineModel line;
    FillLine(line.info, componentType, shortName, name, channels, target);
    const DWORD d = static_cast<DWORD>(model_.destinations.size());
    line.info.dwDestination = d;
    line.info.dwLineID = DestinationLineId(d);
    line.info.fdwLine = MIXERLINE_LINEF_ACTIVE;
    line.key = key;
    model_.lines.push_back(std::move(line));
    model_.destinations.push_back(model_.lines.size() - 1);
    return model_.lines.size() - 1;
}

size_t MixerModelBuilder::AddSource(size_t destination, DWORD componentType, std::string_view shortName,
                                    std::string_view name, unsigned channels, const MixerTarget& target,
                                    std::string_view key) {
    MixerLineModel line;
    FillLine(line.info, componentType, shortName, name, channels, target);
    MixerLineModel& dest = model_.lines[destination];
    const DWORD s = static_cast<DWORD>(dest.sources.size());
    line.info.dwDestination = dest.info.dwDestination;
    line.info.dwSource = s;
    line.info.dwLineID = SourceLineId(dest.info.dwDestination, s);
    line.info.fdwLine = MIXERLINE_LINEF_SOURCE;
    line.key = key;
    model_.lines.push_back(std::move(line));
    model_.lines[destination].sources.push_back(model_.lines.size() - 1);
    return model_.lines.size() - 1;
}

void MixerModelBuilder::SetLineFlags(size_t line, DWORD flags) {
    MIXERLINE& l = model_.lines[line].info;
    l.fdwLine = (l.fdwLine & MIXERLINE_LINEF_SOURCE) | (flags & ~MIXERLINE_LINEF_SOURCE);
}

size_t MixerModelBuilder::AddControl(size_t line, const MixerControlDef& def) {
    MixerControlModel c;
    c.info.cbStruct = sizeof(MIXERCONTROL);
    c.info.dwControlType = def.type;
    c.info.fdwControl = def.flags & (MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_DISABLED);
    CopyString(c.info.szShortName, def.shortName);
    CopyString(c.info.szName, def.name);
    c.info.Bounds.lMinimum = def.minimum;
    c.info.Bounds.lMaximum = def.maximum;
    c.info.Metrics.cSteps = def.steps;
    c.line = line;
    c.channels = c.uniform() ? 1 : model_.lines[line].info.cChannels;
    c.defaults = def.defaults;
    c.meter = def.meter;
    c.key = def.key;
    model_.controls.push_back(std::move(c));
    model_.lines[line].controls.push_back(model_.controls.size() - 1);
    itemLines_.emplace_back();
    return model_.controls.size() - 1;
}

void MixerModelBuilder::AddListItem(size_t control, size_t sourceLine) { itemLines_[control].push_back(sourceLine); }

MixerModel MixerModelBuilder::Build() {
    model_.caps.cDestinations = static_cast<DWORD>(model_.destinations.size());
    for (MixerLineModel& l : model_.lines) {
        l.info.cConnections = static_cast<DWORD>(l.sources.size());
        l.info.cControls = static_cast<DWORD>(l.controls.size());
    }
    for (size_t i = 0; i < model_.controls.size(); ++i) {
        MixerControlModel& c = model_.controls[i];
        c.info.dwControlID = static_cast<DWORD>(i + 1);
        c.items.clear();
        for (size_t source : itemLines_[i]) {
            const MIXERLINE& sl = model_.lines[source].info;
            MIXERCONTROLDETAILS_LISTTEXT t{};
            t.dwParam1 = sl.dwLineID;
            t.dwParam2 = sl.dwComponentType;
            CopyString(t.szName, sl.szName);
            c.items.push_back(t);
        }
        if (!c.items.empty()) {
            c.info.fdwControl |= MIXERCONTROL_CONTROLF_MULTIPLE;
            c.info.cMultipleItems = static_cast<DWORD>(c.items.size());
        }
        if (c.defaults.size() != c.valueCount()) {
            c.defaults.assign(c.valueCount(), c.info.Bounds.lMinimum);
            // A single-select list starts with its first item chosen.
            if (c.isList() && (c.info.dwControlType & MIXERCONTROL_CT_SC_LIST_MULTIPLE) == 0)
                for (unsigned ch = 0; ch < c.channels; ++ch) c.defaults[ch * c.itemCount()] = 1;
        }
    }
    return std::move(model_);
}

}  // namespace zq::mm
