// Parses iniedit's options and verb and checks the number of operands of each verb.
#include "command_line.h"

#include <cstring>
#include <string_view>

namespace zq::iniedit {
namespace {

struct VerbInfo {
    const char* name;
    Verb verb;
    size_t minOperands, maxOperands;  // FILE included
};

constexpr VerbInfo kVerbs[] = {
    {"get", Verb::Get, 3, 4},   {"set", Verb::Set, 4, 4},           {"delete", Verb::Delete, 2, 3},
    {"keys", Verb::Keys, 2, 2}, {"sections", Verb::Sections, 1, 1}, {"int", Verb::Int, 4, 4},
};

bool ParseSize(std::string_view text, int& size) {
    if (text.empty() || text.size() > 9) return false;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > kMaxBufferSize) return false;
    size = static_cast<int>(n);
    return true;
}

}  // namespace

const char kUsage[] =
    "usage: iniedit [--size N] VERB FILE ...\n"
    "  get FILE SECTION KEY [DEFAULT]  the value, or DEFAULT (\"\" when not given)\n"
    "  set FILE SECTION KEY VALUE      write a value\n"
    "  delete FILE SECTION [KEY]       delete a key, or the whole section\n"
    "  keys FILE SECTION               the keys of a section\n"
    "  sections FILE                   the sections of the file\n"
    "  int FILE SECTION KEY DEFAULT    the value read as a number\n"
    "FILE is a bare name (a file in the Windows directory), a DOS path (C:\\DIR\\NAME.INI)\n"
    "or a native path with \"/\" whose file or directory exists.\n"
    "--size N  the buffer size passed to the profile function, 0 to 16777216\n"
    "          (default 4096), so that truncation can be seen.\n"
    "Output: get prints the returned count on the first line and the text on the second;\n"
    "keys and sections print the returned count, then one name per line; int prints the\n"
    "returned number (unsigned, as the function returns it); set and delete print the\n"
    "returned BOOL (1, or 0 when the write failed).\n"
    "Exit status: 0 done, 1 a write failed, 2 bad usage.\n";

std::optional<Command> ParseCommandLine(int argc, char** argv, std::string& error) {
    Command cmd;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            cmd.verb = Verb::Help;
            return cmd;
        }
        std::string_view value;
        if (arg == "--size") {
            if (++i >= argc) {
                error = "--size needs a number";
                return std::nullopt;
            }
            value = argv[i];
        } else if (arg.substr(0, 7) == "--size=") {
            value = arg.substr(7);
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (!ParseSize(value, cmd.bufferSize)) {
            error = "--size takes a number from 0 to " + std::to_string(kMaxBufferSize) +
                    ", not \"" + std::string(value) + "\"";
            return std::nullopt;
        }
    }
    if (i >= argc) {
        error = "no verb given";
        return std::nullopt;
    }
    const VerbInfo* info = nullptr;
    for (const VerbInfo& v : kVerbs)
        if (std::strcmp(v.name, argv[i]) == 0) info = &v;
    if (!info) {
        error = "unknown verb \"" + std::string(argv[i]) + "\"";
        return std::nullopt;
    }
    cmd.verb = info->verb;
    cmd.operands.assign(argv + i + 1, argv + argc);
    if (cmd.operands.size() < info->minOperands || cmd.operands.size() > info->maxOperands) {
        error = std::string(info->name) + " takes " + std::to_string(info->minOperands) +
                (info->maxOperands != info->minOperands ? " or " + std::to_string(info->maxOperands) : "") +
                " operands, not " + std::to_string(cmd.operands.size());
        return std::nullopt;
    }
    return cmd;
}

}  // namespace zq::iniedit
