// The description of a mixer device as the mixer functions report it: its destination
// lines, their source lines, and the controls of each line, with their identifiers.
// Backends build one with MixerModelBuilder; the functions hand out copies of its records.
//
// Identifiers: destination d is line 0xFFFF0000 | d, source j of destination d is line
// (j << 16) | d (so that a list item's dwParam1 carries the source's index in its high
// word); controls are numbered from 1 in the order they were added.
//
// Values: a control holds `channels` values per item (1 for a UNIFORM control, else the
// line's cChannels), items of channel 0 first; a control that is no list has one item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win/mixer.h"

namespace zq::mm {

// What a peak meter measures: the suite's output of one kind, or all of it.
enum class MeterKind : uint8_t { None, All, Wave, Synth };

struct MixerControlModel {
    MIXERCONTROL info{};  // as reported
    size_t line = 0;      // index in MixerModel::lines
    unsigned channels = 1;
    std::vector<MIXERCONTROLDETAILS_LISTTEXT> items;  // of a list control
    std::vector<LONG> defaults;                       // channels x items values
    MeterKind meter = MeterKind::None;
    std::string key;  // the backend's own name for it (a state file key, an ALSA element)

    unsigned itemCount() const { return items.empty() ? 1u : static_cast<unsigned>(items.size()); }
    size_t valueCount() const { return static_cast<size_t>(channels) * itemCount(); }
    bool uniform() const { return info.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM; }
    bool isList() const { return info.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE; }
    DWORD controlClass() const { return info.dwControlType & MIXERCONTROL_CT_CLASS_MASK; }
    DWORD units() const { return info.dwControlType & MIXERCONTROL_CT_UNITS_MASK; }
};

struct MixerLineModel {
    MIXERLINE info{};              // as reported (cbStruct 166)
    std::vector<size_t> controls;  // indices in MixerModel::controls, in the line's order
    std::vector<size_t> sources;   // of a destination: indices of its source lines
    std::string key;               // the backend's own name for it
};

struct MixerModel {
    MIXERCAPS caps{};
    std::vector<MixerLineModel> lines;
    std::vector<size_t> destinations;  // indices of the destination lines, in order
    std::vector<MixerControlModel> controls;

    const MixerLineModel* Destination(DWORD d) const;
    const MixerLineModel* Source(DWORD d, DWORD s) const;
    const MixerLineModel* FindLine(DWORD lineId) const;
    // The first destination, or else the first source, of that component type.
    const MixerLineModel* LineOfType(DWORD componentType) const;
    const MixerControlModel* FindControl(DWORD controlId) const;
    // The index of a control, or SIZE_MAX.
    size_t ControlIndex(DWORD controlId) const;
    const MixerControlModel* ControlByKey(std::string_view key) const;
    const MixerLineModel& LineOf(const MixerControlModel& c) const { return lines[c.line]; }
};

inline constexpr DWORD DestinationLineId(DWORD d) { return 0xFFFF0000u | d; }
inline constexpr DWORD SourceLineId(DWORD d, DWORD s) { return (s << 16) | d; }

struct MixerTarget {
    DWORD type = MIXERLINE_TARGETTYPE_UNDEFINED;
    DWORD deviceId = 0;
    std::string productName;
};

struct MixerControlDef {
    DWORD type = 0;
    std::string shortName, name;
    DWORD flags = 0;  // UNIFORM, DISABLED (MULTIPLE follows from the list items)
    LONG minimum = 0, maximum = 0;
    DWORD steps = 0;
    std::vector<LONG> defaults;  // empty: the minimum everywhere (a list: its first item on)
    MeterKind meter = MeterKind::None;
    std::string key;
};

class MixerModelBuilder {
public:
    MixerModelBuilder(std::string_view productName, WORD productId);

    // Lines: the index of the line in the model. Names are cut to their fields.
    size_t AddDestination(DWORD componentType, std::string_view shortName, std::string_view name,
                          unsigned channels, const MixerTarget& target = {}, std::string_view key = {});
    size_t AddSource(size_t destination, DWORD componentType, std::string_view shortName, std::string_view name,
                     unsigned channels, const MixerTarget& target = {}, std::string_view key = {});
    void SetLineFlags(size_t line, DWORD flags);  // ACTIVE, DISCONNECTED (SOURCE is kept)

    // A control of a line: the index of the control in the model. A list control names
    // its items (source lines of the same destination) with AddListItem before Build.
    size_t AddControl(size_t line, const MixerControlDef& def);
    void AddListItem(size_t control, size_t sourceLine);

    size_t LineCount() const { return model_.lines.size(); }
    const MixerLineModel& Line(size_t i) const { return model_.lines[i]; }

    // Fills in the counts, identifiers, list texts and default values.
    MixerModel Build();

private:
    MixerModel model_;
    std::vector<std::vector<size_t>> itemLines_;  // per control
};

}  // namespace zq::mm
