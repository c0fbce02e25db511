// zqmidi: lists the MIDI outputs, and plays a MIDI file through the MCI sequencer showing
// its length and position. It uses the platform's public MIDI and MCI functions.
#include <cstdio>

#include "zqmidi.h"

namespace zq::zqmidi {

int ListDevices() {
    const UINT count = midiOutGetNumDevs();
    MIDIOUTCAPS caps{};
    std::printf("MIDI outputs: %u and the mapper\n", count);
    if (midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR)
        std::printf("  mapper: %s (%u voices)\n", caps.szPname, caps.wVoices);
    else
        std::printf("  mapper: not available (no soundfont)\n");
    for (UINT i = 0; i < count; ++i)
        if (midiOutGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR) std::printf("  %u: %s\n", i, caps.szPname);
    return 0;
}

}  // namespace zq::zqmidi

int main(int argc, char** argv) {
    using namespace zq::zqmidi;
    std::string error;
    std::optional<Command> c = ParseCommandLine(argc, argv, error);
    if (!c) {
        std::fprintf(stderr, "zqmidi: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    switch (c->verb) {
    case Verb::Devices:
        return ListDevices();
    case Verb::Play:
        return Play(*c);
    case Verb::Help:
        std::fputs(kUsage, stdout);
        return 0;
    }
    return 2;
}
