// The command line of iniedit: options, verb and operands, checked before anything runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zq::iniedit {

enum class Verb { Get, Set, Delete, Keys, Sections, Int, Help };

struct Command {
    Verb verb = Verb::Help;
    int bufferSize = 4096;              // characters passed as the buffer size
    std::vector<std::string> operands;  // after the verb: FILE and what the verb takes
};

inline constexpr int kMaxBufferSize = 1 << 24;

// The command, or nullopt with a message for the user in error.
std::optional<Command> ParseCommandLine(int argc, char** argv, std::string& error);

extern const char kUsage[];

}  // namespace zq::iniedit
