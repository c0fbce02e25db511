// zqwave: lists the wave devices, and plays or records a WAV file through them, showing
// progress. It uses the platform's public wave functions only.
#include <cstdio>

#include "zqwave.h"

namespace zq::zqwave {

int Fail(const std::string& what, MMRESULT code, bool input) {
    char text[MAXERRORLENGTH] = "";
    if (input)
        waveInGetErrorText(code, text, sizeof text);
    else
        waveOutGetErrorText(code, text, sizeof text);
    std::fprintf(stderr, "zqwave: %s: %s\n", what.c_str(), text);
    return 1;
}

int ListDevices() {
    UINT outs = waveOutGetNumDevs(), ins = waveInGetNumDevs();
    std::printf("output devices: %u\n", outs);
    for (UINT i = 0; i < outs; ++i) {
        WAVEOUTCAPS caps{};
        if (waveOutGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
            std::printf("  %u: %s (formats 0x%03X, %u channels)\n", i, caps.szPname, static_cast<unsigned>(caps.dwFormats),
                        caps.wChannels);
    }
    std::printf("input devices: %u\n", ins);
    for (UINT i = 0; i < ins; ++i) {
        WAVEINCAPS caps{};
        if (waveInGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
            std::printf("  %u: %s (formats 0x%03X, %u channels)\n", i, caps.szPname, static_cast<unsigned>(caps.dwFormats),
                        caps.wChannels);
    }
    return 0;
}

}  // namespace zq::zqwave

int main(int argc, char** argv) {
    using namespace zq::zqwave;
    std::string error;
    std::optional<Command> c = ParseCommandLine(argc, argv, error);
    if (!c) {
        std::fprintf(stderr, "zqwave: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    switch (c->verb) {
    case Verb::Devices:
        return ListDevices();
    case Verb::Play:
        return Play(*c);
    case Verb::Record:
        return Record(*c);
    case Verb::Help:
        std::fputs(kUsage, stdout);
        return 0;
    }
    return 2;
}
