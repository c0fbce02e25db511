// zqmidi play: one song through the MCI sequencer, the way the MIDI Player drives it
// (open, set the port, seek, play, poll the position, stop, close), with the position shown
// as it goes. Ctrl+C stops the play; every note is silenced before the program ends.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "mmsystem/midi_synth.h"
#include "zqmidi.h"

namespace zq::zqmidi {
namespace {

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

std::string Clock(DWORD ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u.%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

int Fail(const std::string& what, MCIERROR err) {
    char text[128] = "";
    if (!mciGetErrorString(err, text, sizeof text)) std::snprintf(text, sizeof text, "MCI error %u", err);
    std::fprintf(stderr, "zqmidi: %s: %s\n", what.c_str(), text);
    return 1;
}

DWORD Status(MCIDEVICEID id, DWORD item) {
    MCI_STATUS_PARMS s{};
    s.dwItem = item;
    mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&s));
    return static_cast<DWORD>(s.dwReturn);
}

// The device closes however the play ends.
struct OpenDevice {
    MCIDEVICEID id = 0;
    ~OpenDevice() {
        if (id) mciSendCommand(id, MCI_CLOSE, 0, 0);
    }
};

}  // namespace

int Play(const Command& c) {
    // A native name relative to the current folder is made whole, as the device takes
    // whole native paths and DOS paths.
    std::string element = c.file;
    if (!element.empty() && element[0] != '/' && element.find(':') == std::string::npos) {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here)) element = std::string(here) + "/" + element;
    }
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = element.c_str();
    OpenDevice device;
    if (MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)))
        return Fail("cannot open " + c.file, err);
    device.id = open.wDeviceID;

    MCI_SEQ_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    set.dwPort = c.port;
    if (MCIERROR err = mciSendCommand(device.id, MCI_SET, MCI_SET_TIME_FORMAT | MCI_SEQ_SET_PORT,
                                      reinterpret_cast<DWORD_PTR>(&set)))
        return Fail("cannot choose the port", err);
    const DWORD length = Status(device.id, MCI_STATUS_LENGTH);
    std::printf("%s: length %s (%u ms), port %s\n", c.file.c_str(), Clock(length).c_str(), length,
                c.port == MCI_SEQ_MAPPER ? "MIDI Mapper" : c.port == MCI_SEQ_NONE ? "none" : std::to_string(c.port).c_str());
    if (c.fromMs) {
        MCI_SEEK_PARMS seek{};
        seek.dwTo = *c.fromMs;
        if (MCIERROR err = mciSendCommand(device.id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)))
            return Fail("cannot seek to " + std::to_string(*c.fromMs) + " ms", err);
        std::printf("seek to %s: position %s\n", Clock(*c.fromMs).c_str(),
                    Clock(Status(device.id, MCI_STATUS_POSITION)).c_str());
    }

    struct sigaction action{};
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    MCI_PLAY_PARMS play{};
    if (MCIERROR err = mciSendCommand(device.id, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)))
        return Fail("cannot play " + c.file, err);
    const bool tty = isatty(STDOUT_FILENO);
    const auto started = std::chrono::steady_clock::now();
    auto shown = started - std::chrono::seconds(1);
    bool stopped = false;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const DWORD position = Status(device.id, MCI_STATUS_POSITION);
        const bool playing = Status(device.id, MCI_STATUS_MODE) == MCI_MODE_PLAY;
        if (!playing) break;
        if (g_interrupted || (c.forMs && now - started >= std::chrono::milliseconds(*c.forMs))) {
            mciSendCommand(device.id, MCI_STOP, 0, 0);
            stopped = true;
            break;
        }
        // A line a second into a file or a pipe; a live counter on a terminal.
        if (tty || now - shown >= std::chrono::seconds(1)) {
            std::printf(tty ? "\rposition %s / %s " : "position %s / %s\n", Clock(position).c_str(), Clock(length).c_str());
            std::fflush(stdout);
            shown = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(tty ? 100 : 50));
    }
    const DWORD position = Status(device.id, MCI_STATUS_POSITION);
    std::printf("%s%s at %s\n", tty ? "\r" : "", stopped ? "stopped" : "ended", Clock(position).c_str());
    mciSendCommand(device.id, MCI_CLOSE, 0, 0);
    device.id = 0;
    // What the synthesizer still sounds fades out before the program ends, so the tail is
    // heard (and a null device's file holds it); the MCI functions do not wait for it.
    zq::mm::WaitForSynthIdle(std::chrono::seconds(4));
    return g_interrupted ? 130 : 0;
}

}  // namespace zq::zqmidi
