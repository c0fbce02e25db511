// Parsing zqwave's command line.
#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace zq::zqwave {

const char kUsage[] =
    "usage: zqwave devices\n"
    "       zqwave play FILE.wav [--device N]\n"
    "       zqwave record OUT.wav SECONDS [--rate R] [--bits 8|16] [--channels 1|2] [--device N]\n"
    "\n"
    "Plays and records through the platform's wave devices (see [audio] in platform.ini,\n"
    "or ZQ_AUDIO_BACKEND, ZQ_ALSA_DEVICE, ZQ_NULL_OUTPUT, ZQ_NULL_INPUT). Without --device\n"
    "the wave mapper chooses (device 0).\n";

namespace {

bool ParseUnsigned(const std::string& text, unsigned& out) {
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (errno || *end || v > 0xFFFFFFFEul) return false;
    out = static_cast<unsigned>(v);
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno || *end || text.empty() || !(v > 0) || v > 24 * 3600) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<Command> ParseCommandLine(int argc, char** argv, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Command c;
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") return c;
    const std::string verb = args[0];
    std::vector<std::string> operands;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            const std::string& v = args[++i];
            unsigned* target = a == "--device" ? &c.device : a == "--rate" ? &c.rate : a == "--bits" ? &c.bits
                               : a == "--channels" ? &c.channels : nullptr;
            if (!target || (verb != "record" && a != "--device")) {
                error = "unknown option " + a + " for " + verb;
                return std::nullopt;
            }
            if (!ParseUnsigned(v, *target)) {
                error = "not a number: " + v;
                return std::nullopt;
            }
        } else {
            operands.push_back(a);
        }
    }
    if (verb == "devices" && operands.empty()) {
        c.verb = Verb::Devices;
    } else if (verb == "play" && operands.size() == 1) {
        c.verb = Verb::Play;
        c.file = operands[0];
    } else if (verb == "record" && operands.size() == 2) {
        c.verb = Verb::Record;
        c.file = operands[0];
        if (!ParseSeconds(operands[1], c.seconds)) {
            error = "not a length in seconds: " + operands[1];
            return std::nullopt;
        }
    } else {
        error = "unknown command or wrong number of arguments";
        return std::nullopt;
    }
    return c;
}

}  // namespace zq::zqwave
