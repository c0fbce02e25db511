// The virtual mixer's state file: the values of its controls as text, one control a line
// ("Wave.Volume=49152,49152"), shared by every program of the suite and kept across runs.
//
// Readers read the whole file without a lock: a writer takes the lock file, reads the file
// again, writes the new text to a temporary file in the same folder and renames it over
// the old one, so a reader sees the old text or the new one, never a mixture. The file is
// outside input: lines that name no control, hold the wrong number of values or a value
// the control cannot take are ignored (the control keeps its default); a file larger than
// kMaxStateBytes is not read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mmsystem/mixer_model.h"

namespace zq::mm {

inline constexpr size_t kMaxStateBytes = 64 * 1024;

using MixerValues = std::vector<std::vector<LONG>>;  // per control of the model

// The defaults of the model's controls.
MixerValues DefaultMixerValues(const MixerModel& model);
// The values the text gives, the defaults where it gives none that fit.
MixerValues DecodeMixerState(const MixerModel& model, std::string_view text);
// Every control with a key, except meters (which hold nothing).
std::string EncodeMixerState(const MixerModel& model, const MixerValues& values);

class MixerStateFile {
public:
    MixerStateFile(std::string directory, std::string name);

    const std::string& path() const { return path_; }
    const std::string& directory() const { return directory_; }
    const std::string& name() const { return name_; }

    // Creates the folder when it is missing; false when it cannot be made.
    bool PrepareDirectory() const;
    // The file's text; nullopt when it is missing, unreadable or too large.
    std::optional<std::string> Read() const;
    // Under the lock: `edit` gets the current text (empty when there is none) and returns
    // the new one, or nullopt to leave the file as it is. False when the file could not be
    // written (nothing changed then).
    bool Update(const std::function<std::optional<std::string>(const std::string&)>& edit) const;

private:
    std::string directory_, name_, path_, lockPath_;
};

}  // namespace zq::mm
