// The command line of zqwave, checked before anything runs.
#pragma once

#include <optional>
#include <string>

namespace zq::zqwave {

enum class Verb { Devices, Play, Record, Help };

struct Command {
    Verb verb = Verb::Help;
    std::string file;
    double seconds = 0;      // record
    unsigned rate = 22050;   // record
    unsigned bits = 16;      // record
    unsigned channels = 1;   // record
    unsigned device = 0xFFFFFFFFu;  // WAVE_MAPPER unless --device
};

// The command, or nullopt with a message for the user in `error`.
std::optional<Command> ParseCommandLine(int argc, char** argv, std::string& error);

extern const char kUsage[];

}  // namespace zq::zqwave
