// zqmidi: the MIDI outputs and MIDI file playback from the command line.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "mmsystem.h"

namespace zq::zqmidi {

enum class Verb { Help, Devices, Play };

struct Command {
    Verb verb = Verb::Help;
    std::string file;
    UINT port = MCI_SEQ_MAPPER;         // MCI_SEQ_MAPPER, MCI_SEQ_NONE or a device number
    std::optional<DWORD> fromMs;        // where the play starts (a seek before it)
    std::optional<DWORD> forMs;         // stop after this long; else play to the end
};

extern const char kUsage[];
std::optional<Command> ParseCommandLine(int argc, char** argv, std::string& error);

int ListDevices();
int Play(const Command& c);

}  // namespace zq::zqmidi
