// The verbs of zqmixer and what they share: mixer device 0's lines and controls as the
// mixer functions report them, and their text.
#pragma once

#include <string>
#include <vector>

#include "mmsystem.h"

namespace zq::zqmixer {

struct Line {
    MIXERLINE info;
    std::vector<MIXERCONTROL> controls;
};

struct Device {
    HMIXER handle;
    MIXERCAPS caps;
    std::vector<Line> lines;  // each destination followed by its sources
};

// Opens device 0 (notifications to `window` when it is not null) and reads every line
// and control; false with a message on stderr when it cannot.
bool OpenDevice(Device& device, HWND window);

// The control named by its identifier or (without regard to case) its name.
const MIXERCONTROL* FindControl(const Device& device, const std::string& name);
const Line* LineOfControl(const Device& device, DWORD controlId);

// "65535,65535", or the error.
std::string ValuesText(const Device& device, const MIXERCONTROL& control);
std::string TypeName(DWORD controlType);
std::string ComponentName(DWORD componentType);
std::string ControlText(const Device& device, const MIXERCONTROL& control);  // one line of "list"
std::string LineText(const MIXERLINE& line);

int List();
int Get(const std::string& control);
int Set(const std::string& control, const std::string& values);
// Prints each notification as it comes until `count` have come or `seconds` have passed
// (0: no limit); "ready" first, once it listens. Exit status 0 when the count was reached.
int Watch(unsigned count, unsigned seconds);

}  // namespace zq::zqmixer
