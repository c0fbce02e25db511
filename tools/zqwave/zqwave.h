// The verbs of zqwave, each through the public wave functions only.
#pragma once

#include <string>

#include "command_line.h"
#include "mmsystem.h"

namespace zq::zqwave {

int ListDevices();
int Play(const Command& command);
int Record(const Command& command);

// Prints "zqwave: what: the device's error text" and returns exit status 1.
int Fail(const std::string& what, MMRESULT code, bool input);

}  // namespace zq::zqwave
