// xshot OUT.png [WINDOW]: writes what the X display ($DISPLAY) shows as PNG, the whole
// screen or one window (its id, decimal or 0x hexadecimal, as xwininfo gives it).
#include <cstdio>
#include <cstdlib>

#include "x11/connection.h"
#include "x11/display.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: xshot OUT.png [WINDOW]\n");
        return 2;
    }
    if (!zq::x11::XConnection()) {
        std::fprintf(stderr, "xshot: no X display (is DISPLAY set?)\n");
        return 1;
    }
    char* end = nullptr;
    const unsigned long window = argc == 3 ? std::strtoul(argv[2], &end, 0) : 0;
    if (argc == 3 && (!end || *end)) {
        std::fprintf(stderr, "xshot: \"%s\" is no window id\n", argv[2]);
        return 2;
    }
    if (!zq::x11::WriteXWindowAsPng(window, argv[1])) {
        std::fprintf(stderr, "xshot: cannot write %s (is the window shown?)\n", argv[1]);
        return 1;
    }
    return 0;
}
