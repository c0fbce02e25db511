// zqmixer: lists mixer device 0's lines and controls with their values, reads and sets a
// control, and watches the change notifications; through the public mixer functions only.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zqmixer.h"

namespace zq::zqmixer {
namespace {

const char kUsage[] =
    "usage: zqmixer list\n"
    "       zqmixer get CONTROL\n"
    "       zqmixer set CONTROL VALUE[,VALUE...]\n"
    "       zqmixer watch [--count N] [--seconds S]\n"
    "\n"
    "CONTROL is a control's identifier or its name (\"Wave Volume\"). VALUEs are one per\n"
    "channel (or one for all channels), or one per item of a list. Mixer device 0 is the\n"
    "ALSA mixer or the virtual one (see [mixer] in platform.ini, or ZQ_MIXER_BACKEND).\n";

bool ParseUnsigned(const std::string& text, unsigned& out) {
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (errno || *end || v > 1000000) return false;
    out = static_cast<unsigned>(v);
    return true;
}

bool ParseValues(const std::string& text, std::vector<LONG>& out) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(part.c_str(), &end, 10);
        if (part.empty() || errno || *end || v < -2147483648LL || v > 4294967295LL || out.size() >= 64) return false;
        out.push_back(static_cast<LONG>(v));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

}  // namespace

int List() {
    Device d;
    if (!OpenDevice(d, HWND())) return 1;
    std::printf("mixer 0: %s (%u destinations)\n", d.caps.szPname, static_cast<unsigned>(d.caps.cDestinations));
    for (const Line& l : d.lines) {
        const bool source = l.info.fdwLine & MIXERLINE_LINEF_SOURCE;
        const char* indent = source ? "    " : "  ";
        if (source)
            std::printf("  source %u: %s\n", static_cast<unsigned>(l.info.dwSource), LineText(l.info).c_str());
        else
            std::printf("destination %u: %s\n", static_cast<unsigned>(l.info.dwDestination), LineText(l.info).c_str());
        for (const MIXERCONTROL& c : l.controls) std::printf("%s%s\n", indent, ControlText(d, c).c_str());
    }
    mixerClose(d.handle);
    return 0;
}

int Get(const std::string& name) {
    Device d;
    if (!OpenDevice(d, HWND())) return 1;
    const MIXERCONTROL* c = FindControl(d, name);
    int status = 0;
    if (!c) {
        std::fprintf(stderr, "zqmixer: no control %s\n", name.c_str());
        status = 1;
    } else {
        std::printf("%s\n", ValuesText(d, *c).c_str());
    }
    mixerClose(d.handle);
    return status;
}

int Set(const std::string& name, const std::string& text) {
    std::vector<LONG> values;
    if (!ParseValues(text, values)) {
        std::fprintf(stderr, "zqmixer: %s are not values\n", text.c_str());
        return 2;
    }
    Device d;
    if (!OpenDevice(d, HWND())) return 1;
    const MIXERCONTROL* c = FindControl(d, name);
    int status = 0;
    if (!c) {
        std::fprintf(stderr, "zqmixer: no control %s\n", name.c_str());
        status = 1;
    } else {
        const bool list = c->fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE;
        const DWORD items = list ? c->cMultipleItems : 0;
        MIXERCONTROLDETAILS cd{};
        cd.cbStruct = MIXERCONTROLDETAILS_SIZE16;
        cd.dwControlID = c->dwControlID;
        cd.cChannels = list ? 1 : static_cast<DWORD>(values.size());
        cd.cMultipleItems = items;
        cd.cbDetails = sizeof(LONG);
        cd.paDetails = values.data();
        if (list && values.size() != items) {
            std::fprintf(stderr, "zqmixer: %s takes %u values\n", c->szName, static_cast<unsigned>(items));
            status = 2;
        } else if (MMRESULT r = mixerSetControlDetails(d.handle, &cd, MIXER_SETCONTROLDETAILSF_VALUE)) {
            std::fprintf(stderr, "zqmixer: %s does not take %s (error %u)\n", c->szName, text.c_str(), r);
            status = 1;
        } else {
            std::printf("%s = %s\n", c->szName, ValuesText(d, *c).c_str());
        }
    }
    mixerClose(d.handle);
    return status;
}

}  // namespace zq::zqmixer

int main(int argc, char** argv) {
    using namespace zq::zqmixer;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string& verb = args[0];
    if (verb == "list" && args.size() == 1) return List();
    if (verb == "get" && args.size() == 2) return Get(args[1]);
    if (verb == "set" && args.size() == 3) return Set(args[1], args[2]);
    if (verb == "watch") {
        unsigned count = 0, seconds = 0;
        for (size_t i = 1; i < args.size(); i += 2) {
            unsigned* target = args[i] == "--count" ? &count : args[i] == "--seconds" ? &seconds : nullptr;
            if (!target || i + 1 >= args.size() || !ParseUnsigned(args[i + 1], *target)) {
                std::fprintf(stderr, "zqmixer: bad option %s\n%s", args[i].c_str(), kUsage);
                return 2;
            }
        }
        return Watch(count, seconds);
    }
    std::fprintf(stderr, "zqmixer: bad command\n%s", kUsage);
    return 2;
}
