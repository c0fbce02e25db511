// iniedit: get, set, delete and list INI entries with the same profile functions the
// programs use, printing exactly what the functions returned (see kUsage for the format).
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "file_argument.h"

namespace {

using zq::iniedit::Command;
using zq::iniedit::Verb;

constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;

int Usage(const std::string& error) {
    std::fprintf(stderr, "iniedit: %s\nRun \"iniedit --help\" for the usage.\n", error.c_str());
    return kExitUsage;
}

bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<int>(n);
    return true;
}

// The buffer handed to the function: at least one byte, so that --size 0 passes a real
// pointer, and zero-filled, so that what was not written reads as empty.
std::vector<char> Buffer(int size) { return std::vector<char>(static_cast<size_t>(size) + 1, '\0'); }

void PrintList(const std::vector<char>& buf, int size) {
    size_t i = 0;
    const size_t end = static_cast<size_t>(size);
    while (i < end && buf[i] != '\0') {
        size_t len = strnlen(&buf[i], end - i);
        std::printf("%.*s\n", static_cast<int>(len), &buf[i]);
        i += len + 1;
    }
}

// Runs a verb whose operands ParseCommandLine has counted.
int Run(const Command& cmd) {
    const std::vector<std::string>& op = cmd.operands;
    const std::string file = zq::iniedit::ProfileFileArgument(op[0]);
    const char* section = op.size() > 1 ? op[1].c_str() : nullptr;
    const char* key = op.size() > 2 ? op[2].c_str() : nullptr;
    std::vector<char> buf = Buffer(cmd.bufferSize);
    switch (cmd.verb) {
    case Verb::Get: {
        const char* def = op.size() > 3 ? op[3].c_str() : "";
        int n = GetPrivateProfileString(section, key, def, buf.data(), cmd.bufferSize, file.c_str());
        std::printf("%d\n%s\n", n, buf.data());
        return 0;
    }
    case Verb::Keys:
    case Verb::Sections: {
        if (cmd.verb == Verb::Sections) section = nullptr;
        int n = GetPrivateProfileString(section, nullptr, "", buf.data(), cmd.bufferSize, file.c_str());
        std::printf("%d\n", n);
        PrintList(buf, cmd.bufferSize);
        return 0;
    }
    case Verb::Int: {
        int def = 0;
        if (!ParseInt(op[3], def)) return Usage("DEFAULT must be a whole number, not \"" + op[3] + "\"");
        std::printf("%u\n", GetPrivateProfileInt(section, key, def, file.c_str()));
        return 0;
    }
    case Verb::Set:
    case Verb::Delete: {
        const char* value = cmd.verb == Verb::Set ? op[3].c_str() : nullptr;
        BOOL ok = WritePrivateProfileString(section, key, value, file.c_str());
        std::printf("%d\n", ok);
        if (!ok) {
            std::fprintf(stderr, "iniedit: could not write %s (%s)\n", op[0].c_str(), file.c_str());
            return kExitWriteFailed;
        }
        return 0;
    }
    case Verb::Help:
        break;  // handled before any operand is looked at
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<Command> cmd = zq::iniedit::ParseCommandLine(argc, argv, error);
    if (!cmd) return Usage(error);
    if (cmd->verb == Verb::Help) {
        std::fputs(zq::iniedit::kUsage, stdout);
        return 0;
    }
    return Run(*cmd);
}
