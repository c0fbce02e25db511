// Parsing zqmidi's command line.
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "zqmidi.h"

namespace zq::zqmidi {

const char kUsage[] =
    "usage: zqmidi devices\n"
    "       zqmidi play FILE.mid [--port mapper|none|N] [--from MS] [--for MS]\n"
    "\n"
    "devices  lists the MIDI outputs: the MIDI Mapper (the built-in synthesizer) and the\n"
    "         ALSA sequencer's ports, by number.\n"
    "play     plays a Standard MIDI File (or an RMID file) with the MCI sequencer, showing\n"
    "         its length and position; --from starts at a time (ms) of the song, --for stops\n"
    "         after that many ms. Ctrl+C stops at once, with every note silenced.\n"
    "\n"
    "The built-in synthesizer plays into the wave output (see [audio] in platform.ini, or\n"
    "ZQ_AUDIO_BACKEND and ZQ_NULL_OUTPUT); ZQ_SOUNDFONT names another soundfont.\n";

namespace {

bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (errno || *end || v > limit) return false;
    out = v;
    return true;
}

bool ParsePort(const std::string& text, UINT& port) {
    if (text == "mapper") return port = MCI_SEQ_MAPPER, true;
    if (text == "none") return port = MCI_SEQ_NONE, true;
    unsigned long n = 0;
    if (!ParseNumber(text, MCI_SEQ_NONE - 1, n)) return false;
    port = static_cast<UINT>(n);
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
        if (a.rfind("--", 0) != 0) {
            operands.push_back(a);
            continue;
        }
        if (verb != "play" || (a != "--port" && a != "--from" && a != "--for")) {
            error = "unknown option " + a + " for " + verb;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        unsigned long ms = 0;
        if (a == "--port") {
            if (!ParsePort(v, c.port)) {
                error = "not a port (mapper, none or a device number): " + v;
                return std::nullopt;
            }
        } else if (!ParseNumber(v, 0xFFFFFFFFul, ms)) {
            error = "not a time in milliseconds: " + v;
            return std::nullopt;
        } else {
            (a == "--from" ? c.fromMs : c.forMs) = static_cast<DWORD>(ms);
        }
    }
    if (verb == "devices" && operands.empty()) {
        c.verb = Verb::Devices;
    } else if (verb == "play" && operands.size() == 1) {
        c.verb = Verb::Play;
        c.file = operands[0];
    } else {
        error = "unknown command or wrong number of arguments";
        return std::nullopt;
    }
    return c;
}

}  // namespace zq::zqmidi
