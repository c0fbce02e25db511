// Fuzz target: the colour and position texts come from settings files anyone may edit;
// whatever they hold, reading them gives a colour of three bytes and a 16-bit position,
// and a position written in either form reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool missingIsDefault : {false, true})
        if (zq::frame::ParseDisplayColor(text.c_str(), missingIsDefault) > 0xFFFFFF) std::abort();
    const POINT p = zq::frame::ParsePosition(text.c_str());
    if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767) std::abort();
    for (const char* form : {"%d, %d", "%u, %u", "%u %u"}) {
        char written[48];
        zq::frame::FormatNumbers(written, sizeof written, form, p.x, p.y);
        const POINT back = zq::frame::ParsePosition(written);
        if (back.x != p.x || back.y != p.y) std::abort();
    }
    return 0;
}
