// SetupMessage: load, beep, format, show.
#include "setup_message.h"

#include <cstdarg>

#include "setup_state.h"

namespace {

constexpr int kStringSize = 257;  // a string of the table holds at most 256 characters
constexpr int kTextSize = 513;    // a formatted message at most 512

}  // namespace

int SetupMessage(UINT style, UINT stringId, ...) {
    char format[kStringSize];
    if (LoadString(g_setup.instance, stringId, format, sizeof format) == 0) lstrcpy(format, "Invalid string id.");
    MessageBeep(style & MB_ICONMASK);
    char text[kTextSize];
    va_list args;
    va_start(args, stringId);
    wvsprintfn(text, sizeof text, format, args);
    va_end(args);
    return MessageBox(HWND(), text, g_setup.title, style | MB_TASKMODAL);
}

int FormatSetupString(LPSTR out, int outSize, UINT stringId, ...) {
    if (!out || outSize <= 0) return 0;
    out[0] = '\0';
    char format[kStringSize];
    if (LoadString(g_setup.instance, stringId, format, sizeof format) == 0) return 0;
    va_list args;
    va_start(args, stringId);
    const int n = wvsprintfn(out, outSize, format, args);
    va_end(args);
    return n;
}
