// mci: runs each argument as an MCI command string, in order, printing each result (a
// line, when the command gives one). At the first failure it prints the error text to
// standard error and exits with status 1; every device still open is closed on the way out.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "mmsystem.h"

namespace {

constexpr const char* kUsage =
    "Usage: mci COMMAND...\n"
    "Runs MCI command strings in order and prints what each returns.\n"
    "\n"
    "  mci \"open C:\\SOUNDS\\TUNE.WAV alias t\" \"status t length\" \"play t wait\" \"close t\"\n"
    "\n"
    "File names are DOS paths (C:\\... is the suite's data folder, Z:\\... the whole file\n"
    "system), native paths (/home/me/a.wav) or names relative to the current folder.\n"
    "Quote a name that holds blanks with double quotes inside the command.\n"
    "\n"
    "Commands of the waveaudio device:\n"
    "  open FILE [type waveaudio] [alias NAME] [shareable]   prints the device id\n"
    "  set NAME time format milliseconds|ms|samples|bytes\n"
    "  status NAME length|position|mode|ready|time format|channels|samplespersec|bitspersample\n"
    "  play NAME [from N] [to N] [wait]\n"
    "  seek NAME to N|start|end\n"
    "  stop NAME | pause NAME | resume NAME | close NAME|all\n"
    "Commands of the sequencer (MIDI files: open FILE type sequencer, or a .mid/.rmi name):\n"
    "  set NAME port mapper|none|N         set NAME time format milliseconds|song pointer\n"
    "  status NAME length|position|mode|port|tempo|division type\n"
    "  play, seek, stop, pause, resume and close as above\n"
    "Without \"wait\" a play goes on only until the commands run out.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        char result[256] = "";
        MCIERROR err = mciSendString(argv[i], result, sizeof result, HWND());
        if (err) {
            char text[256];
            if (!mciGetErrorString(err, text, sizeof text)) std::snprintf(text, sizeof text, "MCI error %u", err);
            std::fprintf(stderr, "mci: %s: %s\n", argv[i], text);
            status = 1;
            break;
        }
        if (result[0] != '\0') std::printf("%s\n", result);
        std::fflush(stdout);
    }
    mciSendString("close all", nullptr, 0, HWND());
    return status;
}
